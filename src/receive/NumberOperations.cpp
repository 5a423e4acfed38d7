#include "receive/NumberOperations.h"

#include "receive/NumberRequests.h"
#include "receive/ReceiveStatus.h"
#include "text/Text.h"

#include <functional>

namespace orvane {

namespace {

UserMessage noPhoneSelected()
{
    return {utf8ToGbk("你没有选中手机号")};
}

UserMessage noCodeSelected()
{
    return {utf8ToGbk("你没有选中手机号或还没有获取到验证码呢")};
}

bool hasPhone(const std::optional<ReceiveRow>& row)
{
    return row && !row->phone.empty();
}

FormCheck checkActOn(const std::optional<ReceiveRow>& selected, const char* succeededMessage)
{
    if (!hasPhone(selected)) {
        return noPhoneSelected();
    }
    if (selected->status == statusSuccess()) {
        return UserMessage{utf8ToGbk(succeededMessage)};
    }
    return std::nullopt;
}

CopyOutcome copied(std::string text)
{
    return {std::move(text), copiedStatusText(), std::nullopt};
}

CopyOutcome refused(UserMessage message)
{
    return {std::nullopt, std::nullopt, std::move(message)};
}

} // namespace

const std::vector<std::string>& receiveMenuEntries()
{
    static const std::vector<std::string> entries = [] {
        std::vector<std::string> gbk;
        for (const char* entry : {"复制选中手机号", "复制所有手机号", "复制验证码", "复制手机号+验证码",
                                  "加入黑名单", "释放手机号"}) {
            gbk.push_back(utf8ToGbk(entry));
        }
        return gbk;
    }();
    return entries;
}

std::string copiedStatusText()
{
    return utf8ToGbk("复制成功，快捷键CTRL+V即可粘贴");
}

FormCheck checkReleaseOne(const std::optional<ReceiveRow>& selected)
{
    return checkActOn(selected, "已经获取成功的验证码，是无需释放的");
}

FormCheck checkBlacklistOne(const std::optional<ReceiveRow>& selected)
{
    return checkActOn(selected, "已经获取成功的验证码，是无需加入黑名单的");
}

namespace {

// Claims the row with a status of its own while its request is out (so that a poll's late result
// does not land on it), sends the request, then removes the row or puts failedStatus on it.
ReleaseResult actOnRow(ReceiveList& list, const ReceiveRow& row,
                       const std::function<bool(const ReceiveRow&)>& send,
                       const std::function<std::string(const ReceiveRow&)>& failedStatus)
{
    std::optional<ReceiveRow> claimed;
    list.update(row.id, [&](ReceiveRow& target) {
        if (target.status != statusSuccess() && target.status != statusReleasing()) {
            claimed = target;
            target.status = statusReleasing();
        }
    });
    if (!claimed) {
        return ReleaseResult::Gone;
    }
    if (send(*claimed)) {
        list.remove(row.id);
        return ReleaseResult::Done;
    }
    list.updateIfStatus(row.id, statusReleasing(),
                        [&](ReceiveRow& target) { target.status = failedStatus(*claimed); });
    return ReleaseResult::Failed;
}

bool releaseSent(const PlatformClient& client, const ReceiveRow& row)
{
    return releaseAnswered(client, row.phone, row.projectId);
}

} // namespace

ReleaseResult releaseOne(const PlatformClient& client, ReceiveList& list, const ReceiveRow& row)
{
    return actOnRow(
        list, row, [&](const ReceiveRow& taken) { return releaseSent(client, taken); },
        [](const ReceiveRow&) { return statusReleaseFailed(); });
}

ReleaseResult releaseAgain(const PlatformClient& client, ReceiveList& list, const ReceiveRow& row)
{
    return releaseOne(client, list, row);
}

ReleaseResult blacklistOne(const PlatformClient& client, ReceiveList& list, const ReceiveRow& row)
{
    return actOnRow(
        list, row,
        [&](const ReceiveRow& taken) { return blacklistAnswered(client, taken.projectId, taken.phone); },
        [](const ReceiveRow& before) { return before.status; });
}

std::string numberActionNote(bool blacklist, ReleaseResult result, std::string_view phone)
{
    if (result == ReleaseResult::Gone) {
        return {};
    }
    if (result == ReleaseResult::Done) {
        return utf8ToGbk(blacklist ? "已加入黑名单 " : "已释放 ") + std::string(phone);
    }
    return utf8ToGbk(blacklist ? "加入黑名单失败：" : "释放失败：") + std::string(phone) + utf8ToGbk("，") +
           networkFailureMessage().text;
}

std::string blacklistAllQuestion()
{
    return utf8ToGbk("提示：确认要将以下列表获取的手机号全部加黑吗？");
}

void blacklistAll(const PlatformClient& client, ReceiveList& list)
{
    for (const ReceiveRow& listed : list.rows()) {
        // The row as it is now: a code may have arrived since the walk began.
        const std::optional<ReceiveRow> row = list.row(listed.id);
        if (!hasPhone(row) || row->status == statusSuccess()) {
            continue;
        }
        blacklistNumber(client, row->projectId, row->phone);
        list.update(row->id, [](ReceiveRow& target) {
            // A code that arrived during the request stays on show.
            if (target.status != statusSuccess()) {
                target.status = statusBlacklisted();
            }
        });
    }
}

std::string releaseAllQuestion(std::string_view account)
{
    return utf8ToGbk("提示：确认释放【") + std::string(account) + utf8ToGbk("】下所有锁定手机号？");
}

Outcome releaseAll(const PlatformClient& client, ReceiveList& list)
{
    const std::string done = utf8ToGbk("操作成功");
    const std::string answer = releaseAllNumbers(client);
    if (answer.empty()) {
        return Outcome::unanswered();
    }
    if (answer != done) {
        return Outcome::refused({utf8ToGbk("当前没有可以释放的手机号")});
    }
    list.clear();
    return Outcome::success(UserMessage{done});
}

CopyOutcome copySelectedPhone(const std::optional<ReceiveRow>& selected)
{
    return hasPhone(selected) ? copied(selected->phone) : refused(noPhoneSelected());
}

CopyOutcome copyAllPhones(const std::vector<ReceiveRow>& rows)
{
    if (rows.empty()) {
        return refused({utf8ToGbk("你还没有获取到手机号呢")});
    }
    std::string text;
    for (const ReceiveRow& row : rows) {
        if (!row.phone.empty()) {
            text += row.phone + "\r\n";
        }
    }
    return copied(std::move(text));
}

CopyOutcome copyCode(const std::optional<ReceiveRow>& selected)
{
    return selected && !selected->code.empty() ? copied(selected->code) : refused(noCodeSelected());
}

CopyOutcome copyPhoneAndCode(const std::optional<ReceiveRow>& selected)
{
    if (!hasPhone(selected)) {
        return refused(noPhoneSelected());
    }
    if (selected->code.empty()) {
        return refused(noCodeSelected());
    }
    return copied(selected->phone + "\r\n" + selected->code);
}

std::optional<std::string> clickCopyText(const std::optional<ReceiveRow>& selected)
{
    if (!hasPhone(selected)) {
        return std::nullopt;
    }
    return selected->phone;
}

std::optional<std::string> obtainedNumbersText(const std::vector<std::string>& numbers)
{
    if (numbers.empty()) {
        return std::nullopt;
    }
    std::string text = numbers.front();
    for (std::size_t index = 1; index < numbers.size(); ++index) {
        text += "\r\n" + numbers[index];
    }
    return text;
}

} // namespace orvane
