#pragma once
// Work that a window does not need in order to appear (its first request, say, with the libraries
// that request loads) runs once its first frame is on the screen, so it does not delay that frame.
#include <functional>

class QWidget;

namespace orvane {

// Calls `then` once, on the GUI thread, right after `window`'s first frame has been painted; if no
// frame comes within `fallbackMs` of this call (a window shown minimised paints nothing), then.
// Nothing is called once the window is gone.
void afterFirstFrame(QWidget* window, std::function<void()> then, int fallbackMs = 1000);

} // namespace orvane
