#include "records/PagedList.h"

#include "protocol/StatusWords.h"
#include "text/IntegerText.h"
#include "text/Regex.h"
#include "text/Text.h"

#include <climits>

namespace orvane {

namespace {

// Rows of a full page as the platform pages them: a shorter page is the last.
std::size_t fullPageRows(RecordKind kind)
{
    return kind == RecordKind::Rebates ? 10 : 20;
}

// One page back, 1 at least.
std::string pageMinusOne(std::string_view pageText)
{
    const int page = readInteger(pageText);
    return std::to_string(page <= 2 ? 1 : page - 1);
}

// What no page looks like: a refusal ("0|..." or a negative code) or a server's error page.
std::optional<OutcomeKind> noPageKind(std::string_view answer)
{
    const std::string text = trim(answer);
    if (text.starts_with("0|") || isNegativeCode(text)) {
        return OutcomeKind::Refused;
    }
    if (text.starts_with("<")) {
        return OutcomeKind::Malformed;
    }
    return std::nullopt;
}

} // namespace

PagedOutcome pagedOutcome(RecordKind kind, const std::optional<std::string>& answer,
                          std::string_view sentPage, const RecordDate& from)
{
    PagedOutcome outcome;
    outcome.pageText = std::string(sentPage);
    // A failed query is not told: the list shows what it showed.
    if (!answer) {
        outcome.endAs({Outcome::unanswered().kind, std::nullopt});
        return outcome;
    }
    if (const std::optional<OutcomeKind> failure = noPageKind(*answer)) {
        outcome.endAs({*failure, std::nullopt});
        return outcome;
    }
    const bool rebates = kind == RecordKind::Rebates;
    const std::vector<std::string> pieces = answerPieces(rebates ? cleanRebateAnswer(*answer) : *answer);
    if (pieces.size() >= (rebates ? 1U : 2U)) {
        outcome.replaceRows = true;
        outcome.rows = recordRows(kind, pieces);
        outcome.previousEnabled = sentPage != "1";
        outcome.nextEnabled = outcome.rows.size() >= fullPageRows(kind);
        return outcome;
    }
    outcome.pageText = pageMinusOne(sentPage);
    if (rebates) {
        outcome.message = UserMessage{from.displayText() + utf8ToGbk(" 没有数据！")};
        outcome.previousEnabled = false;
    } else {
        outcome.message = UserMessage{utf8ToGbk("没有数据了！")};
        outcome.nextEnabled = false;
    }
    return outcome;
}

std::string cleanRebateAnswer(std::string_view answer)
{
    if (answer.starts_with("\r\n")) {
        answer.remove_prefix(2);
    }
    if (answer.ends_with("\r\n")) {
        answer.remove_suffix(2);
    }
    const Regex lineJoin("\\n\\s*\\r");
    return lineJoin.replaceAll(answer, "");
}

PageStep previousPage(std::string_view pageText)
{
    const int page = readInteger(pageText);
    if (page < 2) {
        return {std::string(pageText), false, UserMessage{utf8ToGbk("已经在第一页了无法翻页了！")}};
    }
    return {std::to_string(page - 1), true, {}};
}

PageStep nextPage(std::string_view pageText)
{
    const int page = readInteger(pageText);
    return {std::to_string(page == INT_MAX ? page : page + 1), true, {}};
}

} // namespace orvane
