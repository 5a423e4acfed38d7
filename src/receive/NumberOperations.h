#pragma once
// What the user does with the numbers of the receive list: release or blacklist one, blacklist
// all, release all, and the copy entries. Checks and texts are decided here; the widget layer
// asks the confirmations, shows the messages and puts texts on the clipboard.
#include "protocol/Outcome.h"
#include "protocol/PlatformClient.h"
#include "receive/ReceiveList.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The entries of the list's right-click menu "收码操作", in order.
const std::vector<std::string>& receiveMenuEntries();
// The status bar text after every successful copy.
std::string copiedStatusText();

// The checks before releasing or blacklisting the selected row (nullopt: no row selected);
// nullopt means the operation may start.
FormCheck checkReleaseOne(const std::optional<ReceiveRow>& selected);
FormCheck checkBlacklistOne(const std::optional<ReceiveRow>& selected);
// What became of a row an operation acted on.
enum class ReleaseResult {
    Done,   // the platform answered: the row has left the list
    Failed, // no answer (network, server error): the row stays, "释放失败" after a release
    Gone,   // it had received its code or left the list meanwhile: nothing was sent
};
// Workers: act on the row the operation started on, found by its id; a row that has received its
// code since the click stays as it is and nothing is sent. The row leaves the list only once the
// platform answered: an unanswered release leaves it as "释放失败", an unanswered blacklisting as
// it was.
ReleaseResult releaseOne(const PlatformClient& client, ReceiveList& list, const ReceiveRow& row);
ReleaseResult blacklistOne(const PlatformClient& client, ReceiveList& list, const ReceiveRow& row);
// A row left "释放失败": released again, and gone once the platform answers.
ReleaseResult releaseAgain(const PlatformClient& client, ReceiveList& list, const ReceiveRow& row);
// The status-bar note after one of these ("已释放 13800000000", "释放失败：网络连接失败，...").
std::string numberActionNote(bool blacklist, ReleaseResult result, std::string_view phone);

// "全部加黑": the question, then the worker that blacklists every row with a number that has not
// received its code and marks it "已加黑"; the rows stay.
std::string blacklistAllQuestion();
void blacklistAll(const PlatformClient& client, ReceiveList& list);

// "全部释放": the question naming the account, then the worker: the list is emptied only when the
// platform answers exactly "操作成功", which is shown; any other answer is refused with
// "当前没有可以释放的手机号".
std::string releaseAllQuestion(std::string_view account);
// Without an answer the list stays and the network failure is reported.
Outcome releaseAll(const PlatformClient& client, ReceiveList& list);

// A copy entry's result: the clipboard text and the status bar text, or the refusal of its check.
struct CopyOutcome {
    std::optional<std::string> clipboard;
    std::optional<std::string> statusBar;
    FormCheck refusal;
};
CopyOutcome copySelectedPhone(const std::optional<ReceiveRow>& selected);
CopyOutcome copyAllPhones(const std::vector<ReceiveRow>& rows);
CopyOutcome copyCode(const std::optional<ReceiveRow>& selected);
CopyOutcome copyPhoneAndCode(const std::optional<ReceiveRow>& selected);
// A left click copies the selected row's number, silently; nullopt when it has none.
std::optional<std::string> clickCopyText(const std::optional<ReceiveRow>& selected);
// "自动复制手机号": the numbers one acquisition obtained, one a line (no line break after the
// last, so that one number pastes as it is); nullopt when it obtained none.
std::optional<std::string> obtainedNumbersText(const std::vector<std::string>& numbers);

} // namespace orvane
