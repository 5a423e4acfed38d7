// The records area of the sandbox: fund details, SMS records and the income and expense
// statistics, with their filters and pages, and records seeded through the control endpoint.
#include "DockingCalls.h"
#include "SandboxCalls.h"
#include "SandboxControl.h"
#include "SandboxFixtures.h"
#include "receive/NumberRequests.h"
#include "support/SandboxProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orvane {
namespace {

using sandboxtest::control;
using sandboxtest::gbk;
using sandboxtest::keyedBody;
using sandboxtest::listRows;
using support::SandboxProcess;

// These tests log in as an account, send record requests as form bodies, cut the answers into rows
// and cells and compare them with what was charged or seeded. Records come about in two ways:
// receiveOne goes through a real purchase, and seed plants rows through the control endpoint when
// a test needs many. The three page functions turn one Filters value into a request, and
// listedRows turns the answer into rows. GoogleTest builds a new fixture for each test, so each
// has its own sandbox process and starts without the records of another.
constexpr std::size_t kPageSize = 20;

// The tests fill this by position, as in {"支出", day, day}, so the order of the members is part of
// how it is used: kind, from, to, phone, page. Each request function reads just the members its
// request has and ignores the rest.
struct Filters {
    std::string kind = "全部"; // UTF-8; sent as GBK
    std::string from, to;      // "YYYY-MM-DD"
    std::string phone;
    // Kept as text because it is sent as it stands, which lets a test ask for page "0".
    std::string page = "1";
};

std::string fundPage(const PlatformClient& client, const Filters& f)
{
    return client.form(
        RequestKind::ReadOnly, "?t=money",
        keyedBody(client, {{"lx", gbk(f.kind)}, {"zxrq", f.from}, {"zdrq", f.to}, {"page", f.page}}));
}

std::string smsPage(const PlatformClient& client, const Filters& f)
{
    return client.form(
        RequestKind::ReadOnly, "?u=getsms",
        keyedBody(client, {{"sjh", f.phone}, {"zxrq", f.from}, {"zdrq", f.to}, {"page", f.page}}));
}

std::string statisticsAnswer(const PlatformClient& client, const Filters& f)
{
    return client.form(RequestKind::ReadOnly, "?u=money",
                       keyedBody(client, {{"lx", gbk(f.kind)}, {"zxrq", f.from}, {"zdrq", f.to}}));
}

// The rows of a record answer that the client lists: pieces at "</br>" with the wanted cell
// count; none when the answer is "no data" (fewer than two pieces).
std::vector<std::vector<std::string>> listedRows(const std::string& answer, std::size_t cells)
{
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::vector<std::string>> all = listRows(answer, "</br>", "</td>");
    // The bare "1" that stands for "no data" would be a single piece, so it must not be taken for
    // a row.
    if (all.size() < 2) {
        return rows;
    }
    for (const std::vector<std::string>& row : all) {
        // Pieces of another width are dropped without a word, so the caller's count has to fit the
        // request: 4 for funds, 5 for SMS records, 2 for statistics.
        if (row.size() == cells) {
            rows.push_back(row);
        }
    }
    return rows;
}

class SandboxRecords : public support::DemoSandboxTest {
protected:
    // Takes a number of the project and reads its SMS, which charges its price.
    std::string receiveOne(const std::string& projectId) const
    {
        PhoneQuery query;
        query.projectId = projectId;
        // The steps depend on their order: take the number, move the sandbox's clock past the SMS
        // delay instead of waiting, then read the message. The checks are EXPECT because ASSERT
        // cannot be used in a function that returns a value.
        const PhoneAnswer taken = requestPhone(demo_, query);
        EXPECT_TRUE(taken.hasNumber) << taken.numberOrMessage;
        EXPECT_TRUE(sandbox_.advanceClock(sandbox_.smsDelaySeconds()));
        EXPECT_TRUE(requestMessage(demo_, projectId, taken.numberOrMessage).received);
        return taken.numberOrMessage;
    }
    void seed(const sandboxtest::ControlPairs& pairs) const
    {
        const sandboxtest::ControlAnswer answer = control(sandbox_, "seed", pairs);
        // A failed ASSERT leaves just this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_EQ(answer.status, 200) << answer.text;
    }
};

TEST_F(SandboxRecords, AChargeIsAFundRowOfFourCellsFilteredByKindAndDay)
{
    const std::string phone = receiveOne("1001");
    const std::vector<std::vector<std::string>> rows = listedRows(fundPage(demo_, {}), 4);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], gbk("支出"));
    EXPECT_EQ(rows[0][1], "-0.50");
    // The length is checked before the first ten characters are cut out below and sent back as a
    // "YYYY-MM-DD" filter.
    ASSERT_EQ(rows[0][2].size(), 19u) << rows[0][2];
    EXPECT_TRUE(contains(rows[0][3], gbk("[1001]淘金商城")) && contains(rows[0][3], phone)) << rows[0][3];

    const std::string day = rows[0][2].substr(0, 10);
    // The same day at both ends still finds the row, so both bounds are inclusive; the next line
    // shows that an empty end leaves the range open.
    EXPECT_EQ(listedRows(fundPage(demo_, {"支出", day, day}), 4).size(), 1u);
    EXPECT_EQ(listedRows(fundPage(demo_, {"全部", day, ""}), 4).size(), 1u);
    EXPECT_TRUE(listedRows(fundPage(demo_, {"充值", day, day}), 4).empty());
    EXPECT_TRUE(listedRows(fundPage(demo_, {"全部", "2000-01-01", "2000-01-02"}), 4).empty());

    // An unknown kind, a day that February does not have and a date without hyphens. Each gets
    // some text back, but no list.
    for (const Filters& refused :
         {Filters{"其他"}, Filters{"全部", "2024-02-30"}, Filters{"全部", "", "20240101"}}) {
        const std::string answer = fundPage(demo_, refused);
        EXPECT_FALSE(answer.empty());
        EXPECT_LT(listRows(answer, "</br>", "</td>").size(), 2u) << answer;
    }
    EXPECT_LT(listRows(fundPage(sandbox_.client("demo01", "wrong"), {}), "</br>", "</td>").size(), 2u);
}

TEST_F(SandboxRecords, FundDetailsPageByTwentyNewestFirstAndAreEmptyPastTheLastPage)
{
    // 45 rows at 20 a page make pages of 20, 20 and 5, so page 4 is the first one past the end.
    seed({{"account", "demo01"}, {"records", "fund"}, {"count", "45"}});
    std::vector<std::string> times;
    for (const char* page : {"1", "2", "3"}) {
        const std::vector<std::vector<std::string>> rows =
            listedRows(fundPage(demo_, {"全部", "", "", "", page}), 4);
        EXPECT_EQ(rows.size(), std::string(page) == "3" ? 5u : kPageSize) << "page " << page;
        for (const std::vector<std::string>& row : rows) {
            times.push_back(row[2]);
        }
    }
    // Read backwards the times must ascend, so forwards they run from newest to oldest. Since they
    // are gathered over three pages, this also covers the page borders; equal times are allowed.
    EXPECT_TRUE(std::is_sorted(times.rbegin(), times.rend()));
    const std::string past = fundPage(demo_, {"全部", "", "", "", "4"});
    EXPECT_EQ(past, "1") << "no data: a single piece";
    EXPECT_EQ(listedRows(fundPage(demo_, {"全部", "", "", "", "0"}), 4).size(), kPageSize)
        << "page 0 reads as 1";

    // Seeded kinds take turns: 45 rows hold 7 of each of the first three kinds, 6 of the others.
    EXPECT_EQ(listedRows(fundPage(demo_, {"返利"}), 4).size(), 7u);
    // 45 is 6 x 7 + 3, so seven kinds take turns: 返利 is among the three that get a seventh row, 充值
    // is not.
    EXPECT_EQ(listedRows(fundPage(demo_, {"充值"}), 4).size(), 6u);
}

TEST_F(SandboxRecords, SmsRecordsListEveryNumberTakenWithItsSmsOrWhatBecameOfIt)
{
    const std::string received = receiveOne("1005");
    PhoneQuery query;
    query.projectId = "1001";
    const std::string waiting = requestPhone(demo_, query).numberOrMessage;

    const std::vector<std::vector<std::string>> rows = listedRows(smsPage(demo_, {}), 5);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], gbk("淘金商城"));
    EXPECT_EQ(rows[0][1], waiting);
    EXPECT_EQ(rows[0][2], "0.00");
    EXPECT_EQ(rows[0][4], gbk("等待短信"));
    EXPECT_EQ(rows[1][1], received);
    EXPECT_EQ(rows[1][2], "0.80");
    EXPECT_TRUE(contains(rows[1][4], "GameHub")) << rows[1][4];

    // The pool may hand the received number out again for the other project.
    const auto holdsOfReceived = static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [&](const auto& row) { return row[1] == received; }));
    Filters byPhone;
    byPhone.phone = received;
    EXPECT_EQ(listedRows(smsPage(demo_, byPhone), 5).size(), holdsOfReceived);
    byPhone.phone = "00000000000";
    EXPECT_TRUE(listedRows(smsPage(demo_, byPhone), 5).empty());
}

TEST_F(SandboxRecords, AllSmsRecordsCanBeExportedPageByPage)
{
    seed({{"account", "demo01"}, {"records", "sms"}, {"count", "45"}, {"project", "1003"}});
    std::size_t exported = 0;
    int pages = 0;
    // The limit of 10 only keeps the loop finite; it should end on page 4, the first answer with
    // fewer than two pieces.
    for (int page = 1; page <= 10; ++page) {
        const std::string answer = smsPage(demo_, {"", "", "", "", std::to_string(page)});
        if (listRows(answer, "</br>", "</td>").size() < 2) {
            break;
        }
        ++pages;
        for (const std::vector<std::string>& row : listedRows(answer, 5)) {
            EXPECT_TRUE(contains(row[4], gbk("快聊"))) << row[4];
            ++exported;
        }
    }
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(exported, 45u);
    // Another account sees none of the rows seeded for demo01.
    EXPECT_TRUE(listedRows(smsPage(sandbox_.loggedIn("normal01", "normal123456"), {}), 5).empty());
}

TEST_F(SandboxRecords, StatisticsAreOneRowPerChargeOrIncomeWithTheProjectInBrackets)
{
    receiveOne("1001");
    receiveOne("1001");
    receiveOne("1005");
    const std::vector<std::vector<std::string>> spent = listedRows(statisticsAnswer(demo_, {"支出"}), 2);
    // Two charges of the same project stay two rows. The oldest comes first here, unlike in the
    // fund details, and amounts have no minus sign.
    ASSERT_EQ(spent.size(), 3u);
    EXPECT_EQ(spent[0], (std::vector<std::string>{"0.50", gbk("使用了项目[1001]淘金商城")}));
    EXPECT_EQ(spent[2], (std::vector<std::string>{"0.80", gbk("使用了项目[1005]GameHub")}));
    EXPECT_TRUE(listedRows(statisticsAnswer(demo_, {"收入"}), 2).empty());
    EXPECT_TRUE(listedRows(statisticsAnswer(demo_, {"支出", "2000-01-01", "2000-01-01"}), 2).empty());
    EXPECT_TRUE(listedRows(statisticsAnswer(demo_, {"全部"}), 2).empty()) << "only 收入 and 支出";

    seed({{"account", "dealer01"},
          {"records", "fund"},
          {"count", "2"},
          {"kind", "收入"},
          {"project", "1002"}});
    const PlatformClient dealer = sandbox_.client("dealer01", "dealer123456");
    const std::vector<std::vector<std::string>> earned = listedRows(statisticsAnswer(dealer, {"收入"}), 2);
    ASSERT_EQ(earned.size(), 2u);
    EXPECT_EQ(earned[0][1], gbk("用户操作项目[1002]Shop海淘获得提成。"));
}

TEST_F(SandboxRecords, SeedingRefusesWhatItCannotDo)
{
    // Values that are out of range or unknown give 400, while an account or project that is not
    // found gives 404. The failure message prints the second and third pair, so each case needs at
    // least three.
    const std::vector<std::pair<sandboxtest::ControlPairs, int>> cases = {
        {{{"account", "demo01"}, {"records", "fund"}, {"count", "0"}}, 400},
        {{{"account", "demo01"}, {"records", "fund"}, {"count", "10001"}}, 400},
        {{{"account", "demo01"}, {"records", "bills"}, {"count", "3"}}, 400},
        {{{"account", "demo01"}, {"records", "fund"}, {"count", "3"}, {"kind", "礼物"}}, 400},
        {{{"account", "demo01"}, {"records", "fund"}, {"count", "3"}, {"spacing", "0"}}, 400},
        {{{"account", "nobody"}, {"records", "fund"}, {"count", "3"}}, 404},
        {{{"account", "demo01"}, {"records", "sms"}, {"count", "3"}, {"project", "2001"}}, 404},
    };
    for (const auto& [pairs, status] : cases) {
        EXPECT_EQ(control(sandbox_, "seed", pairs).status, status)
            << pairs[1].second << " " << pairs[2].second;
    }
    // After all the refusals demo01's fund list must still be empty, which shows that none of them
    // stored rows before failing.
    EXPECT_EQ(fundPage(demo_, {}), "1") << "nothing was seeded";
}

} // namespace
} // namespace orvane
