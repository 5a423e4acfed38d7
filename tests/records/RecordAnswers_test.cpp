// Record answers as the lists show them: row shapes, the paging rule and its rebate variant, the
// statistics sums, and the export texts and file names.
#include "records/ExportFiles.h"
#include "records/PagedList.h"
#include "records/RecordRows.h"
#include "records/SmsExport.h"
#include "records/Statistics.h"
#include "text/Text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Turns a UTF-8 literal of this source into GBK, the encoding in which the records code takes
// answers and returns cells and messages. Expected values go through it as well as inputs, since
// the comparisons are byte by byte.
std::string g(std::string_view utf8)
{
    return utf8ToGbk(utf8);
}

// The vector is taken by value, so the case table keeps its UTF-8 texts and the caller gets a
// converted copy.
std::vector<std::string> gAll(std::vector<std::string> utf8)
{
    for (std::string& text : utf8) {
        text = g(text);
    }
    return utf8;
}

// Passed as the first day to pagedOutcome. Of the messages tested here, only the rebate one shows
// it, as "2020年2月1日", without zero padding.
const RecordDate kFrom{2020, 2, 1};

// One piece of an answer and the row it must give. Both stay in UTF-8 here and are converted in
// the loop.
struct RowCase {
    const char* name;
    RecordKind kind;
    const char* piece;
    std::vector<std::string> cells; // empty: skipped
};

// Funds take exactly four fields, SMS records at least five with the rest dropped. A withdrawal of
// six fields becomes eight cells: the position, the six fields and an empty one. Rebates drop
// their first field and move the last one to the front, so "7, 0.05, date, text" becomes "3, text,
// 0.05, date".
TEST(RecordRows, ShapesPerList)
{
    const std::vector<RowCase> cases = {
        {"fund four fields",
         RecordKind::Funds,
         "支出</td>-0.50</td>2024-03-15 14:05</td>备注",
         {"3", "支出", "-0.50", "2024-03-15 14:05", "备注"}},
        {"fund three fields", RecordKind::Funds, "支出</td>-0.50</td>t", {}},
        {"fund five fields", RecordKind::Funds, "a</td>b</td>c</td>d</td>e", {}},
        {"rebate reorders",
         RecordKind::Rebates,
         "7</td>0.05</td>2024-03-15</td>下级返利",
         {"3", "下级返利", "0.05", "2024-03-15"}},
        {"rebate summary piece", RecordKind::Rebates, "共3条</td>第1页", {}},
        {"sms at least five",
         RecordKind::SmsRecords,
         "快聊</td>139</td>0.30</td>t</td>短信</td>extra",
         {"3", "快聊", "139", "0.30", "t", "短信"}},
        {"sms four", RecordKind::SmsRecords, "快聊</td>139</td>0.30</td>t", {}},
        {"withdrawal keeps 交易号 empty",
         RecordKind::Withdrawals,
         "u</td>微信</td>5.00</td>oid</td>t</td>处理中",
         {"3", "u", "微信", "5.00", "oid", "t", "处理中", ""}},
        {"withdrawal five", RecordKind::Withdrawals, "u</td>微信</td>5.00</td>oid</td>t", {}},
        {"empty cells count", RecordKind::Funds, "</td></td></td>x", {"3", "", "", "", "x"}},
        // No piece after a final marker: three fields.
        {"final marker", RecordKind::Funds, "a</td>b</td>c</td>", {}},
    };
    for (const RowCase& c : cases) {
        // The 3 is the position the caller assigns. It comes back as the first cell, whatever the
        // piece itself holds.
        const auto row = recordRow(c.kind, g(c.piece), 3);
        if (c.cells.empty()) {
            EXPECT_FALSE(row.has_value()) << c.name;
        } else {
            // ASSERT leaves the test at once, which keeps the next line from reading an optional
            // without a value.
            ASSERT_TRUE(row.has_value()) << c.name;
            EXPECT_EQ(row->cells, gAll(c.cells)) << c.name;
        }
    }
}

TEST(RecordRows, PositionsCountListedRowsOnly)
{
    // Four parts lie between the "</br>" marks, but "1" and "bad" do not have four fields. The
    // position moves on only when a row is made, so the row starting with "b" gets 2 although it
    // is the fourth part.
    const auto rows = recordRows(
        RecordKind::Funds, answerPieces(g("1</br>a</td>1</td>t</td>r</br>bad</br>b</td>2</td>t</td>r")));
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].cells[0], "1");
    EXPECT_EQ(rows[1].cells[0], "2");
    EXPECT_EQ(rows[1].cells[1], "b");
}

TEST(PagedList, DataAndNoData)
{
    struct Case {
        const char* name;
        RecordKind kind;
        std::string answer;
        std::string page;
        bool replace;
        std::size_t rows;
        std::string pageAfter;
        std::optional<bool> previous, next;
        std::string message;
    };
    const std::string row = "a</td>1</td>t</td>r";
    const auto rowsOf = [&](int count, const std::string& first) {
        std::string answer = first;
        for (int index = 0; index < count; ++index) {
            answer += (answer.empty() ? "" : "</br>") + row;
        }
        return answer;
    };
    const std::vector<Case> cases = {
        {"page 1 with data", RecordKind::Funds, "1</br>" + row, "1", true, 1, "1", false, false, ""},
        {"page 3 with data", RecordKind::Funds, "1</br>" + row + "</br>" + row, "3", true, 2, "3", true,
         false, ""},
        {"full page", RecordKind::Funds, rowsOf(20, "1"), "2", true, 20, "2", true, true, ""},
        {"one row short of a full page", RecordKind::Funds, rowsOf(19, "1"), "1", true, 19, "1", false, false,
         ""},
        {"full rebate page", RecordKind::Rebates, rowsOf(10, ""), "1", true, 10, "1", false, true, ""},
        {"page 1 without data", RecordKind::Funds, "1", "1", false, 0, "1", {}, false, "没有数据了！"},
        {"page 2 without data", RecordKind::Funds, "1", "2", false, 0, "1", {}, false, "没有数据了！"},
        {"empty answer", RecordKind::SmsRecords, "", "4", false, 0, "3", {}, false, "没有数据了！"},
        {"one row without marker",
         RecordKind::Withdrawals,
         row,
         "2",
         false,
         0,
         "1",
         {},
         false,
         "没有数据了！"},
        {"one row with final marker",
         RecordKind::Funds,
         row + "</br>",
         "2",
         false,
         0,
         "1",
         {},
         false,
         "没有数据了！"},
        {"all rows malformed", RecordKind::Funds, "x</br>y", "2", true, 0, "2", true, false, ""},
        {"rebate one piece is data", RecordKind::Rebates, "1</td>0.05</td>t</td>n", "1", true, 1, "1", false,
         false, ""},
        {"rebate nothing", RecordKind::Rebates, "", "1", false, 0, "1", false, {}, "2020年2月1日 没有数据！"},
        {"rebate only line breaks",
         RecordKind::Rebates,
         "\r\n\r\n",
         "5",
         false,
         0,
         "4",
         false,
         {},
         "2020年2月1日 没有数据！"},
        {"page box not a number", RecordKind::Funds, "1", "x", false, 0, "1", {}, false, "没有数据了！"},
    };
    for (const Case& c : cases) {
        const PagedOutcome outcome = pagedOutcome(c.kind, g(c.answer), c.page, kFrom);
        EXPECT_EQ(outcome.replaceRows, c.replace) << c.name;
        EXPECT_EQ(outcome.rows.size(), c.rows) << c.name;
        EXPECT_EQ(outcome.pageText, c.pageAfter) << c.name;
        EXPECT_EQ(outcome.previousEnabled, c.previous) << c.name;
        EXPECT_EQ(outcome.nextEnabled, c.next) << c.name;
        EXPECT_TRUE(outcome.succeeded()) << c.name;
        EXPECT_EQ(outcome.message ? outcome.message->text : std::string(), g(c.message)) << c.name;
    }
}

TEST(PagedList, FailedQueryChangesNothing)
{
    // No answer, a refusal, a negative code, a server's error page.
    const std::pair<std::optional<std::string>, OutcomeKind> failures[] = {
        {std::nullopt, OutcomeKind::NoAnswer},
        {g("0|身份验证失败，请重新登录"), OutcomeKind::Refused},
        {"-1", OutcomeKind::Refused},
        {"<html><body>502 Bad Gateway</body></html>", OutcomeKind::Malformed},
    };
    for (const RecordKind kind : {RecordKind::Funds, RecordKind::Rebates, RecordKind::Withdrawals}) {
        for (const auto& [answer, failure] : failures) {
            const PagedOutcome outcome = pagedOutcome(kind, answer, "3", kFrom);
            EXPECT_EQ(outcome.kind, failure);
            EXPECT_FALSE(outcome.replaceRows);
            EXPECT_EQ(outcome.pageText, "3");
            EXPECT_EQ(outcome.previousEnabled, std::nullopt);
            EXPECT_EQ(outcome.nextEnabled, std::nullopt);
            EXPECT_EQ(outcome.message, std::nullopt);
        }
    }
}

TEST(PagedList, RebateCleaningJoinsLinesAcrossEmptyLines)
{
    // The run "\n  \t\r" between "b" and "</br>" goes as a whole, as do the outer line breaks. In
    // the next input the middle "\n\r" goes, and the "\r" before it and the "\n" after it meet as
    // one line break.
    EXPECT_EQ(cleanRebateAnswer("\r\na</td>b\n  \t\r</br>c\r\n"), "a</td>b</br>c");
    EXPECT_EQ(cleanRebateAnswer("a\r\n\r\nb"), "a\r\nb");
    EXPECT_EQ(cleanRebateAnswer("\r\n"), "");
}

TEST(PagedList, PagingLabels)
{
    EXPECT_EQ(previousPage("1").refusal, UserMessage{g("已经在第一页了无法翻页了！")});
    EXPECT_FALSE(previousPage("0").runQuery);
    EXPECT_EQ(previousPage("0").pageText, "0");
    const PageStep back = previousPage("3");
    EXPECT_TRUE(back.runQuery);
    EXPECT_EQ(back.pageText, "2");
    EXPECT_EQ(back.refusal, std::nullopt);
    EXPECT_EQ(nextPage("0").pageText, "1");
    EXPECT_EQ(nextPage("abc").pageText, "1");
    EXPECT_TRUE(nextPage("1").runQuery);
}

TEST(Statistics, OneProjectSeenTwiceIsOneRow)
{
    // The leading "1" and the final "bad" give no row. The other five pieces fall into three
    // groups, listed in the order in which each id first appears.
    const std::string answer =
        g("1</br>0.50</td>使用了项目[1001]淘金商城</br>0.25</td>用户操作项目[1002]Shop获得提成。"
          "</br>0.70</td>使用了项目[1001]淘金商城</br>1.1</td>充值</br>2</td>无括号</br>bad");
    const std::vector<RecordRow> rows = aggregateStatistics(answer);
    ASSERT_EQ(rows.size(), 3U);
    // The cells are position, id, name, count and sum: 0.50 + 0.70 is written 1.2, without a
    // trailing zero.
    EXPECT_EQ(rows[0].cells, gAll({"1", "1001", "[1001]淘金商城", "2", "1.2"}));
    // The name starts at "[", and the closing words "获得提成。" are cut off.
    EXPECT_EQ(rows[1].cells, gAll({"2", "1002", "[1002]Shop", "1", "0.25"}));
    // Both descriptions without "[" go under the empty id; the sum is exact.
    EXPECT_EQ(rows[2].cells, gAll({"3", "", "充值", "2", "3.1"}));
}

TEST(Statistics, ManySmallAmountsSumExactly)
{
    std::string answer = "1";
    // Added as binary doubles, ten times 0.1 gives 0.9999999999999999, while a decimal sum gives
    // exactly 1.
    for (int i = 0; i < 10; ++i) {
        answer += g("</br>0.1</td>使用了项目[7]x");
    }
    EXPECT_EQ(aggregateStatistics(answer).at(0).cells[4], "1");
    EXPECT_TRUE(aggregateStatistics("").empty());
}

TEST(Statistics, ExportTextAndPath)
{
    // The second row has an empty id, so in the export two separators stand directly next to each
    // other.
    const std::vector<RecordRow> rows = {{gAll({"1", "1001", "[1001]x", "2", "1.2"})},
                                         {gAll({"2", "", "y", "1", "3"})}};
    EXPECT_EQ(statisticsExportText(rows),
              "1--------------1001--------------[1001]x--------------2--------------1.2\r\n"
              "2----------------------------y--------------1--------------3\r\n");
    EXPECT_EQ(statisticsExportPath("/run", {2020, 2, 1}, {2020, 12, 31}).string(),
              "/run/Orvane用户端数据/收支明细/2020年2月1日-2020年12月31日.txt");
}

TEST(SmsExport, FileNameRule)
{
    // A name that contains ".txt" anywhere, even in the middle as in "a.txt.b", gets only "_all"
    // at its end. Other names get "_all.txt", also after another extension.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/tmp/out", "/tmp/out_all.txt"},
        {"/tmp/out.txt", "/tmp/out.txt_all"},
        {"/tmp/a.txt.b", "/tmp/a.txt.b_all"},
        {"/tmp/out.csv", "/tmp/out.csv_all.txt"},
    };
    for (const auto& [chosen, expected] : cases) {
        EXPECT_EQ(smsExportFileName(chosen), expected) << chosen;
    }
}

TEST(SmsExport, Messages)
{
    // The end is left at its default, which counts as a complete export: the first message below
    // reports success.
    SmsExportResult result;
    result.rows = 40;
    // Two pages were fetched, so a failed page is reported as the third.
    result.pages = 2;
    EXPECT_EQ(smsExportMessage(result, true).text, g("全部数据导出成功！"));
    EXPECT_EQ(smsExportMessage(result, false).text, g("全部数据导出失败！"));
    result.end = SmsExportEnd::Cancelled;
    EXPECT_EQ(smsExportMessage(result, true).text, g("导出未完成（导出已取消），已导出40条记录。"));
    result.end = SmsExportEnd::PageFailed;
    EXPECT_EQ(smsExportMessage(result, true).text, g("导出未完成（第3页获取失败），已导出40条记录。"));
    // A file that could not be written outweighs how the export ended, so the incomplete text and
    // its count are not shown.
    EXPECT_EQ(smsExportMessage(result, false).text, g("全部数据导出失败！"));
}

TEST(ExportFiles, ListTextAndWrites)
{
    const std::vector<RecordRow> rows = {{{"1", "a", "b"}}, {{"2", "", "d"}}};
    EXPECT_EQ(listExportText(rows), "1\ta\tb\r\n2\t\td\r\n");
    // The second argument selects columns by index from 0, so 2 picks the third cell. Left out, it
    // means the whole row.
    EXPECT_EQ(listExportText(rows, {2}), "b\r\nd\r\n");

    // The process id keeps test runs at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("records_export_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // Neither parent folder exists yet, so the first write has to create both.
    const auto file = folder / "深" / "层" / "x.txt";
    ASSERT_TRUE(writeExportFile(file, g("短信")));
    ASSERT_TRUE(writeExportFile(file, "ab")); // replaces
    // The first text has four bytes in GBK and the second two, so bytes left over from the first
    // write would show here.
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "ab");
    // A folder where the file should be cannot be written.
    EXPECT_FALSE(writeExportFile(folder / "深", "x"));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace orvane
