// Charset re-decoding of HTML bodies through ICU's converters.
#include "net/TransportCharset.h"

#include "net/TransportHeaders.h"
#include "text/Regex.h"
#include "text/Text.h"

#include <unicode/ucnv.h>

#include <memory>
#include <optional>

namespace orvane {
namespace {

constexpr std::size_t kMetaSearchCharacters = 1024;

std::string_view leadingCharacters(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t n = 0; n < count && end < text.size(); ++n) {
        end += gbkCharLength(text, end);
    }
    return text.substr(0, std::min(end, text.size()));
}

// Whether "<meta" occurs, in any case. The platform's answers are plain texts without one, so the
// expression below (and the regular-expression engine) is only needed for an HTML page.
bool mentionsMeta(std::string_view text)
{
    constexpr std::string_view kTag = "<meta";
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (equalsNoCase(text.substr(at, kTag.size()), kTag)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> metaCharset(std::string_view text)
{
    text = leadingCharacters(text, kMetaSearchCharacters);
    if (!mentionsMeta(text)) {
        return std::nullopt;
    }
    static const Regex meta("<meta.+?charset=[^\\w]?([-\\w]+)");
    const std::optional<RegexMatch> match = meta.firstMatch(text);
    if (!match || match->groups.empty() || match->groups.front().empty()) {
        return std::nullopt;
    }
    return match->groups.front();
}

bool isGbkName(std::string_view charset)
{
    return equalsNoCase(charset, "gbk") || equalsNoCase(charset, "gb2312");
}

// The bytes decoded with the named charset, in GBK; nothing when ICU knows no such charset.
std::optional<std::string> decodeAs(std::string_view bytes, const std::string& charset)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(charset.c_str(), &status),
                                                                       &ucnv_close);
    if (U_FAILURE(status) || !converter) {
        return std::nullopt;
    }
    const auto length = static_cast<int32_t>(bytes.size());
    std::u16string unicode(bytes.size() + 1, u'\0'); // a byte never gives more than one unit here ...
    int32_t units = ucnv_toUChars(converter.get(), unicode.data(), static_cast<int32_t>(unicode.size()),
                                  bytes.data(), length, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) { // ... except in charsets that expand, such as UTF-7
        status = U_ZERO_ERROR;
        unicode.assign(static_cast<std::size_t>(units) + 1, u'\0');
        units = ucnv_toUChars(converter.get(), unicode.data(), static_cast<int32_t>(unicode.size()),
                              bytes.data(), length, &status);
    }
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    unicode.resize(static_cast<std::size_t>(units));
    if (unicode.starts_with(u'\uFEFF')) {
        unicode.erase(0, 1);
    }
    return utf16ToGbk(unicode);
}

} // namespace

std::string htmlBodyText(std::string_view body)
{
    std::string text(body.substr(0, body.find('\0')));
    const std::optional<std::string> charset = metaCharset(text);
    if (!charset || isGbkName(*charset)) {
        return text;
    }
    return decodeAs(body, *charset).value_or(text);
}

} // namespace orvane
