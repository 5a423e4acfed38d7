// The rule editor of the settings tab: markers derived from a pasted SMS and the code picked in it,
// the refusals of the add button, the rule list, and the three extraction modes.
#include "settings/ui/RuleEditor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "support/TempFolder.h"
#include "support/gui/ClientFixture.h"
#include "support/gui/ListView.h"

#include <cstdio>
#include <memory>

using namespace orvane;
using orvane::test::child;
using orvane::test::rowCount;

class RuleEditorTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::PageFixture> fixture_;
    std::unique_ptr<RuleEditor> editor_;

    QLineEdit* box(const char* name) const { return child<QLineEdit>(editor_.get(), name); }
    QComboBox* codes() const { return child<QComboBox>(editor_.get(), "组合框_选择验证码"); }
    QTableView* rules() const { return child<QTableView>(editor_.get(), "超级列表框11"); }
    QString rule(int row, int column) const { return test::cellText(rules(), row, column); }
    QString before() const { return box("编辑框_设置_验证码前")->text(); }
    QString after() const { return box("编辑框_设置_验证码后")->text(); }
    void add() const { QTest::mouseClick(child<QPushButton>(editor_.get(), "按钮25"), Qt::LeftButton); }
    QString lastMessage() const { return fixture_->messages.last().text; }

    void open()
    {
        fixture_->context.settings().load();
        editor_ = std::make_unique<RuleEditor>(fixture_->context);
        editor_->show();
    }

    // setText emits textChanged just as typing does, so the editor reacts as it would to a user.
    void enterRule(const QString& project, const QString& sms) const
    {
        box("编辑框_设置_项目ID")->setText(project);
        box("编辑框_设置_完整短信")->setText(sms);
    }

private slots:
    void init()
    {
        fixture_ = std::make_unique<test::PageFixture>(ApiEndpoints{});
        open();
        // Selects manual mode through the button, since the boxes are disabled in the other modes.
        // The click also stores the mode, which the mode tests build on.
        child<QRadioButton>(editor_.get(), "单选框_手动提取")->click();
    }

    void cleanup()
    {
        // The editor was built on the context of the fixture and so has to go first.
        editor_.reset();
        fixture_.reset();
    }

    void pastedSmsOffersItsCodes()
    {
        enterRule(QStringLiteral("1001"), QStringLiteral("【某站】验证码123456，有效期5分钟"));
        QCOMPARE(codes()->count(), 1);
        QCOMPARE(codes()->currentText(), QStringLiteral("123456"));
        QCOMPARE(before(), QStringLiteral("【某站】验证码"));
        QCOMPARE(after(), QStringLiteral("，"));

        // Two codes: the first is taken, picking the second derives its markers.
        box("编辑框_设置_完整短信")->setText(QStringLiteral("订单 8823 已确认，验证码4567，请告知司机"));
        // Both digit runs are offered, the order number as well as the real code. The markers
        // belong to the first, 8823.
        QCOMPARE(codes()->count(), 2);
        QCOMPARE(before(), QStringLiteral("订单"));
        QCOMPARE(after(), QStringLiteral("已"));
        codes()->setCurrentIndex(1);
        // The front marker is all the text before the chosen code with the blanks removed: "订单
        // 8823 已确认" becomes "订单8823已确认". The after marker is the single character that follows the
        // code.
        QCOMPARE(before(), QStringLiteral("订单8823已确认，验证码"));
        QCOMPARE(after(), QStringLiteral("，"));
    }

    void addingIsRefusedUntilTheRuleIsComplete()
    {
        add();
        QCOMPARE(lastMessage(), QStringLiteral("请输入项目ID"));
        QVERIFY(fixture_->messages.last().icon == MessageIcon::Information);

        // A code typed that is not offered gives no markers.
        enterRule(QStringLiteral("1001"), QStringLiteral("验证码123456，请查收"));
        // The SMS is unchanged and 123456 is still the code offered for it, so the typed text
        // matches nothing and both markers become "#".
        codes()->setEditText(QStringLiteral("999999"));
        QCOMPARE(before(), QStringLiteral("#"));
        QCOMPARE(after(), QStringLiteral("#"));
        add();
        QCOMPARE(lastMessage(), QStringLiteral("请按要求完成配置"));

        // A code at the very end leaves the after marker empty.
        box("编辑框_设置_完整短信")->setText(QStringLiteral("您的验证码是123456"));
        QCOMPARE(after(), QString());
        add();
        // The project ID is still filled in from above. An empty marker gets the message for an
        // empty box, unlike the "#" before it, which counts as unfinished.
        QCOMPARE(lastMessage(), QStringLiteral("请输入验证码后，或者进行自动匹配！"));
        QCOMPARE(rowCount(rules()), 0);
    }

    void rulesAreAddedOncePerProjectAndDeleted()
    {
        const QStringList layout{"编号 50", "项目ID 100", "验证码前关键词 183", "验证码后关键词 183"};
        QCOMPARE(test::columnLayout(rules()), layout);
        enterRule(QStringLiteral("1001"), QStringLiteral("验证码123456，请查收"));
        add();
        QCOMPARE(rowCount(rules()), 1);
        // The layout is compared a second time because filling the list must not change its
        // headings or column widths.
        QCOMPARE(test::columnLayout(rules()), layout);
        QCOMPARE(rule(0, 1), QStringLiteral("1001"));
        QCOMPARE(rule(0, 2), QStringLiteral("验证码"));
        QCOMPARE(rule(0, 3), QStringLiteral("，"));
        // The first rule of a new file gets the number 4.
        QCOMPARE(rule(0, 0), QStringLiteral("4"));
        QCOMPARE(editor_->rules().size(), std::size_t(1));
        QCOMPARE(editor_->rules().front().sid, std::string("1001"));

        // The boxes still hold the rule just added, so a second click submits the same project
        // again.
        add();
        QCOMPARE(lastMessage(), QStringLiteral("项目存在，请更换项目或者删除后再添加！"));
        QCOMPARE(rowCount(rules()), 1);

        // "完成" adds like the button.
        enterRule(QStringLiteral("1002"), QStringLiteral("code 7788 ok"));
        // The signal is emitted directly, which stands for a click on the link without having to
        // find its position in the label.
        emit child<QLabel>(editor_.get(), "链接_完成")->linkActivated(QStringLiteral("step"));
        QCOMPARE(rowCount(rules()), 2);

        auto* remove = child<QPushButton>(editor_.get(), "按钮26");
        // Clearing the selection first makes sure that the delete button is clicked with no row
        // chosen, which must remove nothing.
        rules()->clearSelection();
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(rowCount(rules()), 2);
        rules()->selectRow(0);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(rowCount(rules()), 1);
        QCOMPARE(rule(0, 1), QStringLiteral("1002"));
        // The rule must be gone from the store too, and not just from the list on screen.
        QCOMPARE(fixture_->store.listRules().size(), std::size_t(1));
    }

    void stepLinksSelectTheirBox()
    {
        enterRule(QStringLiteral("1001"), QStringLiteral("验证码123456，请查收"));
        emit child<QLabel>(editor_.get(), "链接_输入项目ID")->linkActivated(QStringLiteral("step"));
        QCOMPARE(box("编辑框_设置_项目ID")->selectedText(), QStringLiteral("1001"));
        emit child<QLabel>(editor_.get(), "链接_粘贴完整的短信")->linkActivated(QStringLiteral("step"));
        QCOMPARE(box("编辑框_设置_完整短信")->selectedText(), QStringLiteral("验证码123456，请查收"));
        // Following a link moves the selection: the box chosen before must no longer have any text
        // selected.
        QVERIFY(!box("编辑框_设置_项目ID")->hasSelectedText());
        emit child<QLabel>(editor_.get(), "链接_选择正确验证码")->linkActivated(QStringLiteral("step"));
        QCOMPARE(codes()->lineEdit()->selectedText(), QStringLiteral("123456"));
        QVERIFY(!box("编辑框_设置_完整短信")->hasSelectedText());
    }

    void modesAreStoredAndGreyTheEditor()
    {
        auto* automatic = child<QRadioButton>(editor_.get(), "单选框_自动提取");
        // Manual mode is already stored by the click in init, and code_setup holds it as 2;
        // automatic is stored as 1 below.
        QVERIFY(fixture_->store.loadSettings()->extractionMode == ExtractionMode::Manual);
        QCOMPARE(fixture_->store.query("select code_setup from user_info"), (std::vector<Row>{{"2"}}));
        QVERIFY(box("编辑框_设置_项目ID")->isEnabled());
        QVERIFY(editor_->mode() == ExtractionMode::Manual);

        automatic->click();
        QVERIFY(fixture_->store.loadSettings()->extractionMode == ExtractionMode::Automatic);
        QCOMPARE(fixture_->store.query("select code_setup from user_info"), (std::vector<Row>{{"1"}}));
        QVERIFY(editor_->mode() == ExtractionMode::Automatic);
        // The list type is spelled out because the entries are pointers to different widget
        // classes, from which no common type could be deduced. The rule list is disabled together
        // with the boxes.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 box("编辑框_设置_项目ID"), box("编辑框_设置_完整短信"), box("编辑框_设置_验证码前"),
                 box("编辑框_设置_验证码后"), codes(), rules()}) {
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        }

        // The next start shows the stored mode; a row of rules stored meanwhile is listed.
        fixture_->store.addRule("1003", "before", "after");
        open();
        QVERIFY(child<QRadioButton>(editor_.get(), "单选框_自动提取")->isChecked());
        QVERIFY(!box("编辑框_设置_完整短信")->isEnabled());
        QCOMPARE(rowCount(rules()), 1);
    }

    void smartModeLivesInTheOwnFileAndLeavesCodeSetup()
    {
        auto* smart = child<QRadioButton>(editor_.get(), "单选框_智能提取");
        smart->click();
        QVERIFY(editor_->mode() == ExtractionMode::Smart);
        QVERIFY(fixture_->context.settings().extractionMode() == ExtractionMode::Smart);
        // 智能提取 tries the project's rule first: the rules stay editable.
        QVERIFY(box("编辑框_设置_完整短信")->isEnabled());
        QVERIFY(rules()->isEnabled());
        QCOMPARE(fixture_->store.query("select code_setup from user_info"), (std::vector<Row>{{"2"}}));
        QVERIFY(fixture_->context.settings().ownFile().load().smartExtraction);

        // The next start shows 智能提取, whatever code_setup says.
        open();
        QVERIFY(child<QRadioButton>(editor_.get(), "单选框_智能提取")->isChecked());
        QVERIFY(fixture_->context.settings().extractionMode() == ExtractionMode::Smart);

        // Choosing another mode takes 智能提取 back out of the own file.
        child<QRadioButton>(editor_.get(), "单选框_自动提取")->click();
        QVERIFY(!fixture_->context.settings().ownFile().load().smartExtraction);
        QCOMPARE(fixture_->store.query("select code_setup from user_info"), (std::vector<Row>{{"1"}}));
        open();
        QVERIFY(editor_->mode() == ExtractionMode::Automatic);
    }

    void aNewUserStartsInSmartModeAndAChosenModeStays_data()
    {
        QTest::addColumn<QString>("prefs"); // the own file's text; "-" for no file
        QTest::addColumn<QString>("codeSetup");
        QTest::addColumn<int>("shown");
        const auto smart = static_cast<int>(ExtractionMode::Smart);
        QTest::newRow("new user") << "-"
                                  << "1" << smart;
        QTest::newRow("manual chosen before the own file existed")
            << "-"
            << "2" << static_cast<int>(ExtractionMode::Manual);
        QTest::newRow("automatic chosen") << "smart_extraction=0\nnotify_codes=1\n"
                                          << "1" << static_cast<int>(ExtractionMode::Automatic);
        QTest::newRow("manual chosen") << "smart_extraction=0\n"
                                       << "2" << static_cast<int>(ExtractionMode::Manual);
        QTest::newRow("smart chosen") << "smart_extraction=1\n"
                                      << "2" << smart;
        QTest::newRow("only another option saved") << "notify_codes=0\n"
                                                   << "1" << static_cast<int>(ExtractionMode::Automatic);
    }

    void aNewUserStartsInSmartModeAndAChosenModeStays()
    {
        QFETCH(QString, prefs);
        QFETCH(QString, codeSetup);
        QFETCH(int, shown);
        editor_.reset();
        fixture_ = std::make_unique<test::PageFixture>(ApiEndpoints{});
        const std::string path = fixture_->context.settings().ownFile().path();
        std::remove(path.c_str());
        if (prefs != QStringLiteral("-")) {
            test::writeBytes(path, prefs.toStdString());
        }
        fixture_->store.execute("update user_info set code_setup = ?", {codeSetup.toStdString()});

        open();
        QCOMPARE(static_cast<int>(editor_->mode()), shown);
        QCOMPARE(static_cast<int>(fixture_->context.settings().extractionMode()), shown);
        // Starting changes neither file.
        QCOMPARE(fixture_->store.query("select code_setup from user_info"),
                 (std::vector<Row>{{codeSetup.toStdString()}}));
        QCOMPARE(fixture_->context.settings().ownFile().exists(), prefs != QStringLiteral("-"));
    }

    void thePollingFollowsTheModeBeforeTheSettingsPageIsBuilt()
    {
        editor_.reset();
        fixture_ = std::make_unique<test::PageFixture>(ApiEndpoints{});
        std::remove(fixture_->context.settings().ownFile().path().c_str());
        fixture_->context.settings().load();
        // No editor exists: the polling reads the mode from the preferences alone.
        QVERIFY(fixture_->context.settings().extractionMode() == ExtractionMode::Smart);
    }

    void theSettingsPageSaysThatSmartModeTriesTheRulesFirst()
    {
        auto* note = child<QLabel>(editor_.get(), "标签_智能提取说明");
        QVERIFY(note->text().contains(QStringLiteral("规则")));
        QVERIFY(note->isVisible());
    }
};

QTEST_MAIN(RuleEditorTest)
#include "RuleEditor_qtest.moc"
