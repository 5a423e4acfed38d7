// sealedAnswer: an RC4-enciphered, hex-encoded answer (line breaks allowed anywhere) becomes GBK
// text without "?". Input: client key, zero byte, transport text.
#include "FuzzSupport.h"
#include "protocol/PlatformClient.h"
#include "text/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::vector<std::string_view> parts = fuzz::splitInput(fuzz::asText(data, size), 2);
    const std::string_view key = parts[0];
    const std::string_view transportText = parts[1];

    const std::string answer = sealedAnswer(transportText, key);
    fuzz::require(answer.find('?') == std::string::npos, "a sealed answer holds no \"?\"", transportText,
                  answer);
    fuzz::require(utf8ToGbk(gbkToUtf8(answer)) == answer, "a sealed answer is clean GBK", transportText,
                  answer);
    if (key.empty())
        fuzz::require(answer.empty(), "without a key nothing is deciphered", transportText, answer);

    // A server that seals the UTF-8 form of a clean GBK text, in lines, is understood exactly.
    if (!key.empty() && fuzz::isCleanGbk(transportText) &&
        transportText.find('?') == std::string_view::npos) {
        std::string sealed = sealText(gbkToUtf8(transportText), key);
        for (std::size_t at = 76; at < sealed.size(); at += 78)
            sealed.insert(at, "\r\n");
        fuzz::require(sealedAnswer(sealed, key) == transportText, "a sealed text comes back", transportText,
                      sealed);
    }
    return 0;
}
