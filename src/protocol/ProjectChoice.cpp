#include "protocol/ProjectChoice.h"

#include "text/Text.h"

namespace orvane {

std::string projectChoiceText(std::string_view id, std::string_view name, std::string_view unitPrice)
{
    std::string text = "[";
    text.append(id).append("]").append(name).append("(").append(unitPrice).append(")");
    return text;
}

std::string projectIdOf(std::string_view choiceText)
{
    return textBetween(choiceText, "[", "]");
}

std::string favouritesHeader(std::size_t count)
{
    // Full-width opening parenthesis, ASCII closing one: the header reads exactly so.
    return utf8ToGbk("您共收藏了（") + std::to_string(count) + utf8ToGbk(")个项目");
}

std::string searchHeader(std::size_t count)
{
    return utf8ToGbk("找到相关项目（") + std::to_string(count) + utf8ToGbk(")个");
}

const std::string& receiveProjectType()
{
    static const std::string text = utf8ToGbk("收验证码");
    return text;
}

namespace {

Params favouriteChoiceParams(const PlatformClient& client)
{
    const Credentials& user = client.credentials();
    return {{"u", "sc", true}, {"zh", user.account}, {"mm", user.password}, {"key", client.key()}};
}

} // namespace

std::string requestFavouriteChoices(const PlatformClient& client)
{
    return client.sealed(RequestKind::ReadOnly, favouriteChoiceParams(client));
}

ChoiceItems parseFavouriteChoices(std::string_view answer)
{
    constexpr std::size_t kChoiceFields = 2;
    std::vector<std::string> found;
    for (const std::string& line : splitText(answer, "<br>")) {
        std::vector<std::string> fields = splitText(line, "|");
        // A choice carries its project id between "[" and "]"; other text is no choice.
        if (fields.size() == kChoiceFields && fields[1] == receiveProjectType() &&
            !projectIdOf(fields[0]).empty()) {
            found.push_back(std::move(fields[0]));
        }
    }
    ChoiceItems choices{{favouritesHeader(found.size())}, 0};
    choices.items.insert(choices.items.end(), found.rbegin(), found.rend());
    return choices;
}

std::optional<ChoiceItems> reloadFavouriteChoices(const PlatformClient& client)
{
    const std::optional<std::string> answer =
        client.sealedAnswered(RequestKind::ReadOnly, favouriteChoiceParams(client));
    if (!answer) {
        return std::nullopt;
    }
    return parseFavouriteChoices(*answer);
}

} // namespace orvane
