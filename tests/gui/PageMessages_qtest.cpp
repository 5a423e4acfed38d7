// The boxes of a page: which widget each is shown over, its caption, icon and buttons, and what
// runs when it is answered.
#include "gui/PageMessages.h"

#include <QObject>
#include <QTest>
#include <QWidget>

#include "gui/MessageService.h"

#include <memory>
#include <vector>

using namespace orvane;

Q_DECLARE_METATYPE(orvane::MessageIcon)
Q_DECLARE_METATYPE(orvane::MessageButtons)

namespace {

using ShowBox = std::function<void(const PageMessages&)>;

} // namespace

Q_DECLARE_METATYPE(ShowBox)

class PageMessagesTest : public QObject {
    Q_OBJECT

private slots:
    void eachFormShowsItsIconButtonsAndCaption_data()
    {
        QTest::addColumn<ShowBox>("showBox");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<MessageButtons>("buttons");

        const QString client = QStringLiteral("Orvane用户端");
        QTest::newRow("say") << ShowBox([](const PageMessages& m) { m.say(QStringLiteral("复制成功")); })
                             << QStringLiteral("复制成功") << client << MessageIcon::None
                             << MessageButtons::Ok;
        QTest::newRow("inform, captioned") << ShowBox([](const PageMessages& m) {
            m.titled(QStringLiteral("提示")).inform(QStringLiteral("收支明细导出失败！"));
        }) << QStringLiteral("收支明细导出失败！")
                                           << QStringLiteral("提示") << MessageIcon::Information
                                           << MessageButtons::Ok;
        // A core message is GBK text with its own icon.
        QTest::newRow("show") << ShowBox([](const PageMessages& m) {
            m.show(UserMessage{"\xCC\xE1\xCF\xD6\xB3\xC9\xB9\xA6", MessageIcon::Warning});
        }) << QStringLiteral("提现成功")
                              << client << MessageIcon::Warning << MessageButtons::Ok;
        QTest::newRow("confirm, captioned") << ShowBox([](const PageMessages& m) {
            m.titled(QStringLiteral("警告")).confirm(QStringLiteral("你确认要删除？"), [](bool) {});
        }) << QStringLiteral("你确认要删除？")
                                            << QStringLiteral("警告") << MessageIcon::None
                                            << MessageButtons::OkCancel;
        QTest::newRow("askYesNo") << ShowBox([](const PageMessages& m) {
            m.askYesNo(QStringLiteral("提现？"), [](bool) {});
        }) << QStringLiteral("提现？")
                                  << client << MessageIcon::None << MessageButtons::YesNo;
        QTest::newRow("confirmBlocking") << ShowBox([](const PageMessages& m) {
            m.confirmBlocking(QStringLiteral("确认退出Orvane用户端？"));
        }) << QStringLiteral("确认退出Orvane用户端？")
                                         << client << MessageIcon::None << MessageButtons::OkCancel;
        QTest::newRow("askYesNoBlocking, captioned") << ShowBox([](const PageMessages& m) {
            m.titled(QStringLiteral("提示")).askYesNoBlocking(QStringLiteral("释放？"));
        }) << QStringLiteral("释放？") << QStringLiteral("提示")
                                                     << MessageIcon::None << MessageButtons::YesNo;
    }

    void eachFormShowsItsIconButtonsAndCaption()
    {
        QFETCH(ShowBox, showBox);
        MessageService service(MessageService::Mode::Recorded);
        QWidget page;
        showBox(PageMessages(service, &page));
        QCOMPARE(service.shown().size(), std::size_t{1});
        const ShownMessage shown = service.last();
        QTEST(shown.text, "text");
        QTEST(shown.title, "title");
        QTEST(shown.icon, "icon");
        QTEST(shown.buttons, "buttons");
    }

    void questionsAnswerTrueOnlyForOkOrYes()
    {
        MessageService service(MessageService::Mode::Recorded);
        QWidget page;
        const PageMessages messages(service, &page);
        std::vector<bool> answers;
        const auto collect = [&](bool accepted) {
            answers.push_back(accepted);
        };
        for (const MessageAnswer answer :
             {MessageAnswer::Ok, MessageAnswer::Cancel, MessageAnswer::Yes, MessageAnswer::No}) {
            service.setNextAnswer(answer);
            if (answer == MessageAnswer::Ok || answer == MessageAnswer::Cancel) {
                messages.confirm(QStringLiteral("继续？"), collect);
            } else {
                messages.askYesNo(QStringLiteral("继续？"), collect);
            }
        }
        QCOMPARE(answers, (std::vector<bool>{true, false, true, false}));

        service.setNextAnswer(MessageAnswer::Cancel);
        QVERIFY(!messages.confirmBlocking(QStringLiteral("替换？")));
        QVERIFY(messages.confirmBlocking(QStringLiteral("替换？")));
        service.setNextAnswer(MessageAnswer::No);
        QVERIFY(!messages.askYesNoBlocking(QStringLiteral("释放？")));
    }

    void whatAClosedBoxStartsRunsOnlyOnceItIsClosed()
    {
        MessageService service(MessageService::Mode::Recorded);
        service.keepBoxesOpen(true);
        QWidget page;
        const PageMessages messages(service, &page);
        int closed = 0;
        messages.say(QStringLiteral("有1个号码释放失败"), [&] { ++closed; });
        messages.show(UserMessage{"ok", MessageIcon::Information}, [&] { closed += 10; });
        QCOMPARE(closed, 0);
        QVERIFY(service.answerOpenBox());
        QCOMPARE(closed, 1);
        QVERIFY(service.answerOpenBox());
        QCOMPARE(closed, 11);
    }

    // Recorded boxes go with the widget they are shown over: that tells which one it is.
    void aBoxIsShownOverItsPageAnotherWidgetOrTheHolderOnceThePageHasGone()
    {
        MessageService service(MessageService::Mode::Recorded);
        service.keepBoxesOpen(true);
        auto page = std::make_unique<QWidget>();
        auto holder = std::make_unique<QWidget>();
        const PageMessages messages(service, page.get());
        const PageMessages lasting = messages.orElseOver(holder.get());

        lasting.say(QStringLiteral("修改成功")); // over the page while it lives
        messages.over(holder.get()).say(QStringLiteral("恭喜加入专属对接成功"));
        page.reset();
        QCOMPARE(service.openBoxes().size(), std::size_t{1});
        QCOMPARE(service.openBoxes().front().text, QStringLiteral("恭喜加入专属对接成功"));

        lasting.titled(QStringLiteral("提示")).say(QStringLiteral("提现成功")); // the page has gone
        QCOMPARE(service.openBoxes().size(), std::size_t{2});
        QCOMPARE(service.last().title, QStringLiteral("提示"));
        holder.reset();
        QVERIFY(service.openBoxes().empty());
    }
};

QTEST_MAIN(PageMessagesTest)
#include "PageMessages_qtest.moc"
