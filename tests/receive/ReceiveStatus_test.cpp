// Status texts of the receive list and the rules read from them.
#include "receive/ReceiveStatus.h"

#include "receive/ReceiveList.h"
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::gbk;

// The expected texts are spelled out here instead of being built from the functions under test, so
// a single changed character fails. Codes and rules elsewhere compare against these exact GBK
// bytes.
TEST(ReceiveStatus, TextsAreTheListsOwn)
{
    EXPECT_EQ(waitingStatus(1), gbk("正在第1次获取短信"));
    EXPECT_EQ(waitingStatus(76), gbk("正在第76次获取短信"));
    EXPECT_EQ(completedStatus(3), gbk("第3次已完成"));
    EXPECT_EQ(statusSuccess(), gbk("成功"));
    EXPECT_EQ(statusTimedOut(), gbk("超时释放"));
    EXPECT_EQ(statusBlacklisted(), gbk("已加黑"));
    EXPECT_EQ(noCodeText(), gbk("请更换识别方式"));
}

TEST(ReceiveStatus, PollCountIsTheNumberBetweenTheFirstOrdinalMarks)
{
    // The empty pair of marks and the number without its closing mark both give 0, as does a text
    // with no marks at all. A number too large for int stops at 2147483647 instead of wrapping.
    const std::vector<std::pair<std::string, int>> cases = {
        {gbk("正在第1次获取短信"), 1},
        {gbk("正在第75次获取短信"), 75},
        {gbk("第2次已完成"), 2},
        {gbk("0|余额不足，请充值后获取短信"), 0},
        {gbk("第次"), 0},
        {gbk("第12"), 0},
        {"", 0},
        {gbk("正在第99999999999次获取短信"), 2147483647},
    };
    for (const auto& [status, count] : cases) {
        EXPECT_EQ(pollCountOf(status), count) << gbkToUtf8(status);
    }
}

TEST(ReceiveStatus, RowIsPolledWhileWaitingOrShortOfBalance)
{
    struct Case {
        std::string phone;
        std::string status;
        bool polled;
    };
    // The status alone does not decide: the same waiting text is polled with a phone and skipped
    // without one. The balance text keeps its row polled although its poll count is 0.
    const std::vector<Case> cases = {
        {"13900000001", gbk("正在第1次获取短信"), true}, {"13900000001", gbk("0|余额不足，请充值"), true},
        {"", gbk("正在第1次获取短信"), false},           {"13900000001", gbk("成功"), false},
        {"13900000001", gbk("超时释放"), false},         {"13900000001", gbk("已加黑"), false},
        {"13900000001", gbk("第1次已完成"), false},      {"13900000001", "", false},
    };
    for (const Case& c : cases) {
        ReceiveRow row;
        row.phone = c.phone;
        row.status = c.status;
        EXPECT_EQ(isPolled(row), c.polled) << c.phone << " " << gbkToUtf8(c.status);
    }
}

} // namespace
} // namespace orvane
