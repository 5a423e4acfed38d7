// "纠正验证码…" from the receive list against a scripted platform: the window over the SMS, a double
// click selecting the code, the preview of the rule over the project's journaled messages, and
// saving: the rule in the settings file and the settings page's rule list, the row's code and the
// clipboard. Then the window alone: any selection of letters and digits, and a code at the end.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "gui/GbkText.h"
#include "receive/NumberJournal.h"
#include "receive/ReceiveStatus.h"
#include "receive/ui/CodeCorrectionWindow.h"
#include "receive/ui/ReceivePage.h"
#include "settings/ui/RuleEditor.h"
#include "support/JournalClock.h"
#include "support/ScriptedPlatform.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ListView.h"

#include <filesystem>
#include <memory>

using namespace orvane;
using orvane::test::child;
using orvane::test::kWaitMs;
using orvane::test::rowCount;

namespace {

constexpr std::chrono::milliseconds kInterval{8000}; // a new settings file's polling interval
const QString kSms = QStringLiteral("【淘金商城】您于2024-03-15申请登录，验证码为583920，10分钟内有效。");

// Double-clicks the text box on its character at index.
void doubleClickAt(QPlainTextEdit* box, int index)
{
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(index);
    const QPoint point = box->cursorRect(cursor).center() + QPoint(2, 0);
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, point);
}

void select(QPlainTextEdit* box, int first, int last)
{
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(first);
    cursor.setPosition(last, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}

} // namespace

class CodeCorrectionTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::ScriptedPlatform> platform_;
    std::unique_ptr<test::PageFixture> fixture_;
    std::unique_ptr<ReceivePage> page_;
    std::unique_ptr<RuleEditor> rules_;

    QTableView* list() const { return child<QTableView>(page_.get(), "超级列表框1"); }
    QString cell(int row, ReceiveColumn column) const
    {
        return test::cellText(list(), row, static_cast<int>(column));
    }
    std::string journalFolder() const
    {
        return std::filesystem::path(fixture_->store.path()).parent_path().string();
    }

    void journalMessage(const char* project, const char* phone, const QString& sms) const
    {
        NumberJournal journal(journalFolder(), support::fixedJournalSeconds);
        const std::optional<std::int64_t> id = journal.add(project, "", phone, 1'760'000'000);
        QVERIFY(id);
        QVERIFY(journal.setReceived(*id, "2024", 1'760'000'030, toGbk(sms)));
    }

    // One number obtained and its SMS received: the automatic pattern takes the date.
    void receiveOneCode()
    {
        child<QComboBox>(page_.get(), "收码_项目")->setCurrentIndex(1);
        child<QLineEdit>(page_.get(), "编辑框4")->setText(QStringLiteral("1"));
        auto* obtain = child<QPushButton>(page_.get(), "按钮3");
        QTest::mouseClick(obtain, Qt::LeftButton);
        QVERIFY(fixture_->finish(obtain));
        fixture_->clock.advance(kInterval);
        QTRY_COMPARE_WITH_TIMEOUT(cell(0, ReceiveColumn::Status), QStringLiteral("成功"), kWaitMs);
        QCOMPARE(cell(0, ReceiveColumn::Code), QStringLiteral("2024"));
    }

    CodeCorrectionWindow* openFromTheMenu() const
    {
        list()->selectRow(0);
        auto* menu = child<QMenu>(page_.get(), "收码操作");
        auto* entry = child<QAction>(page_.get(), "纠正验证码");
        if (menu == nullptr || entry == nullptr) {
            return nullptr;
        }
        emit menu->aboutToShow();
        if (!entry->isEnabled()) {
            return nullptr;
        }
        entry->trigger();
        return test::topLevel<CodeCorrectionWindow>();
    }

private slots:
    void init()
    {
        platform_ =
            std::make_unique<test::ScriptedPlatform>([](const test::PlatformCall& call) -> std::string {
                if (call.family == "sealed") {
                    return "[1001]淘金商城(0.5)|收验证码";
                }
                if (call.name == "getPhone") {
                    return "1|13900000001|广东 深圳|1";
                }
                if (call.name == "getMessage") {
                    return "1|" + kSms.toStdString();
                }
                return "1|操作成功";
            });
        fixture_ = std::make_unique<test::PageFixture>(platform_->endpoints());
        // Messages of the project from before, one of them sent on the same day.
        journalMessage("1001", "13900000011",
                       QStringLiteral("【淘金商城】您于2024-03-15申请登录，验证码为771204，10分钟内有效。"));
        journalMessage("1001", "13900000012",
                       QStringLiteral("【淘金商城】您于2024-04-02申请登录，验证码为330716，10分钟内有效。"));
        journalMessage("1002", "13900000013", kSms);
        page_ = std::make_unique<ReceivePage>(fixture_->context, fixture_->host);
        page_->resize(1000, 600);
        page_->show();
        page_->frameShown();
        QTRY_COMPARE_WITH_TIMEOUT(child<QComboBox>(page_.get(), "收码_项目")->count(), 2, kWaitMs);
        // The settings page's rule list, wired as the main window wires it.
        rules_ = std::make_unique<RuleEditor>(fixture_->context);
        connect(page_.get(), &ReceivePage::rulesChanged, rules_.get(), &RuleEditor::reloadRules);
        // The user chose the automatic pattern.
        child<QRadioButton>(rules_.get(), "单选框_自动提取")->click();
        QCOMPARE(fixture_->context.settings().extractionMode(), ExtractionMode::Automatic);
    }

    void cleanup()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<CodeCorrectionWindow*>(window) != nullptr) {
                delete window;
            }
        }
        rules_.reset();
        page_.reset();
        fixture_.reset();
        platform_.reset();
    }

    void aWrongCodeIsCorrectedInOneGestureAndTheRuleSaved()
    {
        receiveOneCode();
        // An earlier rule of the project, which saving replaces after a question.
        fixture_->store.addRule("1001", "old", "rule");
        fixture_->context.settings().reloadRules();
        rules_->reloadRules();

        CodeCorrectionWindow* window = openFromTheMenu();
        QVERIFY(window != nullptr);
        QCOMPARE(window->parentWidget(), page_->window());
        auto* text = child<QPlainTextEdit>(window, "编辑框_纠正短信");
        QCOMPARE(text->toPlainText(), kSms);
        // The automatic mode reads no rules: the window says where the rule works.
        QVERIFY(child<QLabel>(window, "标签_纠正模式")->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(window->previewReady(), kWaitMs);
        auto* save = child<QPushButton>(window, "按钮_纠正保存");
        QVERIFY(!save->isEnabled());

        // A double click on a digit of the code selects the whole run, not the text around it.
        doubleClickAt(text, kSms.indexOf(QStringLiteral("583920")) + 2);
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("583920"));
        QCOMPARE(window->chosenCode(), std::string("583920"));
        QCOMPARE(child<QLabel>(window, "标签_纠正验证码")->text(), QStringLiteral("验证码：583920"));

        // The project's three messages: today the date; with the rule, the two of that day are cut
        // and 智能提取 finds the third.
        auto* preview = child<QTableView>(window, "列表_纠正预览");
        QCOMPARE(rowCount(preview), 3);
        QCOMPARE(test::cellText(preview, 0, 1), QStringLiteral("2024"));
        QCOMPARE(test::cellText(preview, 0, 2), QStringLiteral("771204"));
        QCOMPARE(test::cellText(preview, 1, 2), QStringLiteral("330716"));
        QCOMPARE(test::cellText(preview, 2, 0), kSms);
        QCOMPARE(test::cellText(preview, 2, 2), QStringLiteral("583920"));
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(test::cellText(preview, row, 3), QStringLiteral("改变"));
        }
        QCOMPARE(child<QLabel>(window, "标签_纠正统计")->text(), QStringLiteral("3 条短信中 3 条结果改变"));

        // Cancelling the question saves nothing and keeps the window.
        fixture_->messages.setNextAnswer(MessageAnswer::Cancel);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(fixture_->messages.last().text,
                 QStringLiteral("项目1001已有提取规则，保存将替换原来的规则，是否继续？"));
        QCOMPARE(fixture_->store.listRules().front().front, std::string("old"));
        QVERIFY(window->isVisible());
        QCOMPARE(cell(0, ReceiveColumn::Code), QStringLiteral("2024"));

        fixture_->messages.setNextAnswer(MessageAnswer::Ok);
        QPointer<CodeCorrectionWindow> closing = window;
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(closing == nullptr || !closing->isVisible(), kWaitMs);

        // The rule replaces the old one, in the file and in the settings page's list.
        const std::vector<CodeRule> stored = fixture_->store.listRules();
        QCOMPARE(stored.size(), std::size_t(1));
        QCOMPARE(stored[0].sid, std::string("1001"));
        QCOMPARE(fromGbk(stored[0].front), QStringLiteral("【淘金商城】您于2024-03-15申请登录，验证码为"));
        QCOMPARE(fromGbk(stored[0].after), QStringLiteral("，"));
        QCOMPARE(fixture_->context.settings().rules(), stored);
        auto* ruleList = child<QTableView>(rules_.get(), "超级列表框11");
        QCOMPARE(rowCount(ruleList), 1);
        QCOMPARE(test::cellText(ruleList, 0, 1), QStringLiteral("1001"));
        QCOMPARE(test::cellText(ruleList, 0, 2),
                 QStringLiteral("【淘金商城】您于2024-03-15申请登录，验证码为"));

        // The row shows the code at once, and it is on the clipboard.
        QTRY_COMPARE_WITH_TIMEOUT(cell(0, ReceiveColumn::Code), QStringLiteral("583920"), kWaitMs);
        QCOMPARE(fixture_->clipboard.copied.last(), QStringLiteral("583920"));
        QCOMPARE(fixture_->host.status[PageHost::StatusPart::Notice],
                 QStringLiteral("复制成功，快捷键CTRL+V即可粘贴"));
    }

    void aRowWithoutAMessageOffersNoCorrection()
    {
        child<QComboBox>(page_.get(), "收码_项目")->setCurrentIndex(1);
        child<QLineEdit>(page_.get(), "编辑框4")->setText(QStringLiteral("1"));
        auto* obtain = child<QPushButton>(page_.get(), "按钮3");
        QTest::mouseClick(obtain, Qt::LeftButton);
        QVERIFY(fixture_->finish(obtain));
        QCOMPARE(rowCount(list()), 1);
        QVERIFY(openFromTheMenu() == nullptr);
    }

    void anySelectionOfLettersAndDigitsIsACode()
    {
        const QString sms = QStringLiteral("【淘金商城】验证码是 4829 13，请勿泄露");
        CodeCorrectionWindow window(fixture_->context, journalFolder(), "1001", toGbk(sms));
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.previewReady(), kWaitMs);
        auto* text = child<QPlainTextEdit>(&window, "编辑框_纠正短信");
        auto* save = child<QPushButton>(&window, "按钮_纠正保存");

        const int code = sms.indexOf(QStringLiteral("4829"));
        select(text, code, code + 7);
        QCOMPARE(window.chosenCode(), std::string("482913"));
        QVERIFY(save->isEnabled());
        // The journal holds no message of this SMS: it is tried as well.
        auto* preview = child<QTableView>(&window, "列表_纠正预览");
        QCOMPARE(test::cellText(preview, rowCount(preview) - 1, 0), sms);
        QCOMPARE(test::cellText(preview, rowCount(preview) - 1, 2), QStringLiteral("482913"));

        // A selection that takes in a Chinese character is no code.
        select(text, code - 2, code + 4);
        QCOMPARE(window.chosenCode(), std::string());
        QVERIFY(!save->isEnabled());

        // A double click on a letter takes the letters and digits around it.
        text->setPlainText(QStringLiteral("您的兑换码为ab12CD，请查收"));
        doubleClickAt(text, 7);
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("ab12CD"));
    }

    void aCodeAtTheEndCorrectsOnlyTheRow()
    {
        const QString sms = QStringLiteral("【中国移动】您本月已消费58.60元。验证码：5530");
        CodeCorrectionWindow window(fixture_->context, journalFolder(), "1001", toGbk(sms));
        QString corrected;
        connect(&window, &CodeCorrectionWindow::codeCorrected, this,
                [&](const QString& code) { corrected = code; });
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.previewReady(), kWaitMs);
        auto* text = child<QPlainTextEdit>(&window, "编辑框_纠正短信");
        doubleClickAt(text, sms.size() - 2);
        QCOMPARE(window.chosenCode(), std::string("5530"));
        QCOMPARE(child<QLabel>(&window, "标签_纠正统计")->text(),
                 QStringLiteral("验证码前后没有可用作规则的文字，保存只纠正本条验证码"));
        QTest::mouseClick(child<QPushButton>(&window, "按钮_纠正保存"), Qt::LeftButton);
        QCOMPARE(corrected, QStringLiteral("5530"));
        QVERIFY(fixture_->store.listRules().empty());
        QVERIFY(fixture_->messages.shown().empty());
    }
};

QTEST_MAIN(CodeCorrectionTest)
#include "CodeCorrection_qtest.moc"
