#pragma once
// RC4 stream cipher: the cipher of the sealed request bodies and answers. Enciphering and
// deciphering are the same operation.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

class Rc4 {
public:
    // Runs the standard key schedule over the key bytes as given. An empty key has no schedule;
    // such a cipher produces nothing (see apply).
    explicit Rc4(std::string_view key);

    // XORs data with the next bytes of the keystream. Without a key the result is empty, so a
    // missing key never sends a text in the clear.
    std::string apply(std::string_view data);

private:
    std::array<std::uint8_t, 256> state_{};
    std::uint8_t i_ = 0;
    std::uint8_t j_ = 0;
    bool keyed_ = false;
};

// One-shot form: a fresh keystream for every call.
std::string rc4(std::string_view data, std::string_view key);

} // namespace orvane
