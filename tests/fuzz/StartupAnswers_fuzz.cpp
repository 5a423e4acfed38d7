// The configuration, login and summary answers of start-up and the status bar, on arbitrary text.
#include "FuzzSupport.h"
#include "protocol/StartupRequests.h"
#include "text/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::string_view answer = fuzz::asText(data, size);

    const std::size_t fields = splitText(answer, "</br>").size();
    const std::optional<ServerConfig> config = parseServerConfig(answer);
    fuzz::require(config.has_value() == (fields >= 16), "a configuration needs 16 fields", answer);
    if (config) {
        for (const std::string& entry : config->selectionEntries)
            fuzz::require(entry.size() >= 2 && !contains(entry, "</td>"),
                          "selection entries are whole pieces", answer, entry);
    }

    const LoginResult login = parseLoginAnswer(answer);
    if (login.outcome == LoginOutcome::Accepted) {
        fuzz::require(contains(answer, "yes") && !contains(answer, "no-1") && !contains(answer, "no-2") &&
                          !contains(answer, "no-3"),
                      "only \"yes\" without a refusal logs in", answer);
    } else {
        fuzz::require(login.apiAccount.empty() && login.token.empty() && login.accountBase.empty(),
                      "a refused login carries no fields", answer);
    }
    ApiEndpoints endpoints{"https://account.example/api/", "https://code.example/api/cv1/"};
    if (applyLoginBase(endpoints, login)) {
        fuzz::require(endpoints.accountBase == login.accountBase, "the login base is taken as it stands",
                      answer);
        fuzz::require(endpoints.accountBase.starts_with("http://") ||
                          endpoints.accountBase.starts_with("https://"),
                      "only a web address becomes the account base", answer, endpoints.accountBase);
    } else {
        fuzz::require(endpoints.accountBase == "https://account.example/api/",
                      "a refused base changes nothing", answer);
    }

    const std::optional<AccountSummary> summary = parseSummaryAnswer(answer);
    if (summary) {
        fuzz::require(contains(answer, "1"), "a summary needs a \"1\"", answer);
        if (summary->takeCard)
            fuzz::require(splitText(answer, "|").size() >= 8, "the take-card flag is field 7", answer);
    }
    return 0;
}
