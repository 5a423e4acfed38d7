// The exclusive-docking area of the sandbox: joining by code, the joined list, pausing, resuming,
// remarks, deleting, the take-card flag, and the refusals the client tells apart.
#include "DockingCalls.h"
#include "SandboxCalls.h"
#include "SandboxFixtures.h"
#include "protocol/StartupRequests.h"
#include "support/SandboxProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using sandboxtest::dockingRows;
using sandboxtest::gbk;
using sandboxtest::joinDocking;
using sandboxtest::joinStatus;
using support::SandboxProcess;

// Runs each docking call against a newly started sandbox and then reads the list back to see what
// really changed. Tests join codes first, because the state, remark, delete and pause calls act on
// joined rows, and rowOf finds those rows again by code. A join is judged by its exact status
// word, while the other changes succeed when the answer contains "1" and are refused when it does
// not. The sandbox belongs to the fixture object, so no test sees the joins of another.
constexpr const char* kDealer01Code = "1001-EXA001";
constexpr const char* kDealer02Code = "1001-EXB004";
constexpr const char* kOtherProjectCode = "1003-EXB002";

// The docking row of a code, empty when the list has none.
std::vector<std::string> rowOf(const PlatformClient& client, const std::string& code)
{
    // The whole code must match the first cell; the empty check comes first so that row[0] is
    // never read on an empty row.
    for (const std::vector<std::string>& row : dockingRows(client)) {
        if (!row.empty() && row[0] == code) {
            return row;
        }
    }
    // Callers that take a cell straight from the result use at(), so a missing docking throws and
    // fails the test instead of reading out of bounds.
    return {};
}

class SandboxExclusiveDockings : public support::DemoSandboxTest {};

TEST_F(SandboxExclusiveDockings, JoiningAnswersTheStatusWordsInTheClientsOrder)
{
    struct Case {
        const char* what;
        PlatformClient client;
        std::string code;
        std::string status;
    };
    // The rows only prepare clients and codes; the joins happen in the loop below, in this order.
    // The order matters: demo01 gets "1" for kDealer01Code and then "-3" for the same code, while
    // normal01 still gets "1" because joins count per account.
    const std::vector<Case> cases = {
        {"wrong password", sandbox_.client("demo01", "demo1234567"), kDealer01Code, "-1"},
        {"frozen account", sandbox_.client("frozen01", "frozen123456"), kDealer01Code, "-1"},
        {"unknown code", demo_, "1001-NOSUCH", "-2"},
        {"empty code", demo_, "", "-2"},
        {"seeded code", demo_, kDealer01Code, "1"},
        {"joined again", demo_, kDealer01Code, "-3"},
        {"another account joins it too", sandbox_.client("normal01", "normal123456"), kDealer01Code, "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joinStatus(joinDocking(c.client, c.code)), c.status) << c.what;
    }
}

TEST_F(SandboxExclusiveDockings, TheListHasAFullRowPerJoinedDockingEvenWithAnEmptyRemark)
{
    EXPECT_TRUE(sandboxtest::dockingList(demo_).empty());
    ASSERT_EQ(joinStatus(joinDocking(demo_, kDealer01Code)), "1");
    ASSERT_EQ(joinStatus(joinDocking(demo_, "1005-EXC003")), "1");
    ASSERT_EQ(joinStatus(joinDocking(demo_, "1001-PUB01")), "1");

    const std::vector<std::vector<std::string>> rows = dockingRows(demo_);
    ASSERT_EQ(rows.size(), 3u);
    // Cell 0 is the code, cell 5 the state, cell 6 the kind of docking and cell 7 the remark. The
    // closing "" checks that an empty remark still fills its cell.
    const std::vector<std::string> expected = {
        kDealer01Code,   gbk("[1001]淘金商城"), "0.50",          "0.40",
        gbk("正常供卡"), gbk("已对接"),         gbk("专属对接"), ""};
    // Fatal on purpose, since begin() + 8 below would run past the end of a shorter row.
    ASSERT_GE(rows[0].size(), 8u) << "the client skips rows of fewer than 8 cells";
    EXPECT_EQ(std::vector<std::string>(rows[0].begin(), rows[0].begin() + 8), expected);
    // Rows come back in the order in which the codes were joined.
    EXPECT_EQ(rows[1][0], "1005-EXC003");
    EXPECT_EQ(rows[2][0], "1001-PUB01");
    EXPECT_EQ(rows[2][6], gbk("公开对接"));
    // The list belongs to an account: normal01 joined nothing, so its answer is empty despite the
    // three joins of demo01.
    EXPECT_TRUE(sandboxtest::dockingList(sandbox_.client("normal01", "normal123456")).empty());
}

TEST_F(SandboxExclusiveDockings, PauseResumeRemarkAndDeleteChangeOnlyTheNamedDocking)
{
    ASSERT_EQ(joinStatus(joinDocking(demo_, kDealer01Code)), "1");
    ASSERT_EQ(joinStatus(joinDocking(demo_, kOtherProjectCode)), "1");

    EXPECT_TRUE(contains(sandboxtest::setDockingState(demo_, kDealer01Code, "0"), "1"));
    EXPECT_EQ(rowOf(demo_, kDealer01Code).at(5), gbk("已暂停"));
    // The second docking is the control: it must still read as joined while the first is paused.
    EXPECT_EQ(rowOf(demo_, kOtherProjectCode).at(5), gbk("已对接"));
    EXPECT_TRUE(contains(sandboxtest::setDockingState(demo_, kDealer01Code, "1"), "1"));
    EXPECT_EQ(rowOf(demo_, kDealer01Code).at(5), gbk("已对接"));

    // A remark is kept byte for byte, markers of the list included, without breaking its row.
    const std::string remark = gbk("卡商微信 a&b=c%20+d ") + "</td></td>x</br></br>y";
    EXPECT_TRUE(contains(sandboxtest::setDockingRemark(demo_, kDealer01Code, remark), "1"));
    const std::vector<std::string> row = rowOf(demo_, kDealer01Code);
    // A list marker in the remark that reached the row unchanged would cut it into more cells, so
    // the exact count shows that the row held together.
    ASSERT_EQ(row.size(), 9u);
    // Each of the four markers reads back as one space, giving two before x and two before y,
    // while "&", "=", "%20" and "+" return unchanged.
    EXPECT_EQ(row[7], gbk("卡商微信 a&b=c%20+d ") + "  x  y");
    EXPECT_EQ(rowOf(demo_, kOtherProjectCode).at(7), "");

    EXPECT_TRUE(contains(sandboxtest::deleteDocking(demo_, kDealer01Code), "1"));
    EXPECT_TRUE(rowOf(demo_, kDealer01Code).empty());
    EXPECT_FALSE(rowOf(demo_, kOtherProjectCode).empty());
}

TEST_F(SandboxExclusiveDockings, ChangesOfADockingNotJoinedOrWithABadStateAreRefusedWithoutA1)
{
    // With this docking joined, the "state 2" and wrong password cases can fail only for the
    // reason they name.
    ASSERT_EQ(joinStatus(joinDocking(demo_, kDealer01Code)), "1");
    const PlatformClient wrongPassword = sandbox_.client("demo01", "demo1234567");
    // Every call is made while this vector is being filled, so the checks after the loop see the
    // effect of all of them together.
    const std::vector<std::pair<const char*, std::string>> refusals = {
        {"pause a docking not joined", sandboxtest::setDockingState(demo_, kDealer02Code, "0")},
        {"state 2", sandboxtest::setDockingState(demo_, kDealer01Code, "2")},
        {"remark a docking not joined", sandboxtest::setDockingRemark(demo_, kDealer02Code, "x")},
        {"delete a docking not joined", sandboxtest::deleteDocking(demo_, kDealer02Code)},
        {"wrong password", sandboxtest::setDockingState(wrongPassword, kDealer01Code, "0")},
        {"list with a wrong password", sandboxtest::dockingList(wrongPassword)},
        {"release a docking not joined", sandboxtest::releaseDockingNumbers(demo_, kDealer02Code)},
        {"no number of a docking", sandboxtest::dockingOfNumber(demo_, "13800138000")},
    };
    for (const auto& [what, answer] : refusals) {
        EXPECT_FALSE(answer.empty()) << what;
        // Success is recognised by a "1" anywhere in the answer, so a refusal may not contain that
        // digit at all, not even inside its text.
        EXPECT_FALSE(contains(answer, "1")) << what << ": " << answer;
    }
    // The docking codes used here contain a dash, so an answer without one cannot be taken for a
    // code.
    EXPECT_FALSE(contains(sandboxtest::dockingOfNumber(demo_, "13800138000"), "-"));
    EXPECT_EQ(rowOf(demo_, kDealer01Code).at(5), gbk("已对接"));
}

TEST_F(SandboxExclusiveDockings, PausingByCodePartPausesEveryDockingOfThatProject)
{
    for (const char* code : {kDealer01Code, kDealer02Code, kOtherProjectCode}) {
        ASSERT_EQ(joinStatus(joinDocking(demo_, code)), "1") << code;
    }
    // The part before the dash selects the dockings: "1001" covers 1001-EXA001 and 1001-EXB004 but
    // not 1003-EXB002.
    EXPECT_TRUE(contains(sandboxtest::pauseProjectDockings(demo_, "1001"), "1"));
    EXPECT_EQ(rowOf(demo_, kDealer01Code).at(5), gbk("已暂停"));
    EXPECT_EQ(rowOf(demo_, kDealer02Code).at(5), gbk("已暂停"));
    EXPECT_EQ(rowOf(demo_, kOtherProjectCode).at(5), gbk("已对接"));
    // "100" is no code part of 1001's dockings.
    EXPECT_TRUE(contains(sandboxtest::setDockingState(demo_, kDealer01Code, "1"), "1"));
    // The docking was resumed just above, so a match on the mere prefix "100" would show as a
    // paused row in the next check.
    sandboxtest::pauseProjectDockings(demo_, "100");
    EXPECT_EQ(rowOf(demo_, kDealer01Code).at(5), gbk("已对接"));
}

TEST_F(SandboxExclusiveDockings, TheTakeCardFlagIsWhatTheSummaryReports)
{
    EXPECT_FALSE(requestSummary(demo_).value().takeCard);
    EXPECT_TRUE(contains(sandboxtest::setTakeCard(demo_, "1"), "1"));
    EXPECT_TRUE(requestSummary(demo_).value().takeCard);

    // The flag is on at this point, so the wrong password is tried with the valid value "0": had
    // it been accepted, the summary below would read false.
    for (const std::string& answer : {sandboxtest::setTakeCard(demo_, "2"),
                                      sandboxtest::setTakeCard(sandbox_.client("demo01", "wrong"), "0")}) {
        EXPECT_FALSE(contains(answer, "1")) << answer;
    }
    EXPECT_TRUE(requestSummary(demo_).value().takeCard);
    EXPECT_TRUE(contains(sandboxtest::setTakeCard(demo_, "0"), "1"));
    EXPECT_FALSE(requestSummary(demo_).value().takeCard);
}

} // namespace
} // namespace orvane
