#include "receive/ui/PageMessages.h"

#include "app/MessageService.h"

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

} // namespace orvane
