#include "dockings/PublicDockings.h"

#include "dockings/DockingRequests.h"
#include "text/IntegerText.h"
#include "text/Text.h"

namespace orvane {

namespace {

constexpr std::size_t kPublicFields = 6;
constexpr std::size_t kMarkupPieces = 5;
constexpr std::size_t kShortestChoice = 3;

Param fixed(std::string name, std::string value)
{
    return {std::move(name), std::move(value), true};
}

// A rule text as an amount; anything else counts as 0.
Money ruleAmount(std::string_view text)
{
    return parseSignedMoney(trim(text)).value_or(Money());
}

MarkupMode markupModeOf(std::string_view text)
{
    if (text == "0") {
        return MarkupMode::Percentage;
    }
    if (text == "1") {
        return MarkupMode::Addend;
    }
    return text == "2" ? MarkupMode::FromThreshold : MarkupMode::Unknown;
}

// 128 bits: both factors of a percentage may have twelve whole digits.
__extension__ using Wide = __int128;

// amount × percent / 100, rounded half away from zero to a whole unit.
Money percentOf(Money amount, Money percent)
{
    const Wide product = static_cast<Wide>(amount.units()) * percent.units();
    const Wide divisor = static_cast<Wide>(100) * Money::kUnitsPerYuan;
    const Wide half = divisor / 2;
    const Wide rounded = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    return Money::fromUnits(static_cast<std::int64_t>(rounded));
}

} // namespace

Params publicListParams(const PlatformClient& client, std::string_view projectId, std::string_view page)
{
    const Credentials& user = client.credentials();
    Params params{fixed("u", "vip1")};
    if (!projectId.empty()) {
        params.push_back(fixed("xmid", urlEncode(projectId, UrlSafe::EncodeAll, UrlBytes::Utf8)));
    }
    params.insert(
        params.end(),
        {{"zh", user.account}, {"mm", user.password}, {"key", client.key()}, {"page", std::string(page)}});
    return params;
}

PublicPage parsePublicList(std::string_view answer)
{
    PublicPage page;
    const std::vector<std::string> lines = splitText(answer, "</br></br>");
    page.empty = lines.empty();
    for (const std::string& line : lines) {
        std::vector<std::string> f = splitText(line, "</td></td>");
        if (f.size() < kPublicFields) {
            continue;
        }
        page.rows.push_back({std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]),
                             std::move(f[4]), std::move(f[5])});
    }
    if (!page.empty && page.rows.empty()) {
        return {Outcome::malformed(), false, {}}; // text, but not one row: not a page of the list
    }
    return page;
}

PublicPage requestPublicList(const PlatformClient& client, std::string_view projectId, std::string_view page)
{
    const std::optional<std::string> answer =
        client.sealedAnswered(RequestKind::ReadOnly, publicListParams(client, projectId, page));
    if (!answer) {
        return {Outcome::unanswered(), true, {}};
    }
    return parsePublicList(*answer);
}

PublicPageStep previousPublicPage(std::string_view pageText)
{
    const int page = readInteger(pageText);
    if (page < 2) {
        return {std::nullopt, UserMessage{utf8ToGbk("已经在第一页了无法翻页了！")}};
    }
    return {std::to_string(page - 1), std::nullopt};
}

PublicPageStep nextPublicPage(std::string_view pageText)
{
    const int page = readInteger(pageText);
    return {std::to_string(page < 0 ? 1 : page + 1), std::nullopt};
}

std::string pageAfterEmptyAnswer(std::string_view pageText)
{
    const int page = readInteger(pageText);
    return page > 1 ? std::to_string(page - 1) : std::string(pageText);
}

bool previousPageEnabled(std::string_view pageText)
{
    return pageText != "1";
}

std::string pageLabelText(std::string_view pageText)
{
    return utf8ToGbk("第 ") + std::string(pageText) + utf8ToGbk(" 页");
}

std::optional<MarkupRule> parseMarkupRule(std::string_view answer)
{
    std::vector<std::string> pieces = splitText(answer, "</br>");
    if (pieces.size() < kMarkupPieces) {
        return std::nullopt;
    }
    return MarkupRule{markupModeOf(pieces[1]), ruleAmount(pieces[2]), ruleAmount(pieces[3]),
                      ruleAmount(pieces[4])};
}

std::optional<MarkupRule> requestMarkupRule(const PlatformClient& client, const SignatureRule& rule,
                                            std::string_view signatureKey)
{
    const std::string& account = client.credentials().account;
    const std::string signature = publicSignature(rule, client.endpoints().accountBase, account);
    return parseMarkupRule(
        client.form(RequestKind::ReadOnly, signedQuery("getxp", signatureKey, signature), {{"zh", account}}));
}

std::optional<Money> userPrice(const MarkupRule& rule, Money dealerAmount)
{
    const Money byPercent = dealerAmount + percentOf(dealerAmount, rule.percentage);
    const Money byAddend = dealerAmount + rule.addend;
    switch (rule.mode) {
    case MarkupMode::Percentage:
        return byPercent;
    case MarkupMode::Addend:
        return byAddend;
    case MarkupMode::FromThreshold:
        return dealerAmount >= rule.threshold ? byPercent : byAddend;
    case MarkupMode::Unknown:
        break;
    }
    return std::nullopt;
}

ProjectSearch parseProjectSearch(std::string_view answer)
{
    if (trim(answer).empty()) {
        return Outcome::unanswered({networkFailureText()});
    }
    const std::vector<std::string> pieces = splitText(answer, "</br></br>");
    std::vector<std::string> items{utf8ToGbk("找到相关项目(") +
                                   std::to_string(static_cast<long long>(pieces.size()) - 1) +
                                   utf8ToGbk(")个")};
    for (const std::string& piece : pieces) {
        if (piece.size() >= kShortestChoice) {
            items.push_back(piece);
        }
    }
    return items;
}

ProjectSearch searchProjects(const PlatformClient& client, const SignatureRule& rule,
                             std::string_view signatureKey, std::string_view keyword)
{
    const std::string& account = client.credentials().account;
    const std::string signature = publicSignature(rule, client.endpoints().accountBase, account);
    return parseProjectSearch(client.form(RequestKind::ReadOnly, signedQuery("shop", signatureKey, signature),
                                          {{"gjc", std::string(keyword)}, {"zh", account}}));
}

FormCheck checkDockingRequest(const std::optional<MarkupRule>& rule, std::string_view dealerAmount)
{
    if (trim(dealerAmount).empty()) {
        return UserMessage{utf8ToGbk("请填入卡商实收")};
    }
    const std::optional<Money> amount = parseMoney(dealerAmount);
    if (!amount || !amount->isPositive()) {
        return UserMessage{utf8ToGbk("卡商实收须为大于0的金额，如 0.5，最多四位小数")};
    }
    if (!rule || !userPrice(*rule, *amount)) {
        return UserMessage{utf8ToGbk("未获取到平台加价规则，请关闭窗口后重新打开")};
    }
    return std::nullopt;
}

Outcome judgeDockingRequestAnswer(std::string_view answer)
{
    const std::string status = trim(answer);
    if (status.empty()) {
        return Outcome::unanswered({networkFailureText()});
    }
    if (status == "1") {
        return Outcome::success(UserMessage{utf8ToGbk("申请成功")});
    }
    if (status == "0") {
        return Outcome::refused({utf8ToGbk("项目ID不存在")});
    }
    if (status == "-1") {
        return Outcome::refused({utf8ToGbk("该项目10分钟内已更新过，请等待卡商查看！")});
    }
    return {OutcomeKind::Malformed, std::nullopt};
}

Outcome requestPublicDocking(const PlatformClient& client, std::string_view dealerAmount,
                             std::string_view projectId)
{
    const Credentials& user = client.credentials();
    return judgeDockingRequestAnswer(client.formOnSession(RequestKind::Changing, "?s=public&type=addgk",
                                                          {{"zh", user.account},
                                                           {"mm", user.password},
                                                           {"kh_dj", std::string(dealerAmount)},
                                                           {"uid", std::string(projectId)}}));
}

} // namespace orvane
