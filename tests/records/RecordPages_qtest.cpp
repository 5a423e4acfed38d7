// The record pages against the sandbox: fund details paged through seeded records, the SMS
// records' exports (whole records, phone numbers only, cancelled), the statistics page and its
// export, withdrawals, and the rebates on the "邀请链接" page.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include "gui/GbkText.h"
#include "records/ui/FundsPage.h"
#include "records/ui/ReferralPage.h"
#include "records/ui/SmsRecordsPage.h"
#include "records/ui/StatisticsPage.h"
#include "records/ui/WithdrawalsPage.h"
#include "sandbox/SandboxControl.h"
#include "support/SandboxProcess.h"
#include "support/ScriptedPlatform.h"
#include "support/TempFolder.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ListView.h"
#include "text/Text.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>

using namespace orvane;
using orvane::support::SandboxProcess;
using orvane::test::cellText;
using orvane::test::child;
using orvane::test::columnLayout;
using orvane::test::kWaitMs;
using orvane::test::rowCount;

namespace {

// Binary mode keeps "\r\n" as written. A file that cannot be opened reads as an empty string, so a
// missing export shows up as a failed comparison.
std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Finds an entry by its exact visible text and returns null if the menu has none. The callers
// trigger the result directly, so their texts must match the menu's.
QAction* menuEntry(const QWidget* page, const char* menu, const char* text)
{
    for (QAction* action : child<QMenu>(page, menu)->actions()) {
        if (action->text() == QString::fromUtf8(text)) {
            return action;
        }
    }
    return nullptr;
}

// Wide dates, so that records of the sandbox's clock are found whatever the local day.
void openDates(QWidget* page, const char* from, const char* to)
{
    child<QDateEdit>(page, from)->setDate(QDate(2000, 1, 1));
    child<QDateEdit>(page, to)->setDate(QDate(2099, 12, 31));
}

} // namespace

class RecordPagesTest : public QObject {
    Q_OBJECT

private:
    // Declared before the fixture, which is built on its endpoints, so that it is also destroyed
    // after it.
    std::unique_ptr<SandboxProcess> sandbox_;
    std::unique_ptr<test::PageFixture> fixture_;

    // Adds records for the account that init() logs in. Without a kind the pair is left out of the
    // request altogether. A comparison that fails here normally returns from this helper only: the
    // test is marked as failed but runs on.
    void seed(const char* records, const char* count, const char* kind = nullptr)
    {
        sandboxtest::ControlPairs pairs{{"account", "demo01"}, {"records", records}, {"count", count}};
        if (kind != nullptr) {
            pairs.emplace_back("kind", kind);
        }
        QCOMPARE(sandboxtest::control(*sandbox_, "seed", pairs).status, 200);
    }

    // Clicks and then waits until the button is enabled again, which marks the end of the query.
    // If a query is already running, the button is disabled, the click has no effect and the call
    // just waits for that query. False means that kWaitMs ran out.
    bool click(QWidget* page, const char* button)
    {
        auto* target = child<QAbstractButton>(page, button);
        QTest::mouseClick(target, Qt::LeftButton);
        return QTest::qWaitFor([&] { return target->isEnabled(); }, kWaitMs);
    }

    // The messages collected by the member fixture. Tests that build a fixture of their own have
    // to ask that one instead.
    QStringList shown() const { return fixture_->shownTexts(); }

private slots:
    void init()
    {
        sandbox_ = std::make_unique<SandboxProcess>();
        QVERIFY2(sandbox_->started(), sandbox_->error().c_str());
        fixture_ = std::make_unique<test::PageFixture>(sandbox_->endpoints(), sandbox_->platform());
        // The pages query as this account, so it has to be the one that seed() fills.
        QVERIFY(fixture_->logIn("demo01", "demo123456"));
    }

    // The fixture goes first, as it still refers to the sandbox's endpoints.
    void cleanup()
    {
        fixture_.reset();
        sandbox_.reset();
    }

    // Each page's date boxes start on the client clock's day, not the system's.
    void datesStartOnTheClocksDay()
    {
        const QDate day(2031, 5, 17);
        fixture_->clock.setWallTime(std::chrono::system_clock::time_point(
            std::chrono::milliseconds(QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch())));
        const FundsPage funds(fixture_->context, fixture_->host);
        const SmsRecordsPage sms(fixture_->context, fixture_->host);
        const StatisticsPage statistics(fixture_->context, fixture_->host);
        const ReferralPage referral(fixture_->context, fixture_->host);
        const std::vector<std::pair<const QWidget*, const char*>> boxes = {
            {&funds, "日期框1"},    {&funds, "日期框2"},      {&sms, "日期框5"},
            {&sms, "日期框6"},      {&statistics, "日期框3"}, {&statistics, "日期框4"},
            {&referral, "日期框7"}, {&referral, "日期框8"}};
        for (const auto& [page, box] : boxes) {
            QCOMPARE(child<QDateEdit>(page, box)->date(), day);
        }
    }

    void fundDetailsPageThroughThreePages()
    {
        seed("fund", "45");
        FundsPage page(fixture_->context, fixture_->host);
        QCOMPARE(child<QDateEdit>(&page, "日期框1")->date(), QDate::currentDate());
        openDates(&page, "日期框1", "日期框2");
        auto* list = child<QTableView>(&page, "超级列表框5");
        auto* pageBox = child<QLineEdit>(&page, "编辑框页数1");
        auto* previous = child<QPushButton>(&page, "透明标签10");
        auto* next = child<QPushButton>(&page, "透明标签11");
        QCOMPARE(columnLayout(list),
                 QStringList({"# 50", "交易类型 100", "交易金额 100", "交易时间 150", "备注 300"}));
        QVERIFY(!pageBox->isVisibleTo(&page));

        QVERIFY(click(&page, "资金明细查询"));
        QCOMPARE(rowCount(list), 20);
        QCOMPARE(cellText(list, 0, 0), QStringLiteral("1"));
        QCOMPARE(cellText(list, 19, 0), QStringLiteral("20"));
        QVERIFY(!previous->isEnabled());
        QVERIFY(next->isEnabled());

        QTest::mouseClick(next, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return pageBox->text() == "2" && previous->isEnabled(); }, kWaitMs));
        QVERIFY(click(&page, "资金明细查询")); // waits for the query the label started
        QCOMPARE(rowCount(list), 20);
        QTest::mouseClick(next, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return rowCount(list) == 5; }, kWaitMs));
        QVERIFY(click(&page, "资金明细查询")); // the label's query has ended: page 3 again
        QCOMPARE(cellText(list, 4, 0), QStringLiteral("5"));
        // Five rows are less than a full page of twenty: the last page, the next label is off.
        QVERIFY(!next->isEnabled());
        QCOMPARE(pageBox->text(), QStringLiteral("3"));
        QVERIFY(shown().isEmpty());
        // A label clicked while the view's query still runs changes nothing.
        auto* query = child<QPushButton>(&page, "资金明细查询");
        QVERIFY(QTest::qWaitFor([&] { return query->isEnabled(); }, kWaitMs));

        QTest::mouseClick(previous, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return pageBox->text() == "2" && rowCount(list) == 20; }, kWaitMs));

        // A new type starts again at page 1, without a query.
        auto* type = child<QComboBox>(&page, "组合框_资金明细");
        QCOMPARE(type->count(), 8);
        type->setCurrentIndex(3);
        emit type->activated(3);
        QCOMPARE(pageBox->text(), QStringLiteral("1"));
        QCOMPARE(rowCount(list), 20);
    }

    void fundDetailsWithoutDataStayOnPageOne()
    {
        FundsPage page(fixture_->context, fixture_->host);
        openDates(&page, "日期框1", "日期框2");
        child<QComboBox>(&page, "组合框_资金明细")->setCurrentIndex(7); // 转出: none
        QVERIFY(click(&page, "资金明细查询"));
        QCOMPARE(child<QLineEdit>(&page, "编辑框页数1")->text(), QStringLiteral("1"));
        QCOMPARE(shown(), QStringList({"没有数据了！"}));
        QTest::mouseClick(child<QPushButton>(&page, "透明标签10"), Qt::LeftButton);
        QCOMPARE(shown().last(), QStringLiteral("已经在第一页了无法翻页了！"));
        QCOMPARE(child<QLineEdit>(&page, "编辑框页数1")->text(), QStringLiteral("1"));
    }

    void smsExportOfSeveralPages()
    {
        seed("sms", "45");
        SmsRecordsPage page(fixture_->context, fixture_->host);
        openDates(&page, "日期框5", "日期框6");
        auto* list = child<QTableView>(&page, "超级列表框7");
        QCOMPARE(columnLayout(list), QStringList({"# 50", "项目名称 150", "手机号 100", "金额 50",
                                                  "消费时间 130", "收到记录/发送记录 320"}));
        QVERIFY(click(&page, "使用查询"));
        QCOMPARE(rowCount(list), 20);

        const std::filesystem::path chosen = fixture_->path("短信");
        fixture_->context.files().setNextAnswer(QString::fromStdString(chosen.string()));
        menuEntry(&page, "短信记录导出", "导出全部短信记录")->trigger();
        auto* caption = child<QPushButton>(&page, "使用统计统计2");
        QCOMPARE(caption->text(), QStringLiteral("正在导出中"));
        QVERIFY(QTest::qWaitFor([&] { return !page.isExporting(); }, kWaitMs));
        QCOMPARE(caption->text(), QStringLiteral("导出全部"));
        QCOMPARE(fixture_->messages.last().text, QStringLiteral("全部数据导出成功！"));
        QCOMPARE(fixture_->messages.last().title, QStringLiteral("提示"));
        QCOMPARE(fixture_->context.files().asked(), QStringList({"请选择数据存放位置"}));

        const std::filesystem::path file = fixture_->path("短信_all.txt");
        const std::string bytes = fileBytes(file);
        const std::vector<std::string> records = splitText(bytes, "\r\n\r\n");
        QCOMPARE(records.size(), std::size_t(45));
        // The first record is the list's first row, fields joined by "----", in GBK.
        const std::string first = toGbk(cellText(list, 0, 1)) + "----" + toGbk(cellText(list, 0, 2)) +
                                  "----" + toGbk(cellText(list, 0, 3)) + "----" +
                                  toGbk(cellText(list, 0, 4)) + "----" + toGbk(cellText(list, 0, 5));
        QCOMPARE(records.front(), first);
        QVERIFY(bytes.find(utf8ToGbk("淘金商城")) != std::string::npos);
        QCOMPARE(fixture_->context.desktop().opened(),
                 QStringList({QString::fromStdString(std::filesystem::absolute(file).string())}));

        // Replacing an existing "<name>_all.txt" is asked first; Cancel writes nothing.
        test::writeBytes(file, "kept");
        fixture_->messages.clear();
        fixture_->context.files().setNextAnswer(QString::fromStdString(chosen.string()));
        fixture_->messages.setNextAnswer(MessageAnswer::Cancel);
        menuEntry(&page, "短信记录导出", "导出全部短信记录")->trigger();
        QCOMPARE(fixture_->shownTexts(), QStringList({"短信_all.txt 已存在。\n要替换它吗？"}));
        QCOMPARE(fixture_->messages.last().buttons, MessageButtons::OkCancel);
        QVERIFY(!page.isExporting());
        QCOMPARE(fileBytes(file), std::string("kept"));
        fixture_->context.files().setNextAnswer(QString::fromStdString(chosen.string()));
        menuEntry(&page, "短信记录导出", "导出全部短信记录")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !page.isExporting(); }, kWaitMs));
        QCOMPARE(splitText(fileBytes(file), "\r\n\r\n").size(), std::size_t(45));

        // Phone numbers only, into a name that already ends in ".txt".
        fixture_->context.files().setNextAnswer(QString::fromStdString(fixture_->path("号码.txt").string()));
        menuEntry(&page, "短信记录导出", "导出全部短信记录仅要手机号")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !page.isExporting(); }, kWaitMs));
        const std::vector<std::string> phones = splitText(fileBytes(fixture_->path("号码.txt_all")), "\r\n");
        QCOMPARE(phones.size(), std::size_t(45));
        QCOMPARE(phones.front(), toGbk(cellText(list, 0, 2)));

        // The page shown, one row a line, tab-separated.
        fixture_->context.files().setNextAnswer(QString::fromStdString(fixture_->path("本页.txt").string()));
        menuEntry(&page, "短信记录导出", "导出本页短信记录")->trigger();
        const std::vector<std::string> lines = splitText(fileBytes(fixture_->path("本页.txt")), "\r\n");
        QCOMPARE(lines.size(), std::size_t(20));
        QCOMPARE(splitText(lines[0], "\t").size(), std::size_t(6));

        // A dialog cancelled exports nothing.
        menuEntry(&page, "短信记录导出", "导出全部短信记录")->trigger();
        QVERIFY(!page.isExporting());
    }

    void cancelledExportIsReportedIncomplete()
    {
        // A platform whose records never end.
        test::ScriptedPlatform platform([](const test::PlatformCall& call) {
            std::string answer = "1";
            for (int row = 0; row < 20; ++row) {
                answer +=
                    "</br>快聊</td>1390000" + call.value("page").value_or("") + "</td>0.30</td>t</td>短信";
            }
            return answer;
        });
        test::PageFixture fixture(platform.endpoints());
        test::changeLogin(fixture.context, [&](LoginState& login) { login.account = "user01"; });
        SmsRecordsPage page(fixture.context, fixture.host);
        fixture.context.files().setNextAnswer(QString::fromStdString(fixture.path("全部").string()));
        menuEntry(&page, "短信记录导出", "导出全部短信记录")->trigger();
        auto* progress = child<QLabel>(&page, "标签_导出进度");
        auto* cancel = child<QPushButton>(&page, "按钮_取消导出");
        QVERIFY(cancel->isVisibleTo(&page));
        // The progress names the pages fetched and the rows so far.
        const QRegularExpression pagesFetched(QStringLiteral("已取(\\d+)页，共(\\d+)条记录"));
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QRegularExpressionMatch match = pagesFetched.match(progress->text());
                return match.hasMatch() && match.captured(1).toInt() >= 3 &&
                       match.captured(2).toInt() == 20 * match.captured(1).toInt();
            },
            kWaitMs));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !page.isExporting(); }, kWaitMs));
        QVERIFY(!cancel->isVisibleTo(&page));
        const QString text = fixture.messages.last().text;
        QVERIFY2(text.startsWith(QStringLiteral("导出未完成（导出已取消），已导出")), qPrintable(text));
        const std::vector<std::string> records =
            splitText(fileBytes(fixture.path("全部_all.txt")), "\r\n\r\n");
        QVERIFY(records.size() >= 60);
        QVERIFY(text.contains(QStringLiteral("已导出%1条记录").arg(records.size())));
        QVERIFY(fixture.context.desktop().opened().isEmpty());
    }

    void failedExportWriteIsReported()
    {
        SmsRecordsPage page(fixture_->context, fixture_->host);
        // A folder stands where the file should go.
        std::filesystem::create_directories(fixture_->path("占用_all.txt"));
        fixture_->context.files().setNextAnswer(QString::fromStdString(fixture_->path("占用").string()));
        menuEntry(&page, "短信记录导出", "导出全部短信记录")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !page.isExporting(); }, kWaitMs));
        QCOMPARE(fixture_->messages.last().text, QStringLiteral("全部数据导出失败！"));
        QVERIFY(fixture_->context.desktop().opened().isEmpty());
    }

    void statisticsSumPerProjectAndExport()
    {
        seed("fund", "3", "支出");
        StatisticsPage page(fixture_->context, fixture_->host);
        QCOMPARE(child<QDateEdit>(&page, "日期框3")->date(), QDate::currentDate());
        child<QDateEdit>(&page, "日期框3")->setDate(QDate(2000, 1, 2));
        child<QDateEdit>(&page, "日期框4")->setDate(QDate(2099, 12, 31));
        child<QComboBox>(&page, "组合框_收支统计")->setCurrentIndex(1); // 支出
        QVERIFY(click(&page, "收支统计统计"));
        auto* list = child<QTableView>(&page, "超级列表框6");
        QCOMPARE(rowCount(list), 1);
        QCOMPARE(cellText(list, 0, 1), QStringLiteral("1001"));
        QCOMPARE(cellText(list, 0, 3), QStringLiteral("3"));

        menuEntry(&page, "收支明细导出", "导出本页收支明细")->trigger();
        const std::filesystem::path file =
            fixture_->path("Orvane用户端数据") / "收支明细" / "2000年1月2日-2099年12月31日.txt";
        const std::string expected = "1--------------1001--------------" + toGbk(cellText(list, 0, 2)) +
                                     "--------------3--------------" + toGbk(cellText(list, 0, 4)) + "\r\n";
        QCOMPARE(fileBytes(file), expected);
        QCOMPARE(fixture_->context.desktop().opened().size(), 1);
        QVERIFY(fixture_->shownTexts().isEmpty());
    }

    void withdrawalsAndRebates()
    {
        // The first rebate query finds one rebate, later ones none.
        auto rebateQueries = std::make_shared<std::atomic<int>>(0);
        test::ScriptedPlatform platform([rebateQueries](const test::PlatformCall& call) -> std::string {
            if (call.name == "?t=getcarry") {
                return "u</td>微信</td>5.00</td>oid</td>2024-03-15</td>处理中</br>共1条</td>第1页";
            }
            if (call.name == "?t=fanli" && call.value("page") == "1" && (*rebateQueries)++ == 0) {
                return "\r\n9</td>0.05</td>2024-03-15 14:05:09</td>下级用户返利\r\n";
            }
            return "";
        });
        test::PageFixture fixture(platform.endpoints());
        WithdrawalsPage withdrawals(fixture.context, fixture.host);
        QVERIFY(click(&withdrawals, "查询提现记录"));
        auto* list = child<QTableView>(&withdrawals, "超级列表框4");
        QCOMPARE(rowCount(list), 1);
        QCOMPARE(cellText(list, 0, 6), QStringLiteral("处理中"));
        QCOMPARE(cellText(list, 0, 7), QString());
        QCOMPARE(columnLayout(list).last(), QStringLiteral("交易号 160"));

        ReferralPage referral(fixture.context, fixture.host);
        QVERIFY(child<QWidget>(&referral, "推广链接区") == referral.linkArea());
        child<QDateEdit>(&referral, "日期框7")->setDate(QDate(2020, 2, 1));
        QVERIFY(click(&referral, "资金明细查询1"));
        auto* rebates = child<QTableView>(&referral, "超级列表框10");
        QCOMPARE(columnLayout(rebates), QStringList({"  序号 60", "说明 200", "金额 55", "时间 135"}));
        QCOMPARE(rowCount(rebates), 1);
        QCOMPARE(cellText(rebates, 0, 1), QStringLiteral("下级用户返利"));
        QCOMPARE(cellText(rebates, 0, 2), QStringLiteral("0.05"));
        // One rebate is less than a page of ten: there is no next page.
        QVERIFY(!child<QPushButton>(&referral, "透明标签37")->isEnabled());
        QVERIFY(click(&referral, "资金明细查询1"));
        QVERIFY(QTest::qWaitFor([&] { return rowCount(rebates) == 0; }, kWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return !fixture.shownTexts().isEmpty(); }, kWaitMs));
        QCOMPARE(fixture.shownTexts(), QStringList({"2020年2月1日 没有数据！"}));
        QVERIFY(!child<QPushButton>(&referral, "透明标签36")->isEnabled());
        QCOMPARE(child<QLineEdit>(&referral, "编辑框页数4")->text(), QStringLiteral("1"));
    }
};

// Supplies main() with the application object that widgets need. The .moc include below has to
// stay, because a Q_OBJECT class declared in a .cpp file gets its meta-object code that way.
QTEST_MAIN(RecordPagesTest)
#include "RecordPages_qtest.moc"
