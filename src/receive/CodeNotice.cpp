#include "receive/CodeNotice.h"

#include "text/Text.h"

namespace orvane {

namespace {

constexpr std::size_t kShownDigits = 4;

} // namespace

CodeNotice codeNotice(std::string_view projectName, std::string_view projectId, std::string_view phone,
                      std::string_view code)
{
    std::string project =
        projectName.empty() ? utf8ToGbk("项目") + std::string(projectId) : std::string(projectName);
    // A number is ASCII digits, so its last bytes are its last digits.
    const std::string_view tail =
        phone.size() > kShownDigits ? phone.substr(phone.size() - kShownDigits) : phone;
    return {utf8ToGbk("收到验证码"),
            project + utf8ToGbk(" 尾号") + std::string(tail) + utf8ToGbk("：") + std::string(code)};
}

std::string projectNameOfChoice(std::string_view choiceText)
{
    const std::size_t open = choiceText.find('[');
    const std::size_t close = open == std::string_view::npos ? open : choiceText.find(']', open);
    const std::size_t price = choiceText.rfind('(');
    if (close == std::string_view::npos || price == std::string_view::npos || price <= close) {
        return {};
    }
    return std::string(choiceText.substr(close + 1, price - close - 1));
}

} // namespace orvane
