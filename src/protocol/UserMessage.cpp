#include "protocol/UserMessage.h"

#include "protocol/PlatformReach.h"
#include "text/Text.h"

#include <algorithm>
#include <cctype>

namespace orvane {

UserMessage networkFailureMessage()
{
    // Called by a worker right after its request failed: its thread knows whether the server
    // answered with an error or did not answer at all.
    if (lastReachOnThisThread() == PlatformReach::ServerError) {
        return {utf8ToGbk("服务器出错，请稍后重试"), MessageIcon::Information};
    }
    return {utf8ToGbk("网络连接失败，请检查网络后重试"), MessageIcon::Information};
}

namespace {

bool looksLikePage(std::string_view text)
{
    std::string lower(text.substr(0, std::min<std::size_t>(text.size(), 4096)));
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return contains(lower, "<html") || contains(lower, "<!doctype") || contains(lower, "<body") ||
           contains(lower, "<head");
}

// "0", "1", "-1", "yes", "no", "no-1" before the first "|".
bool isStatusWord(std::string_view word)
{
    if (word == "yes" || word == "no" || word.starts_with("no-")) {
        return true;
    }
    if (word.starts_with('-')) {
        word.remove_prefix(1);
    }
    return !word.empty() && word.size() <= 4 &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

UserMessage malformedAnswerMessage()
{
    return {utf8ToGbk("服务器返回的内容无法识别，请稍后重试"), MessageIcon::Information};
}

FormCheck unsendableTextRefusal(std::u16string_view text, std::string_view labelGbk)
{
    if (gbkHoldsAll(text)) {
        return std::nullopt;
    }
    std::string label(labelGbk);
    for (const std::string& colon : {utf8ToGbk("："), std::string(":")}) {
        if (label.ends_with(colon)) {
            label.resize(label.size() - colon.size());
        }
    }
    return UserMessage{utf8ToGbk("“") + label +
                           utf8ToGbk("”中有平台无法接收的字符（如表情符号），请删除后重试"),
                       MessageIcon::Information};
}

std::string serverMessageText(std::string_view text)
{
    if (looksLikePage(text)) {
        return utf8ToGbk("服务器出错，请稍后重试");
    }
    std::string lines = replaceAll(replaceAll(std::string(text), "</br>", "\n"), "<br>", "\n");
    std::string clean;
    clean.reserve(lines.size());
    for (char c : lines) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 || c == '\n') {
            clean += c;
        }
    }
    const std::size_t first = clean.find_first_not_of(" \n");
    clean.erase(0, first == std::string::npos ? clean.size() : first);
    if (const std::size_t bar = clean.find('|');
        bar != std::string::npos && isStatusWord(clean.substr(0, bar))) {
        clean.erase(0, bar + 1);
    }
    while (!clean.empty() && (clean.back() == ' ' || clean.back() == '\n')) {
        clean.pop_back();
    }
    return clean;
}

} // namespace orvane
