// The project submission window against the sandbox: the live analysis of the sample, a receive
// project submitted and, once approved, found in the catalogue; a refused duplicate; a send
// project whose fields empty after success.
#include "projects/ui/AddProjectWindow.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>

#include "app/Application.h"
#include "gui/GbkText.h"
#include "projects/FavouriteSet.h"
#include "projects/ProjectRequests.h"
#include "sandbox/SandboxControl.h"
#include "support/SandboxProcess.h"
#include "support/gui/ClientFixture.h"
#include "text/Text.h"

#include <memory>

using namespace orvane;
using orvane::support::SandboxProcess;
using orvane::test::child;
using orvane::test::kWaitMs;

class AddProjectWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SandboxProcess> sandbox_;
    std::unique_ptr<test::PageFixture> fixture_;
    // Becomes null when the window deletes itself on closing, which is how the tests notice that
    // it has closed.
    QPointer<AddProjectWindow> window_;

    // Finds a widget of the window by its object name; the caller names the widget type.
    template <typename T> T* field(const char* name) const { return child<T>(window_.data(), name); }

    void fillReceive(const QString& name, const QString& sms)
    {
        field<QLineEdit>("编辑框_项目名称")->setText(name);
        field<QLineEdit>("编辑框_APP名称")->setText(QStringLiteral("测试站"));
        field<QPlainTextEdit>("编辑框_完整短信")->setPlainText(sms);
    }

    // Counts the messages before the click, so one shown during the click itself is noticed too.
    // Returns false if none appears in time, and does not tell success from refusal: the caller
    // checks the text.
    bool submitAndWait()
    {
        const std::size_t before = fixture_->messages.shown().size();
        QTest::mouseClick(field<QPushButton>("按钮1"), Qt::LeftButton);
        return QTest::qWaitFor([&] { return fixture_->messages.shown().size() > before; }, kWaitMs);
    }

private slots:
    void init()
    {
        // The order matters: the fixture needs the endpoints of a running sandbox, and the window
        // needs the fixture's logged-in context.
        sandbox_ = std::make_unique<SandboxProcess>();
        QVERIFY2(sandbox_->started(), sandbox_->error().c_str());
        fixture_ = std::make_unique<test::PageFixture>(sandbox_->endpoints(), sandbox_->platform());
        QVERIFY(fixture_->logIn("demo01", "demo123456"));
        window_ = new AddProjectWindow(fixture_->context);
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->show();
    }

    void cleanup()
    {
        // Harmless if the window has already deleted itself, as the pointer is null then. The
        // window goes before the context it uses, and the sandbox last.
        delete window_.data();
        fixture_.reset();
        sandbox_.reset();
    }

    void opensOverItsParentWithItsSubmitButtonOnTheScreen()
    {
        setUpApplication(*qApp);
        QWidget main;
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        main.setGeometry(room.right() - 300, room.bottom() - 200, 280, 180);
        main.show();
        QPointer<AddProjectWindow> window = new AddProjectWindow(fixture_->context, &main);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY2(room.contains(window->frameGeometry()), qPrintable(QStringLiteral("%1x%2 at %3,%4 in %5x%6")
                                                                        .arg(window->width())
                                                                        .arg(window->height())
                                                                        .arg(window->x())
                                                                        .arg(window->y())
                                                                        .arg(room.width())
                                                                        .arg(room.height())));
        auto* submit = child<QPushButton>(window.data(), "按钮1");
        QVERIFY(room.contains(QRect(submit->mapToGlobal(QPoint(0, 0)), submit->size())));
    }

    void analysisFollowsTheSample()
    {
        QCOMPARE(window_->windowTitle(), QStringLiteral("添加项目"));
        QCOMPARE(field<QStackedWidget>("选择夹1")->currentIndex(), 0);
        auto* codes = field<QComboBox>("组合框_选择验证码");
        auto* feature = field<QLineEdit>("编辑框_特征码");
        auto* before = field<QLineEdit>("编辑框_验证码前");
        auto* after = field<QLineEdit>("编辑框_验证码后");
        // Setting the text is enough to start the analysis. Both digit runs become candidates, the
        // first is selected, and the bracketed （x） becomes the feature text.
        field<QPlainTextEdit>("编辑框_完整短信")
            ->setPlainText(QStringLiteral("订单12345678，验证码1234（x）"));
        QCOMPARE(codes->count(), 2);
        QCOMPARE(codes->currentText(), QStringLiteral("12345678"));
        QCOMPARE(before->text(), QStringLiteral("订单"));
        QCOMPARE(after->text(), QStringLiteral("，"));
        QCOMPARE(feature->text(), QStringLiteral("（x）"));
        // The second candidate, 1234, first occurs at the start of 12345678. The surrounding text
        // is taken from there: 订单 before it and 56 after it, not the characters around the later
        // 1234.
        codes->setCurrentIndex(1);
        QCOMPARE(before->text(), QStringLiteral("订单"));
        QCOMPARE(after->text(), QStringLiteral("56"));
        // A typed code that is no candidate.
        codes->setEditText(QStringLiteral("999"));
        // A code that does not occur in the sample has no surroundings, so the fields show "#".
        QCOMPARE(before->text(), QStringLiteral("#"));
        QCOMPARE(feature->text(), QStringLiteral("#"));
        // Each window keeps its own feature text.
        AddProjectWindow other(fixture_->context);
        child<QPlainTextEdit>(&other, "编辑框_完整短信")->setPlainText(QStringLiteral("【别的】1234"));
        // Selecting again in the first window after the second has analysed its own sample would
        // show 【别的】 here if the two shared their state.
        codes->setCurrentIndex(0);
        QCOMPARE(feature->text(), QStringLiteral("（x）"));
        QCOMPARE(child<QLineEdit>(&other, "编辑框_特征码")->text(), QStringLiteral("【别的】"));

        // The second entry switches to the page for send projects.
        field<QComboBox>("组合框1")->setCurrentIndex(1);
        QCOMPARE(field<QStackedWidget>("选择夹1")->currentIndex(), 1);
    }

    void refusalsBeforeSending()
    {
        // This sample has a code but no bracketed part, and is refused with the first of the two
        // texts.
        fillReceive(QStringLiteral("无括号"), QStringLiteral("您的验证码是123456，请勿泄露"));
        QVERIFY(submitAndWait());
        QCOMPARE(fixture_->messages.last().text, QStringLiteral("请输入正确的短信内容，再提交"));
        // A bare code as the whole sample gets the other refusal.
        field<QPlainTextEdit>("编辑框_完整短信")->setPlainText(QStringLiteral("1234"));
        QVERIFY(submitAndWait());
        QCOMPARE(fixture_->messages.last().text, QStringLiteral("请输入正确的短信内容/发送内容，再提交"));
        QVERIFY(field<QPushButton>("按钮1")->isEnabled());
        // The sandbox's own list is empty, so neither attempt was recorded there.
        QVERIFY(sandboxtest::control(*sandbox_, "submissions", {}, true).text.empty());
    }

    void receiveProjectSubmittedApprovedAndFound()
    {
        fillReceive(QStringLiteral("新测项目"),
                    QStringLiteral("【新测&站】您的验证码是654321，请勿泄露（5分钟）"));
        QVERIFY(submitAndWait());
        QCOMPARE(fixture_->messages.last().text,
                 QStringLiteral("你的申请已经提交，如果没立即显示，说明项目存在敏感词需要客服审核！"));
        QVERIFY(QTest::qWaitFor([&] { return window_.isNull(); }, kWaitMs));

        const auto submissions = sandboxtest::controlListing(*sandbox_, "submissions");
        QCOMPARE(submissions.size(), std::size_t(1));
        const std::vector<std::string>& line = submissions.front();
        QCOMPARE(line.at(4), utf8ToGbk("新测项目"));
        QCOMPARE(line.at(8), utf8ToGbk("【新测&站】您的验证码是654321，请勿泄露（5分钟）"));
        QCOMPARE(line.at(9), utf8ToGbk("（5分钟）|【新测&站】"));
        QCOMPARE(sandboxtest::control(*sandbox_, "approve", {{"id", gbkToUtf8(line.at(1))}}).status, 200);

        FavouriteSet favourites;
        const auto rows = searchCatalogue(fixture_->context.client(), utf8ToGbk("新测"), favourites).value;
        QVERIFY(rows.has_value());
        QCOMPARE(rows->size(), std::size_t(1));
        QCOMPARE(rows->front().name, utf8ToGbk("新测项目"));

        // The same name again is refused by the platform.
        window_ = new AddProjectWindow(fixture_->context);
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->show();
        fillReceive(QStringLiteral("新测项目"), QStringLiteral("【新测】验证码1234，勿泄露"));
        QVERIFY(submitAndWait());
        QCOMPARE(fixture_->messages.last().text, QStringLiteral("项目已经存在，无需再次申请！"));
        QVERIFY(!window_.isNull());
        QVERIFY(QTest::qWaitFor([&] { return field<QPushButton>("按钮1")->isEnabled(); }, kWaitMs));
    }

    void sendProjectEmptiesItsFields()
    {
        field<QComboBox>("组合框1")->setCurrentIndex(1);
        field<QLineEdit>("编辑框1")->setText(QStringLiteral("发码测试"));
        field<QLineEdit>("编辑框2")->setText(QStringLiteral("发码站"));
        field<QPlainTextEdit>("编辑框4")->setPlainText(QStringLiteral("注册验证"));
        QVERIFY(submitAndWait());
        // The three carrier fields are still empty here; filling a single one below is enough.
        QCOMPARE(fixture_->messages.last().text, QStringLiteral("移动，联通，电信至少需要填写一个！"));
        field<QLineEdit>("编辑框6")->setText(QStringLiteral("13000000000|13000000001"));
        QVERIFY(submitAndWait());
        QCOMPARE(fixture_->messages.last().text, QStringLiteral("你的申请已经提交，请耐心等待客服审核！"));
        // Unlike a receive project, a send project leaves the window open and clears its fields
        // for the next entry.
        QVERIFY(field<QLineEdit>("编辑框1")->text().isEmpty());
        QVERIFY(field<QPlainTextEdit>("编辑框4")->toPlainText().isEmpty());
        QVERIFY(!window_.isNull());
        const auto submissions = sandboxtest::controlListing(*sandbox_, "submissions");
        // Exactly one record: the refused first attempt left none.
        QCOMPARE(submissions.size(), std::size_t(1));
        QCOMPARE(submissions.front().at(3), utf8ToGbk("发验证码"));
        // The numbers are stored as typed, with their "|" separator.
        QCOMPARE(submissions.front().at(12), std::string("13000000000|13000000001"));
    }
};

QTEST_MAIN(AddProjectWindowTest)
#include "AddProjectWindow_qtest.moc"
