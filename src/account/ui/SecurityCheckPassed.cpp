#include "account/ui/SecurityCheckPassed.h"

#include "account/ui/SecurityCheckWindow.h"
#include "gui/AppContext.h"

namespace orvane {

bool securityCheckPassed(const AppContext& context)
{
    return context.securityCheckPassed();
}

QWidget* openAfterSecurityCheck(AppContext& context, QWidget* parent, const std::function<void()>& openWindow,
                                GateModality modality)
{
    if (securityCheckPassed(context)) {
        openWindow();
        return nullptr;
    }
    auto* check = new SecurityCheckWindow(context, parent);
    showGuardedWindow(check, modality);
    return check;
}

void showGuardedWindow(QWidget* window, GateModality modality)
{
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(modality == GateModality::Modal ? Qt::ApplicationModal : Qt::NonModal);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace orvane
