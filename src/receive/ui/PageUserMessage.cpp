// PageMessages::show, apart from the rest of the class: it reads the reception core's message
// type, whose icon enum must not meet the shell's in one source.
#include "app/GbkText.h"
#include "receive/UserMessage.h"
#include "receive/ui/PageMessages.h"

namespace orvane {

void PageMessages::show(const UserMessage& message) const
{
    if (message.icon == MessageIcon::Information) {
        inform(fromGbk(message.text));
    } else {
        say(fromGbk(message.text));
    }
}

} // namespace orvane
