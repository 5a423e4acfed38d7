// Numbers through dockings: a running docking gives its dealer's numbers, a paused one or a
// dealer who stopped supplying does not, the take-card flag decides about platform numbers, and
// a charge through a docking pays its dealer.
#include "DockingCalls.h"
#include "SandboxCalls.h"
#include "SandboxControl.h"
#include "SandboxFixtures.h"
#include "protocol/StartupRequests.h"
#include "receive/NumberRequests.h"
#include "support/SandboxProcess.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace orvane {
namespace {

using sandboxtest::control;
using sandboxtest::gbk;
using sandboxtest::joinDocking;
using sandboxtest::joinStatus;
using support::SandboxProcess;

// Takes numbers for project 1001 as demo01 and tells from each number's digits whether a dealer or
// the platform supplied it. A test joins a docking, changes its state, the dealer's supply or the
// take-card flag, then takes numbers and compares the counts per dealer. A running docking shuts
// out platform numbers while the flag is off, even when its dealer has none left; without a
// running docking they come freely. Every test has its own sandbox, because numbers, flags and
// balances are used up or changed.
constexpr const char* kDealer01Code = "1001-EXA001"; // dealer01, project 1001, 0.40 a code
constexpr const char* kDealer02Code = "1001-EXB004"; // dealer02, project 1001
constexpr int kNumbersPerDealer = 6;
using Counts = std::map<std::string, int>;

// The dealer ("1" for dealer01) a number belongs to, "" for a platform number. Dealers' numbers
// are 147, 166 or 173, then 8 and the dealer's digit.
std::string dealerOf(const std::string& phone)
{
    // For 14781000001 the first four digits are 1478 and the digit at index 4 is 1, so the result
    // is "1" for dealer01. A text of another length or beginning gives "", the same as a platform
    // number.
    const bool dealerPrefix =
        phone.starts_with("1478") || phone.starts_with("1668") || phone.starts_with("1738");
    return dealerPrefix && phone.size() == 11 ? phone.substr(4, 1) : "";
}

class SandboxDockingNumbers : public support::DemoSandboxTest {
protected:
    PhoneAnswer take(const std::string& phone = {}) const
    {
        // With an empty phone the sandbox chooses the number; otherwise exactly that number is
        // asked for.
        PhoneQuery query;
        query.projectId = "1001";
        query.phone = phone;
        return requestPhone(demo_, query);
    }
    // How many of n numbers taken for 1001 came from each dealer ("" for platform numbers); stops
    // at a refusal.
    std::map<std::string, int> takeDealers(int n) const
    {
        // A dealer enters the map only with its first number, so a refusal at the first attempt
        // gives an empty map, not a zero count. Comparing whole maps thus also shows a number from
        // an unexpected source.
        std::map<std::string, int> dealers;
        for (int i = 0; i < n; ++i) {
            const PhoneAnswer answer = take();
            if (!answer.hasNumber) {
                break;
            }
            ++dealers[dealerOf(answer.numberOrMessage)];
        }
        return dealers;
    }
};

TEST_F(SandboxDockingNumbers, WithoutARunningDockingTheAccountGetsPlatformNumbersOnly)
{
    EXPECT_EQ(takeDealers(8), (Counts{{"", 8}}));
    const PhoneAnswer dealers = take("14781000001");
    EXPECT_FALSE(dealers.hasNumber) << "a dealer's number without its docking";
    EXPECT_TRUE(contains(dealers.numberOrMessage, gbk("该号码"))) << dealers.numberOrMessage;
}

TEST_F(SandboxDockingNumbers, ARunningDockingGivesItsDealersNumbersThenTheTakeCardFlagDecides)
{
    ASSERT_EQ(joinStatus(joinDocking(demo_, kDealer01Code)), "1");
    // Takes the dealer's whole stock of six without giving any back, which sets up the empty
    // docking for the next step.
    EXPECT_EQ(takeDealers(kNumbersPerDealer), (Counts{{"1", kNumbersPerDealer}}));

    const PhoneAnswer empty = take();
    EXPECT_FALSE(empty.hasNumber) << "the docking is empty and the flag is off";
    EXPECT_TRUE(contains(empty.numberOrMessage, gbk("暂无可用号码")));

    ASSERT_TRUE(contains(sandboxtest::setTakeCard(demo_, "1"), "1"));
    // The flag alone turns the refusal above into a platform number; the docking is still running
    // and still empty.
    EXPECT_EQ(takeDealers(1), (Counts{{"", 1}}));
}

TEST_F(SandboxDockingNumbers, APausedDockingOrADealerWhoStoppedSupplyingGivesNone)
{
    ASSERT_EQ(joinStatus(joinDocking(demo_, kDealer01Code)), "1");
    ASSERT_TRUE(contains(sandboxtest::setDockingState(demo_, kDealer01Code, "0"), "1"));
    // The take-card flag is off at this point, so the platform number proves that a paused docking
    // no longer holds platform numbers back.
    EXPECT_EQ(takeDealers(1), (Counts{{"", 1}})) << "paused: as if not joined";
    ASSERT_TRUE(contains(sandboxtest::setDockingState(demo_, kDealer01Code, "1"), "1"));
    EXPECT_EQ(takeDealers(1), (Counts{{"1", 1}}));

    ASSERT_EQ(control(sandbox_, "supply", {{"dealer", "dealer01"}, {"supplying", "0"}}).status, 200);
    // Unlike the pause above, a stopped supply leaves the docking running. It therefore still
    // blocks platform numbers, and the result is a refusal instead of a platform number.
    EXPECT_TRUE(takeDealers(1).empty()) << "the docking runs but has no numbers";
    // at() throws when the list has too few rows or cells, so a short answer fails the test
    // instead of reading past the end.
    EXPECT_EQ(sandboxtest::dockingRows(demo_).at(0).at(4), gbk("暂停供卡"));
    ASSERT_TRUE(contains(sandboxtest::setTakeCard(demo_, "1"), "1"));
    EXPECT_EQ(takeDealers(1), (Counts{{"", 1}}));

    EXPECT_EQ(control(sandbox_, "supply", {{"dealer", "dealer01"}, {"supplying", "1"}}).status, 200);
    // The flag is still on from above, yet the number comes from the dealer: dealers' numbers go
    // before platform numbers as soon as there are some.
    EXPECT_EQ(takeDealers(1), (Counts{{"1", 1}}));
    // An account that is no dealer is answered as not found, a supplying value other than 0 or 1
    // as a bad request.
    EXPECT_EQ(control(sandbox_, "supply", {{"dealer", "demo01"}, {"supplying", "0"}}).status, 404);
    EXPECT_EQ(control(sandbox_, "supply", {{"dealer", "dealer01"}, {"supplying", "yes"}}).status, 400);
}

TEST_F(SandboxDockingNumbers, TwoDockingsOfOneProjectShareTheirDealersNumbers)
{
    ASSERT_EQ(joinStatus(joinDocking(demo_, kDealer01Code)), "1");
    ASSERT_EQ(joinStatus(joinDocking(demo_, kDealer02Code)), "1");
    // Thirteen attempts for two stocks of six: the last one must be refused, so the counts stay at
    // 6 and 6 with no platform entry. Which dealer is used first is left open.
    EXPECT_EQ(takeDealers(2 * kNumbersPerDealer + 1),
              (Counts{{"1", kNumbersPerDealer}, {"2", kNumbersPerDealer}}));
}

TEST_F(SandboxDockingNumbers, AParticularNumberMustBeOneTheAccountMayTake)
{
    ASSERT_EQ(joinStatus(joinDocking(demo_, kDealer01Code)), "1");
    EXPECT_TRUE(take("14781000001").hasNumber);
    EXPECT_FALSE(take("14782000007").hasNumber) << "dealer02's number";

    // A platform number, found through a project without dockings and given back.
    PhoneQuery other;
    // Project 1001 can't supply a platform number here, because its docking runs and the flag is
    // off; 1002 has no docking for this account.
    other.projectId = "1002";
    const std::string platform = requestPhone(demo_, other).numberOrMessage;
    ASSERT_EQ(dealerOf(platform), "");
    // Given back first, so that the refusal below comes from the docking rule and not from the
    // number still being held.
    releaseNumber(demo_, platform, "1002");
    EXPECT_FALSE(take(platform).hasNumber) << "the docking runs and the flag is off";
    ASSERT_TRUE(contains(sandboxtest::setTakeCard(demo_, "1"), "1"));
    EXPECT_TRUE(take(platform).hasNumber);
}

TEST_F(SandboxDockingNumbers, TheNumbersOfADockingAreFoundAndReleasedByItsCode)
{
    ASSERT_EQ(joinStatus(joinDocking(demo_, kDealer01Code)), "1");
    // Needed for the seventh number: after the dealer's six, only the flag lets a platform number
    // follow. The first entry of phones is then a dealer's number and the last a platform one.
    ASSERT_TRUE(contains(sandboxtest::setTakeCard(demo_, "1"), "1"));
    std::vector<std::string> phones;
    phones.reserve(kNumbersPerDealer + 1);
    for (int i = 0; i < kNumbersPerDealer + 1; ++i) {
        phones.push_back(take().numberOrMessage);
    }
    EXPECT_EQ(sandboxtest::dockingOfNumber(demo_, phones[0]), kDealer01Code);
    // Docking codes contain a hyphen, as in 1001-EXA001, so an answer without one names no
    // docking.
    EXPECT_FALSE(contains(sandboxtest::dockingOfNumber(demo_, phones.back()), "-")) << "a platform number";

    const std::string released = sandboxtest::releaseDockingNumbers(demo_, kDealer01Code);
    EXPECT_TRUE(contains(released, "1|")) << released;
    // Release by code touches only numbers that came through that docking: the six dealer's holds
    // become released while the platform number keeps waiting.
    for (const support::SandboxHold& hold : sandbox_.holds()) {
        EXPECT_EQ(hold.state, dealerOf(hold.phone).empty() ? "waiting" : "released") << hold.phone;
    }
    EXPECT_FALSE(contains(sandboxtest::releaseDockingNumbers(demo_, kDealer01Code), "1")) << "nothing left";
}

TEST_F(SandboxDockingNumbers, AChargeThroughADockingPaysItsDealer)
{
    ASSERT_EQ(joinStatus(joinDocking(demo_, kDealer01Code)), "1");
    const PhoneAnswer taken = take();
    ASSERT_EQ(dealerOf(taken.numberOrMessage), "1");
    // Moves the sandbox clock by the full delay, so the message is due at once and the test need
    // not wait in real time.
    ASSERT_TRUE(sandbox_.advanceClock(sandbox_.smsDelaySeconds()));
    ASSERT_TRUE(requestMessage(demo_, "1001", taken.numberOrMessage).received);
    // The user pays 0.50 (100.00 to 99.50) and the dealer is credited 0.40, the docking's price
    // per code, which brings it to 50.40. The other dealer's balance shows that nobody else is
    // paid.
    EXPECT_EQ(sandbox_.balance("demo01"), "99.50");
    EXPECT_EQ(sandbox_.balance("dealer01"), "50.40");
    EXPECT_EQ(sandbox_.balance("dealer02"), "50.00");
}

} // namespace
} // namespace orvane
