#include "gui/LastingOutcome.h"

#include <QWidget>

#include "gui/AppContext.h"

namespace orvane {

QWidget* outcomeHolder(const AppContext& context, const QWidget* window)
{
    if (QWidget* parent = window->parentWidget()) {
        return parent->window();
    }
    return context.mainWindow() != window ? context.mainWindow() : nullptr;
}

} // namespace orvane
