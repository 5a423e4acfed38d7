// Work held back until a window's first frame: it runs once, after that frame's paint, and never
// for a window that is gone; a window that paints nothing still gets it after the fallback time.
#include "gui/FirstFrame.h"

#include <QEvent>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

using namespace orvane;

namespace {

// Counts the paint events it gets.
class PaintCounter final : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* /*event*/) override { ++paints; }
};

} // namespace

class FirstFrameTest : public QObject {
    Q_OBJECT

private slots:
    void runsOnceAfterTheFirstPaint()
    {
        PaintCounter window;
        std::vector<int> paintsSeen;
        afterFirstFrame(
            &window, [&] { paintsSeen.push_back(window.paints); }, 60'000);
        QTest::qWait(50);
        QVERIFY2(paintsSeen.empty(), "ran before the window was shown");

        window.show();
        QVERIFY(QTest::qWaitFor([&] { return !paintsSeen.empty(); }, 5000));
        QCOMPARE(paintsSeen.front(), 1);
        window.update();
        window.repaint();
        QTest::qWait(50);
        QCOMPARE(paintsSeen.size(), std::size_t{1});
    }

    void fallsBackWhenNothingIsPainted()
    {
        PaintCounter window; // never shown
        int calls = 0;
        afterFirstFrame(
            &window, [&] { ++calls; }, 30);
        QVERIFY(QTest::qWaitFor([&] { return calls == 1; }, 5000));
        QTest::qWait(60);
        QCOMPARE(calls, 1);
        QCOMPARE(window.paints, 0);
    }

    void nothingRunsForAWindowThatIsGone()
    {
        auto window = std::make_unique<PaintCounter>();
        int calls = 0;
        afterFirstFrame(
            window.get(), [&] { ++calls; }, 30);
        window->show();
        window.reset(); // before the event loop could deliver the paint or the fallback
        QTest::qWait(100);
        QCOMPARE(calls, 0);
    }
};

QTEST_MAIN(FirstFrameTest)
#include "FirstFrame_qtest.moc"
