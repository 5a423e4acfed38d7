// Closing a window while its request is out, against a server that holds the request: the window
// is gone while the server still has it, so closing never waits for a transfer. A command that
// changes money, the account, a security setting or a docking goes on: once the server answers,
// its outcome reaches the window it was opened from and the client's state. A query ends with
// its window and shows nothing.
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "account/ui/ChangePasswordWindow.h"
#include "account/ui/RegisterWindow.h"
#include "account/ui/SecurityCheckWindow.h"
#include "account/ui/SecurityQuestionWindow.h"
#include "dockings/DockingRequests.h"
#include "dockings/PublicDockings.h"
#include "dockings/ui/DockingLookupWindow.h"
#include "dockings/ui/DockingRemarkWindow.h"
#include "dockings/ui/JoinDockingWindow.h"
#include "dockings/ui/PublicDockingRequestWindow.h"
#include "member/ui/ApiAccountWindow.h"
#include "member/ui/WithdrawWindow.h"
#include "store/LocalStore.h"
#include "support/ScriptedPlatform.h"
#include "support/gui/ClientFixture.h"
#include "text/Money.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

using namespace orvane;
using orvane::test::child;
using orvane::test::kWaitMs;

namespace {

// Holds every call that reaches the platform until the test lets them go (bounded, so that a
// failing test cannot hang the server's end).
class HeldCalls {
public:
    ~HeldCalls() { letGo(); }

    // From the server's threads.
    void hold()
    {
        std::unique_lock lock(mutex_);
        ++held_;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(30), [this] { return open_; });
        --held_;
        changed_.notify_all();
    }
    void letGo()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool waitHeld()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(kWaitMs), [this] { return held_ > 0; });
    }
    int held() const
    {
        const std::lock_guard lock(mutex_);
        return held_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int held_ = 0;
    bool open_ = false;
};

void type(const QWidget* window, const char* box, const QString& text)
{
    child<QLineEdit>(window, box)->setText(text);
}

void click(const QWidget* window, const char* button)
{
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

struct WindowCase {
    const char* name;
    std::function<QWidget*(AppContext&, QWidget& opener, std::optional<MarkupRule>& markup)> open;
    std::function<void(QWidget*)> start; // sends the request; none when opening sends it
    std::string answer;                  // the server's answer (UTF-8) once it lets the call go
    bool lasting;
    QString outcome; // the message a lasting command shows over the opener
};

std::vector<WindowCase> windowCases()
{
    const DockingRow row{"D1-1", "[1001]", "0.1", "0.1", "1", "", "", ""};
    return {
        {"docking lookup",
         [](AppContext& c, QWidget& o, std::optional<MarkupRule>&) { return new DockingLookupWindow(c, &o); },
         [](QWidget* w) {
             type(w, "编辑框1", QStringLiteral("13800000000"));
             click(w, "按钮1");
         },
         "D1-1",
         false,
         {}},
        {"public docking request",
         [](AppContext& c, QWidget& o, std::optional<MarkupRule>& m) {
             return new PublicDockingRequestWindow(c, m, &o);
         },
         {},
         "",
         false,
         {}},
        {"security check",
         [](AppContext& c, QWidget& o, std::optional<MarkupRule>&) { return new SecurityCheckWindow(c, &o); },
         [](QWidget* w) {
             type(w, "编辑框1", QStringLiteral("蓝色"));
             click(w, "按钮1");
         },
         "yes",
         false,
         {}},
        {"join docking",
         [](AppContext& c, QWidget& o, std::optional<MarkupRule>&) { return new JoinDockingWindow(c, &o); },
         [](QWidget* w) {
             type(w, "编辑框1", QStringLiteral("D1-1"));
             click(w, "按钮1");
         },
         "1", true, QStringLiteral("恭喜加入专属对接成功")},
        {"docking remark",
         [row](AppContext& c, QWidget& o, std::optional<MarkupRule>&) {
             return new DockingRemarkWindow(c, row, 0, &o);
         },
         [](QWidget* w) {
             type(w, "编辑框1", QStringLiteral("新备注"));
             click(w, "按钮1");
         },
         "1", true, QStringLiteral("修改成功")},
        {"withdrawal",
         [](AppContext& c, QWidget& o, std::optional<MarkupRule>&) {
             return new WithdrawWindow(c, parseMoney("100"), &o);
         },
         [](QWidget* w) {
             type(w, "编辑框1", QStringLiteral("10"));
             click(w, "按钮1");
         },
         "1|yes", true, QStringLiteral("操作成功！申请提现金额为：10元 \n\n后台会在1-5分钟内进行提现处理！")},
        {"password change",
         [](AppContext& c, QWidget& o, std::optional<MarkupRule>&) {
             return new ChangePasswordWindow(c, &o);
         },
         [](QWidget* w) {
             type(w, "编辑框2", QStringLiteral("newpass99"));
             type(w, "编辑框3", QStringLiteral("newpass99"));
             click(w, "按钮1");
         },
         "1", true, QStringLiteral("修改成功了！")},
        {"security question change",
         [](AppContext& c, QWidget& o, std::optional<MarkupRule>&) {
             return new SecurityQuestionWindow(c, &o);
         },
         [](QWidget* w) {
             type(w, "编辑框1", QStringLiteral("李四"));
             click(w, "按钮1");
         },
         "1", true, QStringLiteral("修改成功了！")},
    };
}

} // namespace

class ClosingMidRequestTest : public QObject {
    Q_OBJECT

private slots:
    void closingNeverWaitsAndALastingCommandStillReports_data()
    {
        QTest::addColumn<int>("index");
        const std::vector<WindowCase> cases = windowCases();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            QTest::newRow(cases[i].name) << static_cast<int>(i);
        }
    }

    void closingNeverWaitsAndALastingCommandStillReports()
    {
        QFETCH(int, index);
        const WindowCase c = windowCases()[static_cast<std::size_t>(index)];
        HeldCalls held;
        test::ScriptedPlatform platform([&](const test::PlatformCall&) {
            held.hold();
            return c.answer;
        });
        auto fixture = std::make_unique<test::PageFixture>(platform.endpoints());
        test::useLogin(fixture->context, {"user01", "secret", "api_user01", "tok", {}, "q", "a"});
        fixture->context.setMainWindow(nullptr, &fixture->host);
        SettingsUpdate remembered;
        remembered.login = RememberedLogin{"user01", "secret", true};
        fixture->store.saveSettings(remembered);
        std::optional<MarkupRule> markup;

        QWidget opener;
        opener.show();
        QPointer<QWidget> window = c.open(fixture->context, opener, markup);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        if (c.start) {
            c.start(window);
        }
        QVERIFY(held.waitHeld());
        const std::size_t shown = fixture->messages.shown().size();

        delete window.data();
        // Gone while the server still holds its request.
        QVERIFY(window.isNull());
        QCOMPARE(held.held(), 1);

        held.letGo();
        if (!c.lasting) {
            QTest::qWait(200);
            QCOMPARE(fixture->messages.shown().size(), shown);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(fixture->messages.shown().size() > shown, kWaitMs);
        if (!c.outcome.isEmpty()) {
            QCOMPARE(fixture->messages.last().text, c.outcome);
        }
        if (QString::fromUtf8(c.name) == QStringLiteral("password change")) {
            // The next request proves itself with the new password, and so does the next login.
            QCOMPARE(fixture->context.login().password, std::string("newpass99"));
            QCOMPARE(fixture->store.loadSettings()->password, std::string("newpass99"));
        }
        if (QString::fromUtf8(c.name) == QStringLiteral("withdrawal")) {
            QCOMPARE(fixture->host.summaryRefreshes, 1); // the balance is asked for again
        }
        if (QString::fromUtf8(c.name) == QStringLiteral("security question change")) {
            QCOMPARE(fixture->context.login().securityAnswer, utf8ToGbk("李四"));
        }
    }
};

QTEST_MAIN(ClosingMidRequestTest)
#include "ClosingMidRequest_qtest.moc"
