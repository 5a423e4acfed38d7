#include "gui/WindowPlacement.h"

#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace orvane {

namespace {

// Marks a window that has been placed once.
constexpr const char* kPlacedProperty = "orvanePlacedOverParent";

class SecondaryWindowPlacement final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        const bool secondary = widget->isWindow() && widget->parentWidget() != nullptr &&
                               widget->windowType() == Qt::Window &&
                               qobject_cast<QDialog*>(widget) == nullptr;
        if (secondary && !widget->property(kPlacedProperty).toBool()) {
            widget->setProperty(kPlacedProperty, true);
            centreOverParent(*widget);
        }
        return false;
    }
};

} // namespace

void centreOverParent(QWidget& window)
{
    const QWidget* parent = window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
    if (parent == nullptr) {
        return;
    }
    // The size the window will show with: its layout settled, as it is once on the screen.
    window.ensurePolished();
    if (window.layout() != nullptr) {
        window.layout()->activate();
    }
    if (!window.testAttribute(Qt::WA_Resized)) {
        window.adjustSize();
    }
    // Before the first show the frame is not known yet: the window's own size stands in for it.
    const QSize size = window.frameGeometry().size().expandedTo(window.size());
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(parent->frameGeometry().center());
    const QScreen* screen = parent->screen();
    if (screen != nullptr) {
        const QRect room = screen->availableGeometry();
        placed.moveRight(std::min(placed.right(), room.right()));
        placed.moveBottom(std::min(placed.bottom(), room.bottom()));
        placed.moveLeft(std::max(placed.left(), room.left()));
        placed.moveTop(std::max(placed.top(), room.top()));
    }
    window.move(placed.topLeft());
}

QObject* makeSecondaryWindowPlacement(QObject* parent)
{
    return new SecondaryWindowPlacement(parent);
}

} // namespace orvane
