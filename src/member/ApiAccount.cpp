#include "member/ApiAccount.h"

#include "text/Text.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace orvane {

namespace {

struct CharacterClass {
    char first;
    char last;
};

constexpr std::array<CharacterClass, 3> kClasses{{{'0', '9'}, {'A', 'Z'}, {'a', 'z'}}};

// Uniform in [0, bound).
std::uint32_t uniform(std::uint32_t bound)
{
    return randombytes_uniform(bound);
}

} // namespace

std::string drawApiAccountName()
{
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
    std::string name;
    for (std::size_t i = 0; i < kApiAccountNameLength; ++i) {
        const CharacterClass& drawn = kClasses[uniform(kClasses.size())];
        name += static_cast<char>(drawn.first + static_cast<int>(uniform(drawn.last - drawn.first + 1)));
    }
    return name;
}

std::optional<std::string> savedApiToken(std::string_view answer)
{
    const std::size_t first = answer.find('|');
    const std::size_t last = answer.rfind('|');
    if (first == std::string_view::npos || trim(answer.substr(0, first)) != "1") {
        return std::nullopt;
    }
    std::string token = trim(answer.substr(last + 1));
    if (token.empty()) {
        return std::nullopt;
    }
    return token;
}

ApiAccountSave saveApiAccount(const PlatformClient& client, std::string_view newName,
                              const ApiAccountProof& proof)
{
    Params params{{"t", "edit_api"}, {"apizh", std::string(newName)}, {"zh", client.credentials().account}};
    const Params texts = securityProofParams(proof.question, proof.answer, proof.asTyped);
    params.insert(params.end(), texts.begin(), texts.end());
    const std::string answer =
        apiAccountAnswer(client.sealedRaw(RequestKind::Changing, params), client.salt());
    if (std::optional<std::string> token = savedApiToken(answer)) {
        return {std::move(*token),
                UserMessage{utf8ToGbk("保存成功,请重新登录API获取Token"), MessageIcon::Information}};
    }
    const UserMessage failure{utf8ToGbk("失败了，请重试"), MessageIcon::Information};
    return trim(answer).empty() ? Outcome::unanswered(failure) : Outcome::refused(failure);
}

} // namespace orvane
