#include "projects/ProjectChoice.h"

#include "api/Text.h"
#include "receive/TextBetween.h"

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

} // namespace orvane
