// The receive list as those outside the window follow it: numbers that come in, and waiting
// numbers that leave (given back, timed out, blacklisted), from one look to the next.
#include "receive/ListWatch.h"

#include "receive/ReceiveStatus.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

ReceiveRow row(RowId id, std::string phone, std::string status)
{
    ReceiveRow result;
    result.id = id;
    result.phone = std::move(phone);
    result.status = std::move(status);
    result.projectId = "1001";
    return result;
}

// "obtained 13800000001" or "left 13800000001 timed-out", in the order the look gives them.
std::vector<std::string> described(const std::vector<ListEvent>& events)
{
    std::vector<std::string> texts;
    for (const ListEvent& event : events) {
        texts.push_back(event.kind == ListEvent::Kind::Obtained
                            ? "obtained " + event.row.phone
                            : "left " + event.row.phone + " " + departureName(event.departure));
    }
    return texts;
}

const std::string kWaiting = utf8ToGbk("正在第3次获取短信");
const std::string kBalance = utf8ToGbk("余额不足，请充值后获取短信");

TEST(ListWatch, TellsWhatChangedBetweenTwoLooks)
{
    using Rows = std::vector<ReceiveRow>;
    struct Case {
        const char* name;
        Rows before;
        Rows after;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a new waiting row", {}, {row(1, "13800000001", waitingStatus(1))}, {"obtained 13800000001"}},
        {"a row without a number is no number", {}, {row(1, "", waitingStatus(1))}, {}},
        {"another poll counted",
         {row(1, "13800000001", waitingStatus(1))},
         {row(1, "13800000001", kWaiting)},
         {}},
        {"the code came", {row(1, "13800000001", kWaiting)}, {row(1, "13800000001", statusSuccess())}, {}},
        {"timed out",
         {row(1, "13800000001", kWaiting)},
         {row(1, "13800000001", statusTimedOut())},
         {"left 13800000001 timed-out"}},
        {"blacklisted in place (全部加黑)",
         {row(1, "13800000001", kBalance)},
         {row(1, "13800000001", statusBlacklisted())},
         {"left 13800000001 blacklisted"}},
        {"a waiting row gone (release all, a new acquisition)",
         {row(1, "13800000001", kWaiting), row(2, "13800000002", statusSuccess())},
         {row(3, "13800000003", waitingStatus(1))},
         {"left 13800000001 released", "obtained 13800000003"}},
        {"a row that had its code goes silently", {row(2, "13800000002", statusSuccess())}, {}, {}},
        {"a timed-out row goes silently", {row(1, "13800000001", statusTimedOut())}, {}, {}},
        // A pass claims a row it gives back for its time-out while the release is out; a look
        // may fall in that time, and so may one while a failed release waits for the next pass.
        {"timed out after a look saw its release out",
         {row(1, "13800000001", statusReleasing())},
         {row(1, "13800000001", statusTimedOut())},
         {"left 13800000001 timed-out"}},
        {"timed out after a look saw its release fail",
         {row(1, "13800000001", statusReleaseFailed())},
         {row(1, "13800000001", statusTimedOut())},
         {"left 13800000001 timed-out"}},
        {"blacklisted after a look saw its request out",
         {row(1, "13800000001", statusReleasing())},
         {row(1, "13800000001", statusBlacklisted())},
         {"left 13800000001 blacklisted"}},
        {"obtained and timed out between two looks",
         {},
         {row(1, "13800000001", statusTimedOut())},
         {"obtained 13800000001", "left 13800000001 timed-out"}},
    };
    for (const Case& c : cases) {
        ListWatch watch;
        watch.look(c.before);
        EXPECT_EQ(described(watch.look(c.after)), c.expected) << c.name;
    }
}

TEST(ListWatch, ARowTakenOutByAnOperationLeavesForTheReasonItGave)
{
    ListWatch watch;
    const ReceiveRow first = row(1, "13800000001", kWaiting);
    const ReceiveRow second = row(2, "13800000002", kWaiting);
    const ReceiveRow third = row(3, "13800000003", kWaiting);
    watch.look({first, second, third});
    watch.expect(first.id, Departure::Blacklisted);
    watch.expect(second.id, Departure::Released);
    // A look before the workers took the rows out changes nothing.
    EXPECT_TRUE(watch.look({first, second, third}).empty());
    EXPECT_EQ(described(watch.look({third})),
              (std::vector<std::string>{"left 13800000001 blacklisted", "left 13800000002 released"}));
    // The reason goes with its row: a new row with a reused number leaves for its own.
    const ReceiveRow again = row(4, "13800000001", kWaiting);
    watch.look({third, again});
    EXPECT_EQ(described(watch.look({third})), (std::vector<std::string>{"left 13800000001 released"}));
    // Nothing is reported twice.
    EXPECT_TRUE(watch.look({third}).empty());
}

TEST(ListWatch, ARowSeenWhileItsRequestWasOutStillLeavesForItsReason)
{
    // The operation marks its row while the request is out; a look may fall in that time, and a
    // release that failed keeps the row, which a later pass gives back.
    for (const std::string& between : {statusReleasing(), statusReleaseFailed()}) {
        ListWatch watch;
        const ReceiveRow waiting = row(1, "13800000001", kWaiting);
        const ReceiveRow other = row(2, "13800000002", kWaiting);
        watch.look({waiting, other});
        watch.expect(waiting.id, Departure::Blacklisted);
        EXPECT_TRUE(watch.look({row(1, "13800000001", between), other}).empty());
        EXPECT_EQ(described(watch.look({other})), (std::vector<std::string>{"left 13800000001 blacklisted"}))
            << gbkToUtf8(between);
        EXPECT_EQ(described(watch.look({row(2, "13800000002", between)})), std::vector<std::string>{});
        EXPECT_EQ(described(watch.look({})), (std::vector<std::string>{"left 13800000002 released"}))
            << gbkToUtf8(between);
    }
}

} // namespace
} // namespace orvane
