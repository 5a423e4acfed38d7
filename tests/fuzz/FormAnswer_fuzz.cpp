// formAnswer: the UTF-8 answer bytes of a form request become GBK text without "?".
#include "FuzzSupport.h"
#include "protocol/PlatformClient.h"
#include "text/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::string answer = formAnswer(fuzz::asText(data, size));
    fuzz::require(answer.find('?') == std::string::npos, "a form answer holds no \"?\"", answer);
    fuzz::require(answer.find('\0') == std::string::npos, "a form answer holds no zero byte", answer);
    // Only characters GBK holds are left, so the text survives a trip through UTF-8.
    fuzz::require(utf8ToGbk(gbkToUtf8(answer)) == answer, "a form answer is clean GBK", answer);
    return 0;
}
