#pragma once
// The public dockings: the paged public list, the markup rule and the user price it gives, the
// project search and the docking request of the request window. Texts are GBK.
#include "dockings/PublicSignature.h"
#include "protocol/Outcome.h"
#include "protocol/PlatformClient.h"
#include "text/Money.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// One line of the public docking list 超级列表框8.
struct PublicDockingRow {
    std::string projectId;
    std::string projectName;
    std::string code;
    std::string unitPrice;
    std::string supply;
    std::string created;

    bool operator==(const PublicDockingRow&) const = default;
};

// One page of the public list. An answer without any row is empty; a row of fewer than 6 fields
// is skipped, so a page may be non-empty and still list nothing. The query fails on no answer, a
// server error, or an answer none of whose lines is a row (malformed): the list keeps what it
// shows and the user is told the outcome's message.
struct PublicPage : Outcome {
    bool empty = true;
    std::vector<PublicDockingRow> rows;
};

// Sealed "u=vip1": with a project id (sent as escapes of its UTF-8 bytes) only that project's
// dockings; page as typed.
Params publicListParams(const PlatformClient& client, std::string_view projectId, std::string_view page);
PublicPage parsePublicList(std::string_view answer);
PublicPage requestPublicList(const PlatformClient& client, std::string_view projectId, std::string_view page);

// The paging of the list by its page box. Page texts that are no number count as 0.
struct PublicPageStep {
    std::optional<std::string> page; // the page box's new text, and the list query runs
    FormCheck refusal;               // shown instead
};
PublicPageStep previousPublicPage(std::string_view pageText);
PublicPageStep nextPublicPage(std::string_view pageText);
// After an empty answer: one page back, but never below 1.
std::string pageAfterEmptyAnswer(std::string_view pageText);
// After rows arrived: "<上一页" is enabled unless the page box reads "1".
bool previousPageEnabled(std::string_view pageText);
// "第 " + page + " 页".
std::string pageLabelText(std::string_view pageText);

// How the platform's markup rule prices a dealer amount; the platform sends "0", "1" and "2".
enum class MarkupMode {
    Percentage,    // "0": the percentage added
    Addend,        // "1": the fixed addend added
    FromThreshold, // "2": the percentage from the threshold on, the addend below it
    Unknown,       // any other text: no price
};

struct MarkupRule {
    MarkupMode mode = MarkupMode::Unknown;
    Money addend;
    Money percentage; // in percent: 20 adds a fifth
    Money threshold;

    bool operator==(const MarkupRule&) const = default;
};

// "?s=getxp": pieces separated by "</br>", pieces 1 to 4 (mode, addend, percentage, threshold);
// nullopt with fewer than 5 pieces. An amount text that is no amount counts as 0.
std::optional<MarkupRule> parseMarkupRule(std::string_view answer);
std::optional<MarkupRule> requestMarkupRule(const PlatformClient& client, const SignatureRule& rule,
                                            std::string_view signatureKey);

// The amount the user pays for a dealer amount, to four decimals (rounded half up); nullopt when
// the mode is none of the three.
std::optional<Money> userPrice(const MarkupRule& rule, Money dealerAmount);

// "?s=shop": the project box's items, header first; no answer is the network failure text, without
// an icon.
using ProjectSearch = OutcomeWith<std::vector<std::string>>;
ProjectSearch parseProjectSearch(std::string_view answer);
ProjectSearch searchProjects(const PlatformClient& client, const SignatureRule& rule,
                             std::string_view signatureKey, std::string_view keyword);

// The checks of "确认申请" before anything is sent: the dealer amount must be a positive amount
// and the markup rule known.
FormCheck checkDockingRequest(const std::optional<MarkupRule>& rule, std::string_view dealerAmount);

// "?s=public&type=addgk" on the session transport: "1" succeeds, "0" and "-1" refuse, each with
// its box; any other answer is malformed and shows none. The request window stays open only when
// no answer came.
Outcome judgeDockingRequestAnswer(std::string_view answer);
Outcome requestPublicDocking(const PlatformClient& client, std::string_view dealerAmount,
                             std::string_view projectId);

} // namespace orvane
