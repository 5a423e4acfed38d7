#pragma once
// Where "API对接文档" leads: the platform documents its API at the account API base itself.
#include <string>
#include <string_view>

namespace orvane {

// The override when one is configured; else the account API base with every "do.php" removed.
std::string apiDocumentationAddress(std::string_view overrideUrl, std::string_view accountApiBase);

} // namespace orvane
