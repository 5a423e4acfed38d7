#include "text/Rc4.h"

#include <utility>

namespace orvane {

Rc4::Rc4(std::string_view key)
{
    if (key.empty()) {
        return;
    }
    for (std::size_t n = 0; n < state_.size(); ++n) {
        state_[n] = static_cast<std::uint8_t>(n);
    }
    std::uint8_t j = 0;
    for (std::size_t n = 0; n < state_.size(); ++n) {
        j = static_cast<std::uint8_t>(j + state_[n] + static_cast<std::uint8_t>(key[n % key.size()]));
        std::swap(state_[n], state_[j]);
    }
    keyed_ = true;
}

std::string Rc4::apply(std::string_view data)
{
    if (!keyed_) {
        return {};
    }
    std::string out(data.size(), '\0');
    for (std::size_t n = 0; n < data.size(); ++n) {
        i_ = static_cast<std::uint8_t>(i_ + 1);
        j_ = static_cast<std::uint8_t>(j_ + state_[i_]);
        std::swap(state_[i_], state_[j_]);
        const std::uint8_t k = state_[static_cast<std::uint8_t>(state_[i_] + state_[j_])];
        out[n] = static_cast<char>(static_cast<std::uint8_t>(data[n]) ^ k);
    }
    return out;
}

std::string rc4(std::string_view data, std::string_view key)
{
    return Rc4(key).apply(data);
}

} // namespace orvane
