#pragma once
// Where a secondary window opens: centred over the window it belongs to and wholly on that
// window's screen, so that no button of it lies off-screen. The window system keeps it above its
// parent (Qt makes a window with a parent transient for it). Dialogs place themselves; this is for
// the client's windows that are widgets of their own (Qt::Window with a parent).
class QObject;
class QWidget;

namespace orvane {

// Moves window so that its frame is centred over its parent's window, then into the available
// area of that screen. Nothing happens for a window without a parent.
void centreOverParent(QWidget& window);

// An event filter for the application: each secondary window is centred by centreOverParent
// the first time it is shown; later the user's placement holds.
QObject* makeSecondaryWindowPlacement(QObject* parent);

} // namespace orvane
