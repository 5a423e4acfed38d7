// applyPlatformIni on an arbitrary platform.ini text.
#include "FuzzSupport.h"
#include "protocol/PlatformConfig.h"

#include <sstream>

namespace {

bool onlyAscii(std::string_view text, bool (*accepts)(char))
{
    for (const char c : text) {
        if (!accepts(c))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::string_view ini = fuzz::asText(data, size);
    const PlatformConfig builtIn = builtInPlatformConfig();
    PlatformConfig config = builtIn;
    std::ostringstream errors;
    applyPlatformIni(config, ini, "platform.ini", errors);

    // Whatever the file says, a value that changed has the shape the client relies on.
    const auto check = [&](const std::string& value, const std::string& before, bool valid,
                           const char* what) {
        fuzz::require(value == before || valid, what, ini, value);
    };
    const auto url = [](const std::string& v, std::string_view suffix) {
        return (v.starts_with("http://") || v.starts_with("https://")) && v.ends_with(suffix) &&
               onlyAscii(v, [](char c) { return c > ' ' && c < 0x7F && c != '?' && c != '#'; });
    };
    check(config.accountApiBase, builtIn.accountApiBase, url(config.accountApiBase, "/api/"), "account base");
    check(config.codeApiBase, builtIn.codeApiBase, url(config.codeApiBase, "/api/cv1/"), "code base");
    check(config.requestSalt, builtIn.requestSalt,
          config.requestSalt.size() == 6 &&
              onlyAscii(config.requestSalt, [](char c) { return c >= '0' && c <= '9'; }),
          "salt");
    check(config.configPlaceholder, builtIn.configPlaceholder,
          config.configPlaceholder.size() == 15 &&
              onlyAscii(config.configPlaceholder, [](char c) { return c >= 'a' && c <= 'z'; }),
          "placeholder");
    check(config.updatePublicKey, builtIn.updatePublicKey,
          config.updatePublicKey.size() == 64 &&
              onlyAscii(config.updatePublicKey,
                        [](char c) {
                            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                        }),
          "public key");
    // Every report names the file and a line number.
    std::istringstream reports(errors.str());
    for (std::string line; std::getline(reports, line);)
        fuzz::require(line.starts_with("platform.ini:"), "reports name their line", ini, line);
    return 0;
}
