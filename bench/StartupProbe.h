#pragma once
// For the start-up benchmark (bench/startup_bench), built into orvane-probed and minimal_window
// only, never into the shipped client: when the environment variable
// ORVANE_STARTUP_PROBE names a window class ("LoginWindow", "MainWindow", "QWidget"), the first time
// a window of that class has been shown and its first frame painted, the process writes "shown" and
// a newline to stdout and ends (std::_Exit), at once or ORVANE_STARTUP_PROBE_LINGER_MS milliseconds
// later (the window's own work after its first frame then counts in the process's peak memory).
// Without the variable nothing is installed.
class QApplication;

namespace orvane {

void installStartupProbe(QApplication& app);

} // namespace orvane
