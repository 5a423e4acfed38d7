#include "Wire.h"

#include "Bytes.h"
#include "protocol/PlatformClient.h"
#include "text/Text.h"

namespace orvane::sandbox {

Pairs Pairs::parseWith(std::string_view text, bool plusIsSpace)
{
    Pairs pairs;
    std::size_t start = 0;
    // Equality lets an empty text or a trailing "&" yield one last empty piece, which is skipped;
    // start then passes the size and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) {
            continue;
        }
        // Only the first "=" splits, so "a=b=c" gives the value "b=c".
        const std::size_t equals = piece.find('=');
        std::string name(piece.substr(0, equals));
        std::string value(equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1));
        // Done before percent-decoding, so an encoded plus, %2B, survives as "+".
        if (plusIsSpace) {
            name = replaceBytes(name, "+", " ");
            value = replaceBytes(value, "+", " ");
        }
        pairs.pairs_.emplace_back(urlDecode(name, UrlBytes::AsIs), urlDecode(value, UrlBytes::AsIs));
    }
    return pairs;
}

Pairs Pairs::parse(std::string_view text)
{
    return parseWith(text, false);
}

Pairs Pairs::parseHtmlForm(std::string_view text)
{
    return parseWith(text, true);
}

void Pairs::append(const Pairs& more)
{
    pairs_.insert(pairs_.end(), more.pairs_.begin(), more.pairs_.end());
}

Pairs Pairs::tail() const
{
    Pairs rest;
    if (!pairs_.empty()) {
        rest.pairs_.assign(pairs_.begin() + 1, pairs_.end());
    }
    return rest;
}

// With duplicate names the first wins. The pointer aims into pairs_, so it must not be kept across
// an append.
const std::string* Pairs::find(std::string_view name) const
{
    for (const auto& [key, value] : pairs_) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

std::string Pairs::raw(std::string_view name) const
{
    const std::string* value = find(name);
    return value != nullptr ? *value : std::string();
}

std::string Pairs::text(std::string_view name) const
{
    return gbkToUtf8(raw(name));
}

std::string Pairs::lenientText(std::string_view name) const
{
    std::string bytes = raw(name);
    // GBK bytes that also happen to form valid UTF-8 are read as UTF-8.
    return isValidUtf8(bytes) ? bytes : gbkToUtf8(bytes);
}

bool isValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // C0 and C1 could only begin overlong two-byte forms and are refused as leads, so the
            // overlong check below needs no case for length 2.
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto trail = static_cast<unsigned char>(bytes[i + k]);
            if ((trail & 0xC0) != 0x80) {
                return false;
            }
            // Each trail byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
            code = (code << 6) | (trail & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string answerCell(std::string_view text)
{
    return replaceBytes(replaceBytes(text, "</br>", " "), "</td>", " ");
}

std::string formAnswerBody(std::string_view utf8)
{
    return std::string(utf8);
}

std::string actionAnswerBody(std::string_view utf8)
{
    return urlEncode(utf8, UrlSafe::KeepSafe, UrlBytes::AsIs);
}

std::string sealedAnswerBody(std::string_view utf8, std::string_view clientKey)
{
    return sealText(utf8, clientKey);
}

} // namespace orvane::sandbox
