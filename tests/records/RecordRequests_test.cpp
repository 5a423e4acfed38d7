// The record requests as the platform receives them, and the SMS export's page loop, against a
// scripted platform and against the sandbox.
#include "records/RecordRequests.h"

#include "records/RecordRows.h"
#include "records/SmsExport.h"
#include "sandbox/SandboxControl.h"
#include "support/SandboxProcess.h"
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace orvane {
namespace {

using test::gbk;
using test::PlatformCall;
using test::ScriptedPlatform;

// The type is already in GBK, as the requests send it. The "&" in the phone would split the pair
// if it were not escaped, and page "2" shows whether a caller uses or replaces the page.
RecordFilters sampleFilters()
{
    RecordFilters filters;
    filters.type = gbk("支出");
    filters.from = {2020, 2, 1};
    filters.to = {2021, 11, 30};
    filters.phone = "139&1";
    filters.page = "2";
    return filters;
}

// Sends one request per kind with the same filters, so each kind has to pick out the pairs that
// belong to it.
TEST(RecordRequests, PairsInOrderWithDatesAsSent)
{
    struct Case {
        RecordKind kind;
        std::string query;
        std::vector<std::string> names;
    };
    // SMS records send the phone as "sjh" where the others with dates send the type as "lx".
    // Statistics have no page, and withdrawals neither type nor dates.
    const std::vector<Case> cases = {
        {RecordKind::Funds, "?t=money", {"zh", "mm", "lx", "zxrq", "zdrq", "page", "key"}},
        {RecordKind::Rebates, "?t=fanli", {"zh", "mm", "lx", "zxrq", "zdrq", "page", "key"}},
        {RecordKind::SmsRecords, "?u=getsms", {"zh", "mm", "sjh", "zxrq", "zdrq", "page", "key"}},
        {RecordKind::Statistics, "?u=money", {"zh", "mm", "lx", "zxrq", "zdrq", "key"}},
        {RecordKind::Withdrawals, "?t=getcarry", {"zh", "mm", "page", "key"}},
    };
    ScriptedPlatform platform([](const PlatformCall&) { return "1"; });
    const PlatformClient client = platform.client("user01", "pw&1");
    for (const Case& c : cases) {
        requestRecords(client, c.kind, sampleFilters());
        // The platform collects the calls of the whole loop, so the last one belongs to this case.
        const PlatformCall call = platform.calls().back();
        EXPECT_EQ(call.family, "form");
        EXPECT_EQ(call.name, c.query);
        EXPECT_EQ(call.names(), c.names) << c.query;
        // The "&" in the password must arrive as part of the value and not start a new pair.
        EXPECT_EQ(call.value("mm"), "pw&1");
        EXPECT_EQ(call.value("key"), client.key());
        // Month and day are padded to two digits here, unlike in the export file names.
        if (c.kind != RecordKind::Withdrawals) {
            EXPECT_EQ(call.value("zxrq"), "2020-02-01");
            EXPECT_EQ(call.value("zdrq"), "2021-11-30");
        }
        if (c.kind == RecordKind::SmsRecords) {
            EXPECT_EQ(call.value("sjh"), "139&1");
        } else if (c.kind != RecordKind::Withdrawals) {
            EXPECT_EQ(call.value("lx"), gbk("支出"));
        }
    }
}

// A platform with `pages` pages of three SMS records each, the last page "1" alone.
std::string smsPages(const PlatformCall& call, int pages)
{
    const int page = std::stoi(call.value("page").value_or("0"));
    if (page > pages) {
        return "1";
    }
    std::string answer = "1";
    for (int row = 1; row <= 3; ++row) {
        // Page and row make each record unique: row 3 of page 2 gets the phone "1392-3", so order
        // and gaps can be seen in the exported text.
        const std::string id = std::to_string(page) + "-" + std::to_string(row);
        answer.append("</br>快聊</td>139").append(id).append("</td>0.30</td>t").append(id);
        answer.append("</td>验证码").append(id);
    }
    // A piece with two fields ends each page. It is too short for an SMS record, so a page still
    // counts three rows.
    return answer + "</br>short</td>row";
}

TEST(SmsExport, WholeRecordsAndPhonesOnly)
{
    ScriptedPlatform platform([](const PlatformCall& call) { return smsPages(call, 2); });
    std::vector<std::pair<int, int>> progress;
    // The callback receives the pages and rows so far, and its return value decides whether the
    // export goes on.
    const SmsExportResult whole = exportSmsRecords(platform.client(), sampleFilters(),
                                                   SmsExportContent::WholeRecords, [&](int pages, int rows) {
                                                       progress.emplace_back(pages, rows);
                                                       return true;
                                                   });
    EXPECT_EQ(whole.end, SmsExportEnd::Complete);
    EXPECT_EQ(whole.rows, 6);
    // The third request, answered with "1" alone, ends the export but is not counted as a page.
    EXPECT_EQ(whole.pages, 2);
    EXPECT_TRUE(
        whole.text.starts_with(gbk("快聊----1391-1----0.30----t1-1----验证码1-1\r\n\r\n快聊----1391-2")));
    EXPECT_EQ(progress.back(), std::make_pair(2, 6));
    // Each page keeps the filters the export started with; pages run 1, 2, 3.
    const std::vector<PlatformCall> calls = platform.calls();
    // Two pages with data and the one that shows there are no more.
    ASSERT_EQ(calls.size(), 3U);
    for (std::size_t index = 0; index < calls.size(); ++index) {
        // The filters carry page "2", yet the export starts at 1 and counts by itself.
        EXPECT_EQ(calls[index].value("page"), std::to_string(index + 1));
        EXPECT_EQ(calls[index].value("sjh"), "139&1");
        EXPECT_EQ(calls[index].value("zxrq"), "2020-02-01");
    }

    // An empty progress function is allowed, and the export then runs to its end.
    const SmsExportResult phones =
        exportSmsRecords(platform.client(), sampleFilters(), SmsExportContent::PhonesOnly, {});
    EXPECT_EQ(phones.text, "1391-1\r\n1391-2\r\n1391-3\r\n1392-1\r\n1392-2\r\n1392-3\r\n");
}

TEST(SmsExport, EarlyEnds)
{
    // A first page without data is a complete, empty export.
    ScriptedPlatform empty([](const PlatformCall&) { return "1"; });
    const SmsExportResult none = exportSmsRecords(empty.client(), {}, SmsExportContent::WholeRecords, {});
    EXPECT_EQ(none.end, SmsExportEnd::Complete);
    EXPECT_EQ(none.text, "");

    // Page 2 fails: what page 1 brought is kept.
    ScriptedPlatform failing(
        [](const PlatformCall& call) { return call.value("page") == "2" ? "" : smsPages(call, 5); });
    // An empty answer is a failed page, while "1" alone is the regular end. Page 1 brought three
    // rows, and those remain in the result.
    const SmsExportResult failed = exportSmsRecords(failing.client(), {}, SmsExportContent::WholeRecords, {});
    EXPECT_EQ(failed.end, SmsExportEnd::PageFailed);
    EXPECT_EQ(failed.rows, 3);

    // The page limit reached with data still coming.
    ScriptedPlatform endless([](const PlatformCall& call) { return smsPages(call, 1000); });
    // The last argument limits the pages: 4 pages of 3 rows give the 12 below.
    const SmsExportResult limited =
        exportSmsRecords(endless.client(), {}, SmsExportContent::PhonesOnly, {}, 4);
    EXPECT_EQ(limited.end, SmsExportEnd::PageLimit);
    EXPECT_EQ(limited.rows, 12);

    // A cancel after the second page.
    const SmsExportResult cancelled = exportSmsRecords(endless.client(), {}, SmsExportContent::PhonesOnly,
                                                       [](int pages, int) { return pages < 2; });
    EXPECT_EQ(cancelled.end, SmsExportEnd::Cancelled);
    // The callback first returns false at 2 pages, after the rows of page 2 were added: 2 x 3 = 6.
    EXPECT_EQ(cancelled.rows, 6);
}

TEST(RecordsSandbox, SeededPagesAndExport)
{
    // The same requests against the sandbox, where the page size is the sandbox's own and not
    // scripted here.
    support::SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.started()) << sandbox.error();
    const PlatformClient client = sandbox.loggedIn("demo01", "demo123456");
    ASSERT_EQ(
        sandboxtest::control(sandbox, "seed", {{"account", "demo01"}, {"records", "sms"}, {"count", "45"}})
            .status,
        200);
    ASSERT_EQ(
        sandboxtest::control(sandbox, "seed", {{"account", "demo01"}, {"records", "fund"}, {"count", "25"}})
            .status,
        200);
    RecordFilters filters;
    filters.type = gbk("全部");
    filters.from = {2000, 1, 1};
    filters.to = {2100, 1, 1};
    filters.page = "2";
    // Page 2 of 25 records at 20 a page holds the remaining 5.
    const auto funds =
        recordRows(RecordKind::Funds, answerPieces(requestRecords(client, RecordKind::Funds, filters)));
    EXPECT_EQ(funds.size(), 5U);

    // The filters still say page "2", but the export begins at page 1, so it brings all 45 records
    // in pages of 20, 20 and 5.
    const SmsExportResult result = exportSmsRecords(client, filters, SmsExportContent::PhonesOnly, {});
    EXPECT_EQ(result.end, SmsExportEnd::Complete);
    EXPECT_EQ(result.rows, 45);
    EXPECT_EQ(result.pages, 3);
}

} // namespace
} // namespace orvane
