// actionAnswer: the percent-encoded UTF-8 answer of an action request becomes GBK text without "?".
#include "FuzzSupport.h"
#include "protocol/PlatformClient.h"
#include "text/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::string_view bytes = fuzz::asText(data, size);
    const std::string answer = actionAnswer(bytes);
    fuzz::require(answer.find('?') == std::string::npos, "an action answer holds no \"?\"", bytes, answer);
    fuzz::require(utf8ToGbk(gbkToUtf8(answer)) == answer, "an action answer is clean GBK", bytes, answer);
    // Decoding never makes a text longer: "%XX" shrinks to one byte, UTF-8 to at most as many GBK bytes.
    fuzz::require(answer.size() <= bytes.size(), "an action answer is no longer than its bytes", bytes,
                  answer);
    return 0;
}
