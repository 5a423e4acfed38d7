// The small services of the shell: the manual clock, the uptime counter, recorded message boxes,
// stored numbers, the clipboard and the notification clip.
#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QtEndian>

#include "app/UptimeCounter.h"
#include "gui/MessageService.h"
#include "gui/SystemClock.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/NotificationClip.h"
#include "platform/gui/Sound.h"
#include "support/LoadedLibraries.h"
#include "support/gui/ManualClock.h"
#include "text/IntegerText.h"

#include <thread>
#include <utility>

using namespace orvane;
using std::chrono::milliseconds;

// Checks the shell's small services one by one; every slot builds the objects it needs and shares
// none with the others. Timers and sleeps run mostly on ManualClock, where time moves only through
// advance(), so long spans pass without waiting. Message boxes are tested twice: recorded, with
// answers from a queue or from the test, and as real QMessageBox widgets that need the event loop.
// The remaining slots compare plain results: uptime text, parsed numbers, clipboard text and the
// bytes of the sound clip.
class ShellServicesTest : public QObject {
    Q_OBJECT

private slots:
    void manualTimersFireInTimeOrder()
    {
        ManualClock clock;
        QObject context;
        QStringList fired;
        auto slow =
            clock.createTimer(&context, [&] { fired << QStringLiteral("slow@%1").arg(clock.now().count()); });
        auto fast =
            clock.createTimer(&context, [&] { fired << QStringLiteral("fast@%1").arg(clock.now().count()); });
        slow->start(1000);
        fast->start(400);
        // One advance fires a timer as often as it falls due: 400, 800 and 1200 for the fast one,
        // 1000 for the slow one. During each callback now() shows the due time, not the target of
        // 1200.
        clock.advance(milliseconds(1200));
        QCOMPARE(fired, (QStringList{"fast@400", "fast@800", "slow@1000", "fast@1200"}));
        QCOMPARE(clock.now(), milliseconds(1200));
        fast->stop();
        QVERIFY(!fast->isActive());
        // Time goes from 1200 to 2000 with the fast timer stopped, so just the slow one adds an
        // entry, the fifth.
        clock.advance(milliseconds(800));
        QCOMPARE(fired.last(), QStringLiteral("slow@2000"));
        QCOMPARE(fired.size(), 5);
    }

    void aTimerMayStopOrDestroyItselfWhenItFires()
    {
        ManualClock clock;
        QObject context;
        int ticks = 0;
        // Declared before it is assigned because the callback captures it by reference and
        // destroys the timer from inside its own call.
        std::unique_ptr<Timer> once;
        once = clock.createTimer(&context, [&] {
            ++ticks;
            once.reset();
        });
        once->start(100);
        // The span has room for ten ticks of 100 ms; one is counted, so advance() must not use the
        // timer again after the callback has destroyed it.
        clock.advance(milliseconds(1000));
        QCOMPARE(ticks, 1);
    }

    void aTimerOfAGoneContextStaysSilent()
    {
        ManualClock clock;
        auto context = std::make_unique<QObject>();
        int ticks = 0;
        // The timer object itself outlives its context and is still started; the end of the
        // context alone must keep the callback from running.
        auto timer = clock.createTimer(context.get(), [&] { ++ticks; });
        timer->start(100);
        context.reset();
        clock.advance(milliseconds(1000));
        QCOMPARE(ticks, 0);
    }

    void sleepersWakeWhenTheirTimeHasCome()
    {
        ManualClock clock;
        // Written by the sleeping thread and read by the test, hence atomic: -1 means still
        // asleep, 1 that the full time passed, 0 that a stop ended the sleep.
        std::atomic<int> result = -1;
        std::jthread sleeper(
            [&](const std::stop_token&) { result = clock.sleepFor(milliseconds(20000), {}) ? 1 : 0; });
        // Advancing before the thread is asleep would not count towards its 20000 ms, and the join
        // below would then wait for ever.
        QVERIFY(clock.waitForSleepers(1));
        // One millisecond short of the end: the sleeper must still be registered and its result
        // unset.
        clock.advance(milliseconds(19999));
        QCOMPARE(clock.sleepers(), 1);
        QCOMPARE(result.load(), -1);
        clock.advance(milliseconds(1));
        sleeper.join();
        QCOMPARE(result.load(), 1);
    }

    void aStopEndsTheSleepAtOnce()
    {
        ManualClock clock;
        std::atomic<int> result = -1;
        std::jthread sleeper([&](std::stop_token stop) {
            result = clock.sleepFor(milliseconds(20000), std::move(stop)) ? 1 : 0;
        });
        QVERIFY(clock.waitForSleepers(1));
        // The clock is not advanced in this slot, so nothing but the stop can end the sleep.
        sleeper.request_stop();
        sleeper.join();
        QCOMPARE(result.load(), 0);
        QCOMPARE(clock.sleepers(), 0);
    }

    void aStopEndsARealSleepAtOnceAndSaysSo()
    {
        SystemClock clock;
        std::atomic<int> result = -1;
        std::jthread sleeper([&](std::stop_token stop) {
            result = clock.sleepFor(milliseconds(60000), std::move(stop)) ? 1 : 0;
        });
        // The stop may come before the thread has begun to sleep; the result must be 0 in either
        // case. A missed stop would hold the join for a full minute of real time.
        sleeper.request_stop();
        sleeper.join();
        QCOMPARE(result.load(), 0);
        // A sleep nobody stops reports that its time has passed.
        QVERIFY(clock.sleepFor(milliseconds(1), {}));
    }

    void uptimeTextKeepsTheLastTwoDigits()
    {
        UptimeCounter uptime;
        QVERIFY(uptime.tick());
        QCOMPARE(uptime.text(), QStringLiteral("已运行：00:00:01"));
        QVERIFY(!uptime.tick());
        // Two ticks are done, and this loop adds 3597 (2 to 3598), which makes 3599 seconds or
        // 00:59:59.
        for (int second = 2; second < 3599; ++second) {
            uptime.tick();
        }
        QCOMPARE(uptime.text(), QStringLiteral("已运行：00:59:59"));
        uptime.tick();
        QCOMPARE(uptime.text(), QStringLiteral("已运行：01:00:00"));
        // Runs up to 123 hours and 7 seconds; the hours keep their last two digits, so 123 is
        // shown as 23.
        for (long long second = 3600; second < 123LL * 3600 + 7; ++second) {
            uptime.tick();
        }
        QCOMPARE(uptime.text(), QStringLiteral("已运行：23:00:07"));
    }

    void recordedMessagesAnswerFromTheQueue()
    {
        MessageService messages(MessageService::Mode::Recorded);
        messages.inform(nullptr, QStringLiteral("保存成功"));
        QCOMPARE(messages.last().icon, MessageIcon::Information);
        QCOMPARE(messages.last().buttons, MessageButtons::Ok);
        // Without a queued answer a question is confirmed.
        QVERIFY(messages.confirm(nullptr, QStringLiteral("确认？")));
        // Answers are used in the order they were queued: Cancel goes to the next confirm, No to
        // the askYesNo after it. The last question finds the queue empty and is answered with yes.
        messages.setNextAnswer(MessageAnswer::Cancel);
        messages.setNextAnswer(MessageAnswer::No);
        QVERIFY(!messages.confirm(nullptr, QStringLiteral("再确认？"), QStringLiteral("警告")));
        QCOMPARE(messages.last().title, QStringLiteral("警告"));
        QVERIFY(!messages.askYesNo(nullptr, QStringLiteral("提现？")));
        QCOMPARE(messages.last().buttons, MessageButtons::YesNo);
        QVERIFY(messages.askYesNo(nullptr, QStringLiteral("提现？")));
        // Every box counts, whether it asks or just informs: one inform, two confirms and two
        // yes/no questions.
        QCOMPARE(messages.shown().size(), std::size_t{5});
    }

    void recordedBoxesAnswerTheirHandlerAtOnceOrStayOpen()
    {
        MessageService messages(MessageService::Mode::Recorded);
        std::vector<MessageAnswer> answers;
        const auto collect = [&](MessageAnswer answer) {
            answers.push_back(answer);
        };
        // Just one answer is queued: open() takes it, and say() falls back to Ok. Both handlers
        // have run by the time the calls return.
        messages.setNextAnswer(MessageAnswer::Cancel);
        messages.open(nullptr, QStringLiteral("释放？"), MessageIcon::None, MessageButtons::OkCancel,
                      collect);
        messages.say(nullptr, QStringLiteral("操作成功"), collect);
        QCOMPARE(answers, (std::vector<MessageAnswer>{MessageAnswer::Cancel, MessageAnswer::Ok}));
        QVERIFY(messages.openBoxes().empty());

        // Kept open: the boxes wait for the test, the oldest first.
        answers.clear();
        messages.keepBoxesOpen(true);
        auto parent = std::make_unique<QWidget>();
        messages.inform(nullptr, QStringLiteral("第一个"), collect);
        messages.say(parent.get(), QStringLiteral("第二个"), collect);
        messages.open(nullptr, QStringLiteral("第三个"), MessageIcon::None, MessageButtons::YesNo, collect);
        QCOMPARE(messages.openBoxes().size(), std::size_t{3});
        // shown() still includes the two boxes answered above, while openBoxes() holds just the
        // three that wait.
        QCOMPARE(messages.shown().size(), std::size_t{5});
        QVERIFY(answers.empty());
        // Without an argument the oldest open box is answered with Ok.
        QVERIFY(messages.answerOpenBox());
        QCOMPARE(answers, std::vector<MessageAnswer>{MessageAnswer::Ok});
        QCOMPARE(messages.openBoxes().front().text, QStringLiteral("第二个"));

        // A box goes with its parent, unanswered.
        parent.reset();
        QCOMPARE(messages.openBoxes().size(), std::size_t{1});
        QVERIFY(messages.answerOpenBox(MessageAnswer::No));
        QCOMPARE(answers, (std::vector<MessageAnswer>{MessageAnswer::Ok, MessageAnswer::No}));
        QVERIFY(!messages.answerOpenBox());
    }

    void interactiveBoxesOpenWithoutBlocking()
    {
        MessageService messages;
        QWidget window;
        window.show();
        std::vector<MessageAnswer> answers;
        messages.open(&window, QStringLiteral("<b>余额不足</b>"), MessageIcon::Information,
                      MessageButtons::OkCancel, [&](MessageAnswer answer) { answers.push_back(answer); });
        // Back here while the box is up.
        QPointer<QMessageBox> box = window.findChild<QMessageBox*>();
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        // Plain text keeps markup in a message from being rendered: the tags of the text below
        // stay visible as characters.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), QStringLiteral("<b>余额不足</b>"));
        QVERIFY(answers.empty());
        box->button(QMessageBox::Cancel)->click();
        QCOMPARE(answers, std::vector<MessageAnswer>{MessageAnswer::Cancel});
        // The handler has run when click() returns, but the box is deleted later by the event
        // loop. Without this wait the next findChild could return the old box.
        QTRY_VERIFY(box.isNull());

        // Escape gives the negative button.
        messages.open(&window, QStringLiteral("提现？"), MessageIcon::None, MessageButtons::YesNo,
                      [&](MessageAnswer answer) { answers.push_back(answer); });
        box = window.findChild<QMessageBox*>();
        QVERIFY(box);
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(answers.back(), MessageAnswer::No);
        QTRY_VERIFY(box.isNull());

        // A box whose window goes is never answered.
        auto other = std::make_unique<QWidget>();
        other->show();
        bool answered = false;
        messages.say(other.get(), QStringLiteral("保存成功"), [&](MessageAnswer) { answered = true; });
        QVERIFY(other->findChild<QMessageBox*>() != nullptr);
        other.reset();
        // Lets pending events run, so that an answer posted while the window was destroyed would
        // be noticed.
        QTest::qWait(0);
        QVERIFY(!answered);
    }

    // Each row pairs a stored text with the number read from it. Leading blanks and a sign are
    // accepted, reading ends at the first character that is no digit, a text without digits gives
    // 0, and a value too large stops at 2147483647.
    void storedNumbersReadLikeIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qlonglong>("value");
        QTest::newRow("plain") << "15" << 15LL;
        QTest::newRow("not a number") << "abc" << 0LL;
        QTest::newRow("empty") << "" << 0LL;
        QTest::newRow("leading digits") << "12abc" << 12LL;
        QTest::newRow("blanks and sign") << "  -7" << -7LL;
        QTest::newRow("huge") << "99999999999999999999999" << 2147483647LL;
    }

    void storedNumbersReadLikeIntegers()
    {
        QFETCH(QString, text);
        QFETCH(qlonglong, value);
        QCOMPARE(static_cast<qlonglong>(readInteger(text.toStdString())), value);
    }

    void clipboardTakesAndClearsText()
    {
        Clipboard clipboard;
        clipboard.setText(QStringLiteral("13800138000\r\n5678"));
        QCOMPARE(clipboard.text(), QStringLiteral("13800138000\r\n5678"));
        // A null string must empty the clipboard and not leave the earlier text there.
        clipboard.setText(QString());
        QVERIFY(clipboard.text().isEmpty());
    }

    void notificationClipIsThreeSecondsOfStereoPcm()
    {
        const QByteArray wav = notificationClip();
        const auto le16 = [&](int at) {
            return qFromLittleEndian<quint16>(wav.constData() + at);
        };
        const auto le32 = [&](int at) {
            return qFromLittleEndian<quint32>(wav.constData() + at);
        };
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        // The RIFF size leaves out the eight bytes of the tag and of the size field itself.
        QCOMPARE(le32(4), quint32(wav.size() - 8));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(le16(20), quint16(1));     // PCM
        QCOMPARE(le16(22), quint16(2));     // stereo
        QCOMPARE(le32(24), quint32(22050)); // samples per second
        QCOMPARE(le16(34), quint16(16));    // bits per sample
        QCOMPARE(wav.mid(36, 4), QByteArray("data"));
        // Three seconds of 22050 frames with four bytes each, two channels of two bytes: 264600
        // bytes of samples after a header of 44.
        QCOMPARE(le32(40), quint32(22050 * 3 * 4));
        QCOMPARE(wav.size(), 44 + 22050 * 3 * 4);
        // Not silence.
        bool audible = false;
        // Steps over one 16-bit sample at a time, both channels in turn, and ends at the first one
        // louder than the threshold.
        for (int at = 44; at < wav.size() && !audible; at += 2) {
            audible = qFromLittleEndian<qint16>(wav.constData() + at) > 1000;
        }
        QVERIFY(audible);
    }

    // Qt Multimedia and the sound server's libraries cost start-up time and memory: they are loaded
    // with the first notification, not before. The clip plays exactly when an audio output took it.
    void theAudioLibrariesLoadWithTheFirstNotification()
    {
        const auto mapped = [](bool expected) {
            return test::libraryLoaded("libQt6Multimedia", expected) == expected;
        };
        Sound sound;
        // Loaded libraries belong to the whole process, so this holds only while no earlier slot
        // has played a notification.
        QVERIFY(mapped(false));
        QVERIFY(!sound.playing());
        sound.playNotification();
        sound.playNotification();
        QVERIFY(mapped(true));
        // Compares the two states instead of requiring sound, so the test also passes on a machine
        // without an audio output, where both are false.
        QTRY_COMPARE_WITH_TIMEOUT(sound.playing(), sound.lastPlayed(), 5000);
    }
};

QTEST_MAIN(ShellServicesTest)
#include "ShellServices_qtest.moc"
