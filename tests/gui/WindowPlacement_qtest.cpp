// Secondary windows open centred over their parent and inside its screen, stay transient for it,
// and keep where the user moved them; message boxes are wide enough for their caption.
#include "gui/WindowPlacement.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "app/Application.h"
#include "gui/MessageService.h"

#include <memory>

using namespace orvane;

class WindowPlacementTest : public QObject {
    Q_OBJECT

private:
    static std::unique_ptr<QWidget> mainWindowAt(const QRect& geometry)
    {
        auto window = std::make_unique<QWidget>();
        window->setGeometry(geometry);
        window->show();
        return window;
    }

private slots:
    void initTestCase() { setUpApplication(*qApp); }

    void secondaryWindowOpensCentredOverItsParentAndStaysAboveIt()
    {
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        const std::unique_ptr<QWidget> main = mainWindowAt({room.left() + 200, room.top() + 150, 700, 500});
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        auto* secondary = new QWidget(main.get(), Qt::Window);
        secondary->resize(300, 200);
        secondary->show();
        QVERIFY(QTest::qWaitForWindowExposed(secondary));
        QCOMPARE(secondary->frameGeometry().center(), main->frameGeometry().center());
        QCOMPARE(secondary->windowHandle()->transientParent(), main->windowHandle());

        // Moved by the user, closed and opened again: it stays where it was put.
        secondary->move(room.topLeft() + QPoint(10, 10));
        secondary->hide();
        secondary->show();
        QCOMPARE(secondary->pos(), room.topLeft() + QPoint(10, 10));
    }

    void windowTallerThanTheRoomBelowItsParentStaysOnScreen()
    {
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        // A parent in the lower right corner: centred, the child would reach past the screen.
        const std::unique_ptr<QWidget> main =
            mainWindowAt({room.right() - 250, room.bottom() - 150, 240, 140});
        auto* secondary = new QWidget(main.get(), Qt::Window);
        secondary->resize(500, 400);
        secondary->show();
        QVERIFY(QTest::qWaitForWindowExposed(secondary));
        QVERIFY2(room.contains(secondary->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                           .arg(secondary->x())
                                                                           .arg(secondary->y())
                                                                           .arg(secondary->width())
                                                                           .arg(secondary->height())));
    }

    void messageBoxIsWideEnoughForItsCaption()
    {
        const std::unique_ptr<QWidget> main = mainWindowAt({100, 100, 700, 500});
        MessageService messages;
        messages.open(main.get(), QStringLiteral("保存成功"), MessageIcon::Information);
        auto* box = main->findChild<QMessageBox*>();
        QVERIFY(box != nullptr);
        QTRY_VERIFY(box->isVisible());
        const int caption = box->fontMetrics().horizontalAdvance(QStringLiteral("Orvane用户端"));
        QVERIFY2(box->width() >= caption + 100, qPrintable(QString::number(box->width())));
        box->close();
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "WindowPlacement_qtest.moc"
