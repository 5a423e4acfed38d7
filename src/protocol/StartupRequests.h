#pragma once
// The requests of start-up and of the status bar: server configuration, login and the account
// summary. Each sends one request through PlatformClient and returns the parsed answer; the
// windows decide what to show.
#include "protocol/Outcome.h"
#include "protocol/PlatformClient.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The configuration answer: fields cut at "</br>", numbered from 0; at least 16 of them.
struct ServerConfig {
    std::string version;                       // field 1; compared with the client's own version
    std::string updateUrl;                     // field 2: download address of the current client
    std::string notice;                        // field 5: general notice, "<br>" for line breaks
    std::vector<std::string> selectionEntries; // field 14 cut at "</td>", pieces of 2 bytes or more
    std::string rechargeNotice;                // field 15
};

// nullopt when the answer has fewer than 16 fields (an empty answer included).
std::optional<ServerConfig> parseServerConfig(std::string_view answer);
// Form request "?t=config" with the single pair "adbcs" = placeholder; no account, no key.
std::optional<ServerConfig> requestServerConfig(const PlatformClient& client, std::string_view placeholder);

// Field 14 of the configuration: the entries of the login selection box in order. Pieces shorter
// than 2 bytes (empty ones, single ASCII characters) are skipped.
std::vector<std::string> selectionEntriesOf(std::string_view field);

// What the login answer said; the first status word found decides, in this order.
enum class LoginOutcome {
    WrongCredentials, // "no-1"
    Frozen,           // "no-2"
    UnderReview,      // "no-3"
    Accepted,         // "yes"
    Failed,           // none of them, a failed transport included
};

// Accepted is the success; the three refusals and Failed (no answer, or none of the words) carry the
// box the login window shows, without an icon.
struct LoginResult : Outcome {
    LoginOutcome outcome = LoginOutcome::Failed;
    // Only filled for Accepted; fields missing from a short answer stay empty.
    std::string apiAccount;  // field 1
    std::string token;       // field 2
    std::string userType;    // field 3, such as "普通用户" (GBK)
    std::string accountBase; // field 5: a replacement account API base, when it is one
};

LoginResult parseLoginAnswer(std::string_view answer);
// Form request "?t=login": zh = account, mm = password, mc = the selection text; no key.
LoginResult requestLogin(const PlatformClient& client, std::string_view account, std::string_view password,
                         std::string_view selection);

// After an accepted login: field 5 becomes the account API base when it is longer than 6 bytes and
// an http:// or https:// URL. Returns whether the base changed.
bool applyLoginBase(ApiEndpoints& endpoints, const LoginResult& result);

// The status-bar summary: fields cut at "|".
struct AccountSummary {
    std::string balance;   // field 1
    std::string level;     // field 2
    bool takeCard = false; // field 7 is "1": take platform numbers when the dockings are empty
};

// nullopt unless the answer is non-empty and contains a "1" somewhere.
std::optional<AccountSummary> parseSummaryAnswer(std::string_view answer);
// Action request "getSummary" with the client's token.
std::optional<AccountSummary> requestSummary(const PlatformClient& client);

} // namespace orvane
