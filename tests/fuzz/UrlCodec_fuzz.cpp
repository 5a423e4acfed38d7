// urlEncode and urlDecode. Input: one byte of flags, then the text.
#include "FuzzSupport.h"
#include "text/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    if (size == 0)
        return 0;
    const bool keepSafe = (data[0] & 1) != 0;
    const bool throughUtf8 = (data[0] & 2) != 0;
    const bool thenUtf8 = (data[0] & 4) != 0;
    const std::string_view text = fuzz::asText(data + 1, size - 1);

    const std::string decoded = urlDecode(text, thenUtf8 ? UrlBytes::Utf8 : UrlBytes::AsIs);
    if (!thenUtf8)
        fuzz::require(decoded.size() <= text.size(), "decoding never lengthens", text, decoded);

    const std::string encoded = urlEncode(text, keepSafe ? UrlSafe::KeepSafe : UrlSafe::EncodeAll,
                                          throughUtf8 ? UrlBytes::Utf8 : UrlBytes::AsIs);
    const auto allowed = [&](char c) {
        const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.';
        return c == '%' || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || (keepSafe && safe);
    };
    for (const char c : encoded)
        fuzz::require(allowed(c), "encoding leaves only safe characters and %XX", text, encoded);

    // The round trip: decoding what was encoded gives the text back (through UTF-8: the clean GBK
    // text; the conversion stops at a zero byte).
    if (!throughUtf8) {
        fuzz::require(urlDecode(encoded, UrlBytes::AsIs) == text, "decode(encode(text)) == text", text,
                      encoded);
    } else if (fuzz::isCleanGbk(text)) {
        fuzz::require(urlDecode(encoded, UrlBytes::Utf8) == text,
                      "decode(encode(text, UTF-8), UTF-8) == text", text, encoded);
    }
    return 0;
}
