// Paging of the record views against a scripted server: a failed query (a refusal, HTTP 500, a
// reset connection) leaves the list and the page box as they were, no data never moves the page below 1,
// the page shows beside the paging labels and a running query says so, and the rebate list
// empties as its query starts.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "records/ui/ReferralPage.h"
#include "records/ui/WithdrawalsPage.h"
#include "support/RecordingServer.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ListView.h"
#include "text/Text.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

using namespace orvane;
using orvane::support::RecordedRequest;
using orvane::support::RecordingServer;
using orvane::support::Reply;
using orvane::test::child;
using orvane::test::kWaitMs;

namespace {

enum class Answer { Rows, NoData, Refused, ServerError, Reset, Held };

// Serves the record queries as the script says, recording the page each one asked for.
class RecordServer {
public:
    RecordServer() : server_([this](const RecordedRequest& request) { return reply(request); }) {}
    ~RecordServer() { release_ = true; }

    void answer(Answer next)
    {
        const std::lock_guard lock(mutex_);
        next_ = next;
    }
    void release() { release_ = true; }
    std::vector<std::string> pages() const
    {
        const std::lock_guard lock(mutex_);
        return pages_;
    }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(server_.port()); }

private:
    Reply reply(const RecordedRequest& request)
    {
        Answer next = Answer::Rows;
        bool rebates = false;
        {
            const std::lock_guard lock(mutex_);
            next = next_;
            rebates = request.target().find("t=fanli") != std::string::npos;
            if (rebates || request.target().find("t=getcarry") != std::string::npos) {
                const std::size_t at = request.body.find("page=");
                pages_.push_back(request.body.substr(at + 5, request.body.find('&', at) - at - 5));
            } else {
                return Reply::ok(""); // the referral figures
            }
        }
        switch (next) {
        case Answer::Rows:
            return Reply::ok(rebates ? "a</td>0.05</td>t</td>n</br>b</td>0.10</td>t</td>n"
                                     : "1</br>u</td>b</td>1.00</td>6222</td>2027-01-01</td>done");
        case Answer::NoData:
            return Reply::ok("1");
        case Answer::Refused:
            return Reply::ok("0|身份验证失败，请重新登录");
        case Answer::ServerError:
            return Reply::answer(500, "Internal Server Error", "");
        case Answer::Reset:
            return Reply{"", support::Ending::Reset};
        case Answer::Held:
            for (int wait = 0; wait < 1000 && !release_; ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return Reply::ok("1</td>0.05</td>t</td>n");
        }
        return Reply::ok("");
    }

    mutable std::mutex mutex_;
    Answer next_ = Answer::Rows;
    std::vector<std::string> pages_;
    std::atomic<bool> release_ = false;
    RecordingServer server_;
};

} // namespace

class RecordPagingTest : public QObject {
    Q_OBJECT

private slots:
    void failedQueriesLeaveListAndPageAsTheyWere()
    {
        RecordServer server;
        test::PageFixture fixture(test::endpointsAt(server.origin()));
        test::changeLogin(fixture.context, [&](LoginState& login) {
            login.account = "user01";
            login.password = "secret";
        });
        WithdrawalsPage page(fixture.context, fixture.host);
        page.show();
        auto* query = child<QPushButton>(&page, "查询提现记录");
        auto* pageBox = child<QLineEdit>(&page, "编辑框页数3");
        auto* shown = child<QLabel>(&page, "编辑框页数3_显示");
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->text(), QStringLiteral("第 1 页"));
        const auto* list = child<QTableView>(&page, "超级列表框4");
        const auto run = [&](Answer answer) {
            server.answer(answer);
            QTest::mouseClick(query, Qt::LeftButton);
            return fixture.finish(query);
        };

        QVERIFY(run(Answer::Rows));
        QCOMPARE(test::rowCount(list), 1);
        for (const Answer failure : {Answer::Refused, Answer::ServerError, Answer::Reset}) {
            QVERIFY(run(failure));
            QCOMPARE(test::rowCount(list), 1);
            QCOMPARE(pageBox->text(), QStringLiteral("1"));
        }
        // No data moves back a page, but never below the first.
        QVERIFY(run(Answer::NoData));
        QCOMPARE(fixture.messages.last().text, QStringLiteral("没有数据了！"));
        QCOMPARE(pageBox->text(), QStringLiteral("1"));
        QCOMPARE(test::rowCount(list), 1);
        QVERIFY(run(Answer::NoData));
        QVERIFY(run(Answer::Rows));
        // Every query asked for page 1 (a read-only query may go again on a fresh connection
        // after the reset).
        const std::vector<std::string> pages = server.pages();
        QVERIFY(pages.size() >= 7);
        QCOMPARE(std::count(pages.begin(), pages.end(), "1"), static_cast<std::ptrdiff_t>(pages.size()));
        QCOMPARE(shown->text(), QStringLiteral("第 1 页"));
    }

    void rebateListEmptiesAsItsQueryStartsAndTheQueryShowsItRuns()
    {
        RecordServer server;
        test::PageFixture fixture(test::endpointsAt(server.origin()));
        test::changeLogin(fixture.context, [&](LoginState& login) {
            login.account = "user01";
            login.password = "secret";
        });
        ReferralPage page(fixture.context, fixture.host);
        page.show();
        auto* query = child<QPushButton>(&page, "资金明细查询1");
        const auto* list = child<QTableView>(&page, "超级列表框10");
        auto* shown = child<QLabel>(&page, "编辑框页数4_显示");
        server.answer(Answer::Rows);
        QTest::mouseClick(query, Qt::LeftButton);
        QVERIFY(fixture.finish(query));
        QCOMPARE(test::rowCount(list), 2);

        server.answer(Answer::Held);
        QTest::mouseClick(query, Qt::LeftButton);
        QCOMPARE(test::rowCount(list), 0);
        QCOMPARE(shown->text(), QStringLiteral("第 1 页  查询中…"));
        QCOMPARE(list->viewport()->cursor().shape(), Qt::BusyCursor);
        server.release();
        QVERIFY(fixture.finish(query));
        QCOMPARE(shown->text(), QStringLiteral("第 1 页"));
        QCOMPARE(list->viewport()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(test::rowCount(list), 1);
    }
};

QTEST_MAIN(RecordPagingTest)
#include "RecordPaging_qtest.moc"
