// The receive tab against the running sandbox: the road of one number from the project box to the
// code on the clipboard, the time-out counted on the clock, a code read by a manual rule,
// multi-receive and the message box that holds the polling while it is open, release all, the
// menu "收码操作" with the cell editor, and the region choices.
#include "receive/ui/ReceivePage.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "gui/GbkText.h"
#include "receive/ReceiveStatus.h"
#include "settings/ui/RuleEditor.h"
#include "settings/ui/SettingsPage.h"
#include "support/SandboxProcess.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ListView.h"

#include <memory>
#include <optional>

using namespace orvane;
using orvane::support::SandboxHold;
using orvane::support::SandboxProcess;
using orvane::test::child;
using orvane::test::kWaitMs;
using orvane::test::rowCount;

namespace {

constexpr std::chrono::milliseconds kInterval{8000}; // the interval box of a new settings file: 8 s

QString waiting(long long polls)
{
    return fromGbk(waitingStatus(polls));
}

} // namespace

class ReceivePageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SandboxProcess> sandbox_;
    std::unique_ptr<test::PageFixture> fixture_;
    std::unique_ptr<SettingsPage> settings_;
    RuleEditor* rules_ = nullptr; // the settings page's
    std::unique_ptr<ReceivePage> page_;

    QTableView* list() const { return child<QTableView>(page_.get(), "超级列表框1"); }
    QComboBox* projects() const { return child<QComboBox>(page_.get(), "收码_项目"); }
    QString cell(int row, ReceiveColumn column) const
    {
        return test::cellText(list(), row, static_cast<int>(column));
    }
    QString phone(int row) const { return cell(row, ReceiveColumn::Phone); }

    std::optional<SandboxHold> holdOf(const QString& number) const
    {
        std::optional<SandboxHold> latest;
        for (const SandboxHold& hold : sandbox_->holds()) {
            if (hold.phone == toGbk(number)) {
                latest = hold;
            }
        }
        return latest;
    }
    std::string stateOf(const QString& number) const
    {
        const std::optional<SandboxHold> hold = holdOf(number);
        return hold ? hold->state : std::string("none");
    }

    void setSetting(const char* box, const QString& text) const
    {
        child<QLineEdit>(settings_.get(), box)->setText(text);
    }

    // Picks the project whose choice starts with "[id]".
    bool chooseProject(const QString& id) const
    {
        const int index = projects()->findText(QStringLiteral("[%1]").arg(id), Qt::MatchStartsWith);
        projects()->setCurrentIndex(index);
        return index > 0;
    }

    // "获取号码" for count numbers, to its end.
    bool obtain(int count) const
    {
        child<QLineEdit>(page_.get(), "编辑框4")->setText(QString::number(count));
        auto* button = child<QPushButton>(page_.get(), "按钮3");
        QTest::mouseClick(button, Qt::LeftButton);
        return fixture_->finish(button);
    }

    // One tick of the polling timer, and the pass it starts to its end.
    bool poll() const
    {
        fixture_->clock.advance(kInterval);
        return QTest::qWaitFor([&] { return !page_->pollPassRunning(); }, kWaitMs);
    }

    bool deliver(int row, const char* text) const
    {
        return sandbox_->deliver(toGbk(phone(row)), utf8ToGbk(text));
    }

    QAction* menuEntry(const char* text) const
    {
        for (QAction* action : child<QMenu>(page_.get(), "收码操作")->actions()) {
            if (action->text() == QString::fromUtf8(text)) {
                return action;
            }
        }
        return nullptr;
    }

    QPoint cellCentre(int row, ReceiveColumn column) const
    {
        return list()->visualRect(list()->model()->index(row, static_cast<int>(column))).center();
    }

private slots:
    void init()
    {
        sandbox_ = std::make_unique<SandboxProcess>();
        QVERIFY2(sandbox_->started(), sandbox_->error().c_str());
        fixture_ = std::make_unique<test::PageFixture>(sandbox_->endpoints(), sandbox_->platform());
        QVERIFY(fixture_->logIn("demo01", "demo123456"));
        settings_ = std::make_unique<SettingsPage>(fixture_->context, fixture_->host);
        settings_->applySettings(*fixture_->context.settings().stored());
        rules_ = settings_->ruleEditor();
        page_ = std::make_unique<ReceivePage>(fixture_->context, fixture_->host);
        page_->resize(1000, 600);
        page_->show();
        page_->frameShown();
        QTRY_VERIFY_WITH_TIMEOUT(projects()->count() > 1, kWaitMs);
    }

    void cleanup()
    {
        page_.reset();
        settings_.reset();
        fixture_.reset();
        sandbox_.reset();
    }

    void roadOfOneNumber()
    {
        const QStringList layout{"# 50",      "手机号 100", "归属地 100", "完整短信 300",
                                 "验证码 80", "状态 160",   "SID 0"};
        QCOMPARE(test::columnLayout(list()), layout);

        // The favourites of demo01 that receive codes, the latest first, under their count.
        QCOMPARE(projects()->itemText(0), QStringLiteral("您共收藏了（4)个项目"));
        QCOMPARE(projects()->count(), 5);
        QVERIFY(projects()->itemText(4).startsWith(QStringLiteral("[1001]淘金商城(")));
        QCOMPARE(projects()->findText(QStringLiteral("[2001]"), Qt::MatchStartsWith), -1);

        child<QCheckBox>(settings_.get(), "选择框_播放声音")->setChecked(true);
        QVERIFY(chooseProject("1001"));
        QVERIFY(obtain(2));
        QCOMPARE(rowCount(list()), 2);
        QCOMPARE(test::columnLayout(list()), layout);
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(cell(row, ReceiveColumn::Position), QString::number(row + 1));
            QCOMPARE(phone(row).size(), 11);
            QVERIFY(!cell(row, ReceiveColumn::Location).isEmpty());
            QCOMPARE(cell(row, ReceiveColumn::Status), waiting(1));
            QCOMPARE(cell(row, ReceiveColumn::ProjectId), QStringLiteral("1001"));
            QCOMPARE(stateOf(phone(row)), std::string("waiting"));
        }
        QVERIFY(phone(0) != phone(1));

        QVERIFY(deliver(0, "【测试】您的验证码是 246810，5分钟内有效"));
        QVERIFY(deliver(1, "验证码：97531，请勿泄露"));
        fixture_->clipboard.copied.clear();
        QVERIFY(poll());
        QTRY_COMPARE_WITH_TIMEOUT(cell(1, ReceiveColumn::Status), QStringLiteral("成功"), kWaitMs);
        QCOMPARE(cell(0, ReceiveColumn::Status), QStringLiteral("成功"));
        QCOMPARE(cell(0, ReceiveColumn::Code), QStringLiteral("246810"));
        QCOMPARE(cell(0, ReceiveColumn::Message), QStringLiteral("【测试】您的验证码是246810，5分钟内有效"));
        QCOMPARE(cell(1, ReceiveColumn::Code), QStringLiteral("97531"));
        // Each code went to the clipboard in list order, each with its sound (that each is copied
        // as its row turns 成功, not when the pass ends, ReceivePageScripted_qtest holds a
        // server's answer to see).
        QCOMPARE(fixture_->clipboard.copied, (QStringList{"246810", "97531"}));
        QCOMPARE(fixture_->clipboard.text(), QStringLiteral("97531"));
        QCOMPARE(fixture_->sound.played, 2);
        QCOMPARE(stateOf(phone(0)), std::string("received"));
    }

    void copyAndSoundFollowTheSettingsBoxes()
    {
        auto* copy = child<QCheckBox>(settings_.get(), "选择框_复制验证码");
        auto* sound = child<QCheckBox>(settings_.get(), "选择框_播放声音");
        copy->setChecked(false);
        sound->setChecked(true);
        QVERIFY(chooseProject("1005"));
        QVERIFY(obtain(2));
        fixture_->clipboard.setText(QStringLiteral("before"));
        QVERIFY(deliver(0, "[GameHub] Your verification code is 424242. It expires soon."));
        QVERIFY(poll());
        QCOMPARE(cell(0, ReceiveColumn::Code), QStringLiteral("424242"));
        QCOMPARE(fixture_->sound.played, 1);
        QCOMPARE(fixture_->clipboard.text(), QStringLiteral("before"));

        // A message without a code empties the clipboard when copying is on.
        copy->setChecked(true);
        sound->setChecked(false);
        QVERIFY(deliver(1, "Welcome to GameHub, enjoy."));
        QVERIFY(poll());
        QCOMPARE(cell(1, ReceiveColumn::Code), QStringLiteral("请更换识别方式"));
        QCOMPARE(fixture_->clipboard.text(), QString());
        QCOMPARE(fixture_->sound.played, 1);
    }

    void enterInTheCountBoxObtainsNumbers()
    {
        QVERIFY(chooseProject("1001"));
        auto* count = child<QLineEdit>(page_.get(), "编辑框4");
        count->setText(QStringLiteral("2"));
        QTest::keyClick(count, Qt::Key_Return);
        QVERIFY(fixture_->finish(child<QPushButton>(page_.get(), "按钮3")));
        QCOMPARE(rowCount(list()), 2);
    }

    void aCopiedCodeIsASecretAndLeavesTheClipboardAfterAMinuteWhenAsked()
    {
        auto* clear = child<QCheckBox>(settings_.get(), "选择框_清除验证码");
        QVERIFY(!clear->isChecked());
        QVERIFY(chooseProject("1001"));
        QVERIFY(obtain(2));
        QVERIFY(deliver(0, "验证码：583920，请勿泄露"));
        QVERIFY(poll());
        QCOMPARE(fixture_->clipboard.text(), QStringLiteral("583920"));
        // Clipboard managers read this hint and keep the code out of their history.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr);
        QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
        // Off (a new file): the code stays.
        fixture_->clock.advance(std::chrono::minutes(2));
        QVERIFY(QTest::qWaitFor([&] { return !page_->pollPassRunning(); }, kWaitMs));
        QCOMPARE(fixture_->clipboard.text(), QStringLiteral("583920"));

        clear->setChecked(true);
        QTest::mouseClick(child<QPushButton>(settings_.get(), "按钮23"), Qt::LeftButton);
        QVERIFY(fixture_->context.settings().ownFile().load().clearCopiedCode);
        QVERIFY(deliver(1, "验证码：97531，请勿泄露"));
        QVERIFY(poll()); // the code is copied 8 s into the minute
        QCOMPARE(fixture_->clipboard.text(), QStringLiteral("97531"));
        fixture_->clock.advance(std::chrono::seconds(59));
        QCOMPARE(fixture_->clipboard.text(), QStringLiteral("97531"));
        fixture_->clock.advance(std::chrono::seconds(1));
        QCOMPARE(fixture_->clipboard.text(), QString());

        // What the user copied over it in the meantime stays.
        QVERIFY(obtain(1));
        QVERIFY(deliver(0, "验证码：2468，请勿泄露"));
        QVERIFY(poll());
        QCOMPARE(fixture_->clipboard.text(), QStringLiteral("2468"));
        fixture_->clipboard.setText(QStringLiteral("the user's own text"));
        fixture_->clock.advance(std::chrono::minutes(1));
        QCOMPARE(fixture_->clipboard.text(), QStringLiteral("the user's own text"));
    }

    void numberCopiesAndCodeLengthsFollowTheSettingsBoxes()
    {
        // A new settings file checks both copy boxes: the obtained numbers are on the clipboard,
        // and a click copies its row's number.
        QVERIFY(chooseProject("1002"));
        QVERIFY(obtain(2));
        QCOMPARE(fixture_->clipboard.text(), phone(0) + "\r\n" + phone(1));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cellCentre(1, ReceiveColumn::Location));
        QCOMPARE(fixture_->clipboard.text(), phone(1));

        child<QCheckBox>(settings_.get(), "选择框_点击复制")->setChecked(false);
        child<QCheckBox>(settings_.get(), "选择框_复制手机号")->setChecked(false);
        fixture_->clipboard.copied.clear();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cellCentre(0, ReceiveColumn::Location));
        QVERIFY(obtain(1));
        QCOMPARE(fixture_->clipboard.copied, QStringList());

        // Codes of six digits only, in the extraction mode a new file starts with: a five-digit
        // code is none, a six-digit one is.
        setSetting("编辑框12", QStringLiteral("6"));
        setSetting("编辑框13", QStringLiteral("6"));
        QVERIFY(obtain(2));
        QVERIFY(deliver(0, "验证码12345，请勿泄露"));
        QVERIFY(deliver(1, "验证码654321，请勿泄露"));
        QVERIFY(poll());
        QTRY_COMPARE_WITH_TIMEOUT(cell(1, ReceiveColumn::Status), QStringLiteral("成功"), kWaitMs);
        QCOMPARE(cell(0, ReceiveColumn::Code), QStringLiteral("请更换识别方式"));
        QCOMPARE(cell(1, ReceiveColumn::Code), QStringLiteral("654321"));
    }

    void numberIsReleasedAfterTheTimeOut()
    {
        // 1 minute at 8 seconds: the 7th unsuccessful poll makes 8 x 8 > 60.
        setSetting("编辑框_短信超时", QStringLiteral("1"));
        QVERIFY(chooseProject("1001"));
        QVERIFY(obtain(1));
        const QString number = phone(0);
        for (int count = 1; count < 7; ++count) {
            QVERIFY(sandbox_->advanceClock(8));
            QVERIFY(poll());
            QCOMPARE(cell(0, ReceiveColumn::Status), waiting(count + 1));
            QCOMPARE(stateOf(number), std::string("waiting"));
        }
        QVERIFY(sandbox_->advanceClock(8));
        QVERIFY(poll());
        QTRY_COMPARE_WITH_TIMEOUT(cell(0, ReceiveColumn::Status), QStringLiteral("超时释放"), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(number), std::string("released"), kWaitMs);
    }

    void manualRuleReadsTheCode()
    {
        // This project's SMS carries an order number before the code, which the fixed pattern takes.
        child<QRadioButton>(rules_, "单选框_手动提取")->click();
        child<QLineEdit>(rules_, "编辑框_设置_项目ID")->setText(QStringLiteral("1006"));
        child<QLineEdit>(rules_, "编辑框_设置_完整短信")
            ->setText(QStringLiteral("您的订单8823已确认，验证码4567，请告知司机。【小鹿出行】"));
        auto* codes = child<QComboBox>(rules_, "组合框_选择验证码");
        QCOMPARE(codes->count(), 2);
        codes->setCurrentIndex(1);
        QCOMPARE(child<QLineEdit>(rules_, "编辑框_设置_验证码前")->text(),
                 QStringLiteral("您的订单8823已确认，验证码"));
        QCOMPARE(child<QLineEdit>(rules_, "编辑框_设置_验证码后")->text(), QStringLiteral("，"));
        QTest::mouseClick(child<QPushButton>(rules_, "按钮25"), Qt::LeftButton);
        QCOMPARE(rowCount(child<QTableView>(rules_, "超级列表框11")), 1);

        QVERIFY(chooseProject("1006"));
        QVERIFY(obtain(1));
        QVERIFY(sandbox_->advanceClock(sandbox_->smsDelaySeconds()));
        QVERIFY(poll());
        QTRY_COMPARE_WITH_TIMEOUT(cell(0, ReceiveColumn::Status), QStringLiteral("成功"), kWaitMs);
        const std::optional<SandboxHold> hold = holdOf(phone(0));
        QVERIFY(hold.has_value());
        QCOMPARE(cell(0, ReceiveColumn::Code), fromGbk(hold->code));
        QVERIFY(cell(0, ReceiveColumn::Code) != QStringLiteral("8823"));
    }

    void multiReceiveTakesTheNumberAgain()
    {
        auto* panel = child<QFrame>(page_.get(), "外形框1");
        QVERIFY(panel->isHidden());
        QTest::mouseClick(child<QPushButton>(page_.get(), "按钮4"), Qt::LeftButton);
        QVERIFY(panel->isVisible());
        child<QCheckBox>(page_.get(), "多次获取")->setChecked(true);

        QVERIFY(chooseProject("1001"));
        QVERIFY(obtain(1));
        const QString number = phone(0);
        QVERIFY(deliver(0, "验证码111111，请查收"));
        QVERIFY(poll());
        QTRY_COMPARE_WITH_TIMEOUT(rowCount(list()), 2, kWaitMs);
        QCOMPARE(cell(0, ReceiveColumn::Status), QStringLiteral("第1次已完成"));
        QCOMPARE(cell(0, ReceiveColumn::Code), QStringLiteral("111111"));
        QCOMPARE(phone(1), number);
        QCOMPARE(cell(1, ReceiveColumn::Status), waiting(1));

        QVERIFY(deliver(1, "验证码222222，请查收"));
        QVERIFY(poll());
        QTRY_COMPARE_WITH_TIMEOUT(rowCount(list()), 3, kWaitMs);
        QCOMPARE(cell(1, ReceiveColumn::Code), QStringLiteral("222222"));
        QCOMPARE(cell(1, ReceiveColumn::Status), QStringLiteral("第2次已完成"));
        QCOMPARE(phone(2), number);
    }

    void noPassStartsWhileAPassMessageBoxIsOpen()
    {
        QVERIFY(chooseProject("1001"));
        QVERIFY(obtain(2));
        QVERIFY(deliver(1, "验证码：3344，请勿泄露"));
        QVERIFY(poll());
        QTRY_COMPARE_WITH_TIMEOUT(cell(1, ReceiveColumn::Status), QStringLiteral("成功"), kWaitMs);
        QCOMPARE(cell(0, ReceiveColumn::Status), waiting(2));

        // The received row loses its number in the cell editor, so multi-receive cannot take it
        // again: every pass ends with a message box after polling row 0.
        const QPoint where = cellCentre(1, ReceiveColumn::Phone);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, where);
        auto* editor = child<QLineEdit>(page_.get(), "编辑框7");
        QTRY_VERIFY_WITH_TIMEOUT(editor->isVisible(), kWaitMs);
        editor->clear();
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(phone(1), QString(), kWaitMs);
        child<QCheckBox>(page_.get(), "多次获取")->setChecked(true);

        test::PageFixture& fixture = *fixture_;
        fixture.messages.keepBoxesOpen(true);
        const std::size_t shownBefore = fixture.messages.shown().size();
        fixture.clock.advance(kInterval);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.messages.openBoxes().size(), std::size_t{1}, kWaitMs);
        QCOMPARE(fixture.messages.openBoxes().front().text,
                 QStringLiteral("无法识别上次手机号,已停止多次获取短信任务"));
        QCOMPARE(fixture.messages.openBoxes().front().icon, MessageIcon::Information);
        QCOMPARE(cell(0, ReceiveColumn::Status), waiting(3));

        // While the box is up the pass is not over, and the timer's ticks start nothing.
        QTest::qWait(100);
        QVERIFY(page_->pollPassRunning());
        for (int tick = 0; tick < 5; ++tick) {
            fixture.clock.advance(kInterval);
        }
        QTest::qWait(500);
        QCOMPARE(fixture.messages.shown().size(), shownBefore + 1);
        QCOMPARE(fixture.messages.openBoxes().size(), std::size_t{1});
        QCOMPARE(cell(0, ReceiveColumn::Status), waiting(3));

        // Once it is answered the passes go on, and the box comes back while the row stays so.
        QVERIFY(fixture.messages.answerOpenBox());
        QTRY_VERIFY_WITH_TIMEOUT(!page_->pollPassRunning(), kWaitMs);
        fixture.clock.advance(kInterval);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.messages.openBoxes().size(), std::size_t{1}, kWaitMs);
        QCOMPARE(fixture.messages.shown().size(), shownBefore + 2);
        QCOMPARE(cell(0, ReceiveColumn::Status), waiting(4));
        QVERIFY(fixture.messages.answerOpenBox());
    }

    void releaseAllAsksFirst()
    {
        QVERIFY(chooseProject("1001"));
        QVERIFY(obtain(2));
        const QString first = phone(0);
        auto* button = child<QPushButton>(page_.get(), "按钮6");

        fixture_->messages.setNextAnswer(MessageAnswer::Cancel);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(fixture_->messages.last().text,
                 QStringLiteral("提示：确认释放【demo01】下所有锁定手机号？"));
        QVERIFY(fixture_->messages.last().buttons == MessageButtons::OkCancel);
        QCOMPARE(rowCount(list()), 2);
        QCOMPARE(stateOf(first), std::string("waiting"));

        fixture_->messages.setNextAnswer(MessageAnswer::Ok);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(fixture_->finish(button));
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->messages.last().text, QStringLiteral("操作成功"), kWaitMs);
        QCOMPARE(rowCount(list()), 0);
        QCOMPARE(stateOf(first), std::string("released"));

        // Nothing is left to release: the list stays as it is.
        QVERIFY(fixture_->finish(button));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(fixture_->finish(button));
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->messages.last().text, QStringLiteral("当前没有可以释放的手机号"),
                                  kWaitMs);
    }

    void numberMenuCopiesReleasesAndBlacklists()
    {
        QVERIFY(chooseProject("1002"));
        QVERIFY(obtain(3));
        const QString numbers[] = {phone(0), phone(1), phone(2)};

        // The right-click menu with its entries in order.
        const QPoint where = cellCentre(0, ReceiveColumn::Phone);
        QContextMenuEvent press(QContextMenuEvent::Mouse, where, list()->viewport()->mapToGlobal(where));
        QApplication::sendEvent(list()->viewport(), &press);
        auto* menu = child<QMenu>(page_.get(), "收码操作");
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), kWaitMs);
        QStringList entries;
        for (const QAction* action : menu->actions()) {
            entries << action->text();
        }
        // The six number operations, then (after a separator) the statistics window and the
        // correction of a received code.
        QCOMPARE(entries, (QStringList{"复制选中手机号", "复制所有手机号", "复制验证码", "复制手机号+验证码",
                                       "加入黑名单", "释放手机号", "", "收码统计", "纠正验证码…"}));
        menu->hide();

        // A left click copies the row's number without a word.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cellCentre(1, ReceiveColumn::Location));
        QCOMPARE(fixture_->clipboard.text(), numbers[1]);
        QVERIFY(fixture_->host.status.empty());

        menuEntry("复制所有手机号")->trigger();
        QCOMPARE(fixture_->clipboard.text(), numbers[0] + "\r\n" + numbers[1] + "\r\n" + numbers[2] + "\r\n");
        QCOMPARE(fixture_->host.status[PageHost::StatusPart::Notice],
                 QStringLiteral("复制成功，快捷键CTRL+V即可粘贴"));
        menuEntry("复制验证码")->trigger();
        QCOMPARE(fixture_->messages.last().text, QStringLiteral("你没有选中手机号或还没有获取到验证码呢"));

        list()->selectRow(0);
        menuEntry("释放手机号")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(rowCount(list()), 2, kWaitMs);
        QCOMPARE(phone(0), numbers[1]);
        QCOMPARE(stateOf(numbers[0]), std::string("released"));
        QTRY_VERIFY_WITH_TIMEOUT(menuEntry("释放手机号")->isEnabled(), kWaitMs);
        QCOMPARE(fixture_->host.status[PageHost::StatusPart::Notice], QStringLiteral("已释放 ") + numbers[0]);

        list()->selectRow(0);
        menuEntry("加入黑名单")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(rowCount(list()), 1, kWaitMs);
        QCOMPARE(stateOf(numbers[1]), std::string("blacklisted"));
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->host.status[PageHost::StatusPart::Notice],
                                  QStringLiteral("已加入黑名单 ") + numbers[1], kWaitMs);

        // A code that arrived protects its row from blacklist all.
        QVERIFY(deliver(0, "验证码：5566，请勿泄露"));
        QVERIFY(poll());
        QTRY_COMPARE_WITH_TIMEOUT(cell(0, ReceiveColumn::Status), QStringLiteral("成功"), kWaitMs);
        list()->selectRow(0);
        menuEntry("释放手机号")->trigger();
        QCOMPARE(fixture_->messages.last().text, QStringLiteral("已经获取成功的验证码，是无需释放的"));
        menuEntry("复制手机号+验证码")->trigger();
        QCOMPARE(fixture_->clipboard.text(), numbers[2] + "\r\n5566");
        auto* blacklistAll = child<QPushButton>(page_.get(), "按钮5");
        QTest::mouseClick(blacklistAll, Qt::LeftButton);
        QCOMPARE(fixture_->messages.last().text,
                 QStringLiteral("提示：确认要将以下列表获取的手机号全部加黑吗？"));
        QVERIFY(fixture_->finish(blacklistAll));
        QCOMPARE(cell(0, ReceiveColumn::Status), QStringLiteral("成功"));
        QCOMPARE(stateOf(numbers[2]), std::string("received"));
    }

    void blacklistAllMarksTheRows()
    {
        QVERIFY(chooseProject("1001"));
        QVERIFY(obtain(2));
        auto* button = child<QPushButton>(page_.get(), "按钮5");
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(fixture_->finish(button));
        QTRY_COMPARE_WITH_TIMEOUT(cell(1, ReceiveColumn::Status), QStringLiteral("已加黑"), kWaitMs);
        QCOMPARE(cell(0, ReceiveColumn::Status), QStringLiteral("已加黑"));
        QCOMPARE(stateOf(phone(0)), std::string("blacklisted"));
        QCOMPARE(stateOf(phone(1)), std::string("blacklisted"));
    }

    void cellEditorWritesIntoTheList()
    {
        QVERIFY(chooseProject("1001"));
        QVERIFY(obtain(1));
        const QPoint where = cellCentre(0, ReceiveColumn::Phone);
        // A double click is a click followed by the double-click event.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, where);
        auto* editor = child<QLineEdit>(page_.get(), "编辑框7");
        QTRY_VERIFY_WITH_TIMEOUT(editor->isVisible(), kWaitMs);
        QVERIFY(editor->geometry().contains(where));
        QCOMPARE(editor->text(), phone(0));

        editor->setText(QStringLiteral("13900000000"));
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(editor->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(phone(0), QStringLiteral("13900000000"), kWaitMs);
        // The edited number is what a later copy uses.
        list()->selectRow(0);
        menuEntry("复制选中手机号")->trigger();
        QCOMPARE(fixture_->clipboard.text(), QStringLiteral("13900000000"));
    }

    void particularNumberIsTakenAgain()
    {
        auto* number = child<QLineEdit>(page_.get(), "编辑框1");
        auto* button = child<QPushButton>(page_.get(), "按钮18");
        number->setText(QStringLiteral("1380013"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(fixture_->messages.last().text, QStringLiteral("请填写正确的手机号"));
        QVERIFY(fixture_->messages.last().icon == MessageIcon::Information);

        QVERIFY(chooseProject("1001"));
        QVERIFY(obtain(1));
        const QString taken = phone(0);
        fixture_->messages.setNextAnswer(MessageAnswer::Ok);
        QTest::mouseClick(child<QPushButton>(page_.get(), "按钮6"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(rowCount(list()), 0, kWaitMs);

        number->setText(taken);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->messages.last().text, QStringLiteral("获取成功"), kWaitMs);
        QCOMPARE(rowCount(list()), 1);
        QCOMPARE(phone(0), taken);
        QCOMPARE(cell(0, ReceiveColumn::Position), QStringLiteral("1#") + fromGbk(holdOf(taken)->id));
        QCOMPARE(cell(0, ReceiveColumn::Status), waiting(1));
        // It is polled every 5 seconds.
        QVERIFY(sandbox_->deliver(toGbk(taken), utf8ToGbk("验证码：8080，请勿泄露")));
        fixture_->clock.advance(std::chrono::milliseconds(5000));
        QTRY_COMPARE_WITH_TIMEOUT(cell(0, ReceiveColumn::Code), QStringLiteral("8080"), kWaitMs);
    }

    void regionChoicesFilterTheNumbers()
    {
        auto* mode = child<QComboBox>(page_.get(), "组合框区域1");
        auto* level = child<QComboBox>(page_.get(), "组合框筛选1");
        auto* regions = child<QComboBox>(page_.get(), "省市1");
        auto* search = child<QLineEdit>(page_.get(), "搜索地址1");
        auto* searchButton = child<QPushButton>(page_.get(), "搜索地址按钮1");
        QCOMPARE(child<QComboBox>(page_.get(), "组合框2")->currentText(), QStringLiteral("不限运营商"));
        QCOMPARE(mode->currentText(), QStringLiteral("不限地区"));
        QVERIFY(level->isHidden());
        QVERIFY(regions->isHidden());
        QCOMPARE(regions->count(), 0);

        QTest::keyClick(mode, Qt::Key_Down);
        QCOMPARE(mode->currentText(), QStringLiteral("包含地区"));
        QVERIFY(level->isVisible() && regions->isVisible() && search->isVisible() &&
                searchButton->isVisible());
        QCOMPARE(regions->count(), 35);
        QCOMPARE(regions->currentText(), QStringLiteral("<选择区域>"));

        QTest::keyClick(level, Qt::Key_Down);
        QCOMPARE(regions->count(), 463);
        search->setText(QStringLiteral("火星"));
        QTest::mouseClick(searchButton, Qt::LeftButton);
        QCOMPARE(fixture_->messages.last().text, QStringLiteral("没有找到：火星，的市区~！"));

        QTest::keyClick(level, Qt::Key_Up);
        search->setText(QStringLiteral("广东"));
        QTest::mouseClick(searchButton, Qt::LeftButton);
        QCOMPARE(regions->currentText(), QStringLiteral("广东"));

        QVERIFY(chooseProject("1001"));
        QVERIFY(obtain(2));
        QCOMPARE(rowCount(list()), 2);
        for (int row = 0; row < 2; ++row) {
            QVERIFY2(cell(row, ReceiveColumn::Location).startsWith(QStringLiteral("广东")),
                     qPrintable(cell(row, ReceiveColumn::Location)));
        }
    }

    void refusalsAreShown()
    {
        QTest::mouseClick(child<QPushButton>(page_.get(), "按钮3"), Qt::LeftButton);
        QVERIFY(fixture_->finish(child<QPushButton>(page_.get(), "按钮3")));
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->messages.last().text,
                                  QStringLiteral("请你先选择需要操作的项目！"), kWaitMs);
        QVERIFY(chooseProject("1001"));
        QVERIFY(obtain(11));
        QTRY_COMPARE_WITH_TIMEOUT(fixture_->messages.last().text, QStringLiteral("一次只能获取10个手机号"),
                                  kWaitMs);
        QCOMPARE(rowCount(list()), 0);
    }
};

QTEST_MAIN(ReceivePageTest)
#include "ReceivePage_qtest.moc"
