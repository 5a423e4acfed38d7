#include "gui/PageMessages.h"

#include "gui/GbkText.h"
#include "gui/MessageService.h"

namespace orvane {

void PageMessages::say(const QString& text) const
{
    service_.say(parent_, text);
}

void PageMessages::inform(const QString& text) const
{
    service_.inform(parent_, text);
}

bool PageMessages::confirm(const QString& text) const
{
    return service_.confirm(parent_, text);
}

void PageMessages::show(const UserMessage& message) const
{
    service_.show(parent_, fromGbk(message.text), message.icon);
}

} // namespace orvane
