#pragma once
// Where a lasting command (one that changes money, the account or the platform's state) of a
// window reports once that window has closed: the window it was opened over, else the main window.
class QWidget;

namespace orvane {

class AppContext;

// The object a lasting command of window lives with (TaskOptions::lastsWith); null when there is
// none, and the command then ends with its window.
QWidget* outcomeHolder(const AppContext& context, const QWidget* window);

} // namespace orvane
