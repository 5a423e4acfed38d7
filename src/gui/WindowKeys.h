#pragma once
// Keys every secondary window answers as the desktop's windows do.
class QWidget;

namespace orvane {

// Esc closes the window, as its close button would (a question the window asks on closing is
// still asked).
void closeOnEscape(QWidget& window);

} // namespace orvane
