#include "member/ApiDocumentation.h"

#include "text/Text.h"

namespace orvane {

std::string apiDocumentationAddress(std::string_view overrideUrl, std::string_view accountApiBase)
{
    if (!overrideUrl.empty()) {
        return std::string(overrideUrl);
    }
    return replaceAll(accountApiBase, "do.php", "");
}

} // namespace orvane
