// Release, blacklist and copy operations on the receive list.
#include "receive/NumberOperations.h"

#include "receive/ReceiveColumns.h"
#include "receive/ReceiveStatus.h"
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::gbk;
using test::PlatformCall;

ReceiveRow rowOf(std::string phone, std::string status, std::string code = {})
{
    ReceiveRow row;
    row.phone = std::move(phone);
    row.status = std::move(status);
    row.code = std::move(code);
    row.projectId = "1001";
    return row;
}

class NumberOperationsTest : public testing::Test {
protected:
    std::vector<std::string> sent(const std::string& action) const
    {
        std::vector<std::string> phones;
        for (const PlatformCall& call : platform.calls()) {
            if (call.name == action) {
                phones.push_back(call.value("phone").value_or("<none>"));
            }
        }
        return phones;
    }

    std::string releaseAllAnswer = "1|操作成功";
    test::ScriptedPlatform platform{[this](const PlatformCall& call) -> std::string {
        return call.name == "cancelAllRecv" ? releaseAllAnswer : "0|whatever";
    }};
    PlatformClient client = platform.client();
    ReceiveList list;
};

TEST_F(NumberOperationsTest, ReleaseAndBlacklistOneAreCheckedFirst)
{
    const std::optional<ReceiveRow> none;
    const std::optional<ReceiveRow> empty = rowOf("", waitingStatus(1));
    const std::optional<ReceiveRow> received = rowOf("13900000001", statusSuccess());
    const std::optional<ReceiveRow> timedOut = rowOf("13900000001", statusTimedOut());

    EXPECT_EQ(checkReleaseOne(none), (UserMessage{gbk("你没有选中手机号")}));
    EXPECT_EQ(checkReleaseOne(empty), (UserMessage{gbk("你没有选中手机号")}));
    EXPECT_EQ(checkReleaseOne(received), (UserMessage{gbk("已经获取成功的验证码，是无需释放的")}));
    EXPECT_FALSE(checkReleaseOne(timedOut).has_value());
    EXPECT_EQ(checkBlacklistOne(none), (UserMessage{gbk("你没有选中手机号")}));
    EXPECT_EQ(checkBlacklistOne(received), (UserMessage{gbk("已经获取成功的验证码，是无需加入黑名单的")}));
    EXPECT_FALSE(checkBlacklistOne(timedOut).has_value());
}

TEST_F(NumberOperationsTest, ReleaseAndBlacklistOneRemoveTheRowTheyStartedOn)
{
    const RowId first = list.append(rowOf("13900000001", waitingStatus(3)));
    const RowId second = list.append(rowOf("13900000002", waitingStatus(3)));
    const ReceiveRow target = *list.row(second);
    list.remove(first); // the list changes while the worker runs; the row is found by its id
    list.append(rowOf("13900000003", waitingStatus(1)));
    releaseOne(client, list, target);
    EXPECT_FALSE(list.row(second).has_value());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.rows().front().phone, "13900000003");

    blacklistOne(client, list, list.rows().front());
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(sent("cancelRecv"), std::vector<std::string>{"13900000002"});
    EXPECT_EQ(sent("addBlacklist"), std::vector<std::string>{"13900000003"});
}

TEST_F(NumberOperationsTest, RowWhoseCodeArrivedAfterTheClickIsKeptAndNothingSent)
{
    for (const bool blacklist : {false, true}) {
        const RowId id = list.append(rowOf("13900000001", waitingStatus(2)));
        const ReceiveRow clicked = *list.row(id);
        list.update(id, [](ReceiveRow& row) {
            row.status = statusSuccess();
            row.code = "4711";
        });
        blacklist ? blacklistOne(client, list, clicked) : releaseOne(client, list, clicked);
        ASSERT_TRUE(list.row(id).has_value()) << blacklist;
        EXPECT_EQ(list.row(id)->status, statusSuccess());
        EXPECT_EQ(list.row(id)->code, "4711");
        list.clear();
    }
    EXPECT_TRUE(platform.calls().empty());
}

TEST_F(NumberOperationsTest, BlacklistAllSkipsReceivedRowsAndRowsWithoutNumber)
{
    list.append(rowOf("13900000001", waitingStatus(2)));
    list.append(rowOf("13900000002", statusSuccess()));
    list.append(rowOf("", waitingStatus(2)));
    list.append(rowOf("13900000003", statusTimedOut()));
    EXPECT_EQ(blacklistAllQuestion(), gbk("提示：确认要将以下列表获取的手机号全部加黑吗？"));
    blacklistAll(client, list);
    EXPECT_EQ(sent("addBlacklist"), (std::vector<std::string>{"13900000001", "13900000003"}));
    const std::vector<ReceiveRow> rows = list.rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].status, gbk("已加黑"));
    EXPECT_EQ(rows[1].status, gbk("成功"));
    EXPECT_EQ(rows[2].status, waitingStatus(2));
    EXPECT_EQ(rows[3].status, gbk("已加黑"));
}

TEST_F(NumberOperationsTest, ReleaseAllEmptiesTheListOnlyOnTheExactAnswer)
{
    EXPECT_EQ(releaseAllQuestion(gbk("用户01")), gbk("提示：确认释放【用户01】下所有锁定手机号？"));
    list.append(rowOf("13900000001", waitingStatus(2)));

    for (const char* answer : {"0|没有可以释放的号码", "1|操作成功了"}) {
        releaseAllAnswer = answer;
        EXPECT_EQ(releaseAll(client, list), Outcome::refused({gbk("当前没有可以释放的手机号")})) << answer;
        EXPECT_EQ(list.size(), 1u);
    }
    // No answer at all: the numbers are still there, and the user is told why.
    releaseAllAnswer = "";
    EXPECT_EQ(releaseAll(client, list),
              (Outcome{OutcomeKind::NoAnswer,
                       UserMessage{gbk("网络连接失败，请检查网络后重试"), MessageIcon::Information}}));
    EXPECT_EQ(list.size(), 1u);
    releaseAllAnswer = "1|操作成功";
    EXPECT_EQ(releaseAll(client, list), Outcome::success(UserMessage{gbk("操作成功")}));
    EXPECT_EQ(list.size(), 0u);
}

TEST(CopyEntries, CopyTheirTextsOrSayWhatIsMissing)
{
    const std::string copiedText = gbk("复制成功，快捷键CTRL+V即可粘贴");
    const std::optional<ReceiveRow> none;
    const std::optional<ReceiveRow> noCode = rowOf("13900000001", waitingStatus(1));
    const std::optional<ReceiveRow> unreadable = rowOf("13900000001", statusSuccess(), noCodeText());
    const std::optional<ReceiveRow> codeOnly = rowOf("", statusSuccess(), "4711");
    const std::optional<ReceiveRow> full = rowOf("13900000001", statusSuccess(), "4711");
    const UserMessage noPhone{gbk("你没有选中手机号")};
    const UserMessage noCodeYet{gbk("你没有选中手机号或还没有获取到验证码呢")};

    struct Case {
        CopyOutcome outcome;
        std::optional<std::string> clipboard;
        std::optional<UserMessage> message;
    };
    const std::vector<Case> cases = {
        {copySelectedPhone(full), "13900000001", std::nullopt},
        {copySelectedPhone(none), std::nullopt, noPhone},
        {copySelectedPhone(codeOnly), std::nullopt, noPhone},
        {copyCode(full), "4711", std::nullopt},
        {copyCode(codeOnly), "4711", std::nullopt},
        {copyCode(unreadable), noCodeText(), std::nullopt},
        {copyCode(noCode), std::nullopt, noCodeYet},
        {copyCode(none), std::nullopt, noCodeYet},
        {copyPhoneAndCode(full), "13900000001\r\n4711", std::nullopt},
        {copyPhoneAndCode(codeOnly), std::nullopt, noPhone},
        {copyPhoneAndCode(noCode), std::nullopt, noCodeYet},
        {copyAllPhones({*full, *codeOnly, *noCode}), "13900000001\r\n13900000001\r\n", std::nullopt},
        {copyAllPhones({*codeOnly}), "", std::nullopt},
        {copyAllPhones({}), std::nullopt, UserMessage{gbk("你还没有获取到手机号呢")}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.outcome.clipboard, c.clipboard) << "case " << i;
        EXPECT_EQ(c.outcome.refusal, c.message) << "case " << i;
        EXPECT_EQ(c.outcome.statusBar, c.clipboard ? std::optional<std::string>(copiedText) : std::nullopt)
            << "case " << i;
    }
    EXPECT_EQ(clickCopyText(full), std::optional<std::string>("13900000001"));
    EXPECT_FALSE(clickCopyText(codeOnly).has_value());
    EXPECT_FALSE(clickCopyText(none).has_value());
}

TEST(CopyEntries, ObtainedNumbersGoOneALineWithoutATrailingBreak)
{
    EXPECT_EQ(obtainedNumbersText({}), std::nullopt);
    EXPECT_EQ(obtainedNumbersText({"13900000001"}), std::optional<std::string>("13900000001"));
    EXPECT_EQ(obtainedNumbersText({"13900000001", "13900000002", "13900000003"}),
              std::optional<std::string>("13900000001\r\n13900000002\r\n13900000003"));
}

TEST(CopyEntries, Menu)
{
    EXPECT_EQ(receiveMenuEntries(),
              (std::vector<std::string>{gbk("复制选中手机号"), gbk("复制所有手机号"), gbk("复制验证码"),
                                        gbk("复制手机号+验证码"), gbk("加入黑名单"), gbk("释放手机号")}));
}

TEST(CellEditor, ClickedColumnIsTheOneWhoseEdgesHoldThePoint)
{
    const std::vector<int> widths = {50, 100, 100, 300, 80, 160, 0};
    const std::vector<std::pair<int, std::optional<int>>> cases = {
        {0, std::nullopt},   {1, 0}, {50, 0}, {51, 1}, {150, 1}, {151, 2}, {789, 5}, {790, 5},
        {791, std::nullopt},
    };
    for (const auto& [x, column] : cases) {
        EXPECT_EQ(columnAt(widths, x), column) << x;
    }
}

} // namespace
} // namespace orvane
