#pragma once
// The gate in front of the sensitive windows: withdrawal, API account name, password change and
// security-question change. SecurityCheckPassed is the run-wide flag AppContext::securityCheckPassed:
// clear at start, set by a successful SecurityCheckWindow, never cleared while the client runs.
//
// An entry point of a guarded window calls openAfterSecurityCheck with a callback that creates
// and shows its window:
//
//     openAfterSecurityCheck(context_, this, [this] {
//         showGuardedWindow(new WithdrawalWindow(context_, this), GateModality::Modeless);
//     });
//
// When the check has passed in this run the callback runs at once. Otherwise the
// SecurityCheckWindow opens instead (with the same modality) and the callback does NOT run: after
// the check the user opens the function again, as its message tells them. Entries of the main
// window are Modeless; the link "点击查看API账户名" of the member centre is Modal.
#include <functional>

class QWidget;

namespace orvane {

class AppContext;

enum class GateModality { Modeless, Modal };

// Whether the security check has passed in this run.
bool securityCheckPassed(const AppContext& context);

// Runs openWindow when the check has passed; otherwise opens the SecurityCheckWindow above parent.
// Returns the SecurityCheckWindow it opened, or nullptr when openWindow ran.
QWidget* openAfterSecurityCheck(AppContext& context, QWidget* parent, const std::function<void()>& openWindow,
                                GateModality modality = GateModality::Modeless);

// Shows a window of its own above its parent without blocking anything: deleted on close, and
// for Modal blocking input to the other windows until it is closed (no nested event loop).
void showGuardedWindow(QWidget* window, GateModality modality);

} // namespace orvane
