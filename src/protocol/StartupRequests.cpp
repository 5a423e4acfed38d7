#include "protocol/StartupRequests.h"

#include "text/Text.h"

namespace orvane {

namespace {

constexpr std::size_t kConfigFields = 16;
constexpr std::size_t kShortestBase = 7; // a base of 6 bytes or fewer is not taken

} // namespace

std::vector<std::string> selectionEntriesOf(std::string_view field)
{
    std::vector<std::string> entries;
    for (std::string& piece : splitText(field, "</td>")) {
        if (piece.size() >= 2) {
            entries.push_back(std::move(piece));
        }
    }
    return entries;
}

std::optional<ServerConfig> parseServerConfig(std::string_view answer)
{
    const std::vector<std::string> fields = splitText(answer, "</br>");
    if (fields.size() < kConfigFields) {
        return std::nullopt;
    }
    return ServerConfig{fields[1], fields[2], fields[5], selectionEntriesOf(fields[14]), fields[15]};
}

std::optional<ServerConfig> requestServerConfig(const PlatformClient& client, std::string_view placeholder)
{
    return parseServerConfig(
        client.form(RequestKind::ReadOnly, "?t=config", {{"adbcs", std::string(placeholder)}}));
}

LoginResult parseLoginAnswer(std::string_view answer)
{
    LoginResult result;
    const auto refuse = [&result](LoginOutcome outcome, const char* textUtf8) {
        result.outcome = outcome;
        result.endAs(Outcome::refused({utf8ToGbk(textUtf8)}));
    };
    if (contains(answer, "no-1")) {
        refuse(LoginOutcome::WrongCredentials, "用户账号密码不正确，或者账号不存在！");
    } else if (contains(answer, "no-2")) {
        refuse(LoginOutcome::Frozen, "你的账号已经被冻结！暂时不可以登录！");
    } else if (contains(answer, "no-3")) {
        refuse(LoginOutcome::UnderReview, "你的账号正在审核中！暂时不可以登录！");
    } else if (contains(answer, "yes")) {
        result.outcome = LoginOutcome::Accepted;
        std::string unused0, unused4;
        splitFields(
            answer, "</br>",
            {&unused0, &result.apiAccount, &result.token, &result.userType, &unused4, &result.accountBase});
    } else {
        const UserMessage failed{utf8ToGbk("登录失败，请重新登录")};
        result.endAs(trim(answer).empty() ? Outcome::unanswered(failed) : Outcome::malformed(failed));
    }
    return result;
}

LoginResult requestLogin(const PlatformClient& client, std::string_view account, std::string_view password,
                         std::string_view selection)
{
    return parseLoginAnswer(client.form(
        RequestKind::Changing, "?t=login",
        {{"zh", std::string(account)}, {"mm", std::string(password)}, {"mc", std::string(selection)}}));
}

bool applyLoginBase(ApiEndpoints& endpoints, const LoginResult& result)
{
    const std::string& base = result.accountBase;
    // The answer chooses where every later form and action request goes: only web addresses.
    const bool isWebUrl = base.starts_with("http://") || base.starts_with("https://");
    if (result.outcome != LoginOutcome::Accepted || base.size() < kShortestBase || !isWebUrl) {
        return false;
    }
    endpoints.accountBase = base;
    return true;
}

std::optional<AccountSummary> parseSummaryAnswer(std::string_view answer)
{
    if (answer.empty() || !contains(answer, "1")) {
        return std::nullopt;
    }
    AccountSummary summary;
    std::string unused, flag;
    splitFields(answer, "|",
                {&unused, &summary.balance, &summary.level, &unused, &unused, &unused, &unused, &flag});
    summary.takeCard = flag == "1";
    return summary;
}

std::optional<AccountSummary> requestSummary(const PlatformClient& client)
{
    return parseSummaryAnswer(client.action(RequestKind::ReadOnly, "getSummary", {}));
}

} // namespace orvane
