#include "receive/ui/ScriptNumber.h"

#include <QDBusMetaType>

namespace orvane {

QDBusArgument& operator<<(QDBusArgument& argument, const ScriptNumber& entry)
{
    argument.beginStructure();
    argument << entry.number << entry.project << entry.location << entry.status << entry.code << entry.sms;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ScriptNumber& entry)
{
    argument.beginStructure();
    argument >> entry.number >> entry.project >> entry.location >> entry.status >> entry.code >> entry.sms;
    argument.endStructure();
    return argument;
}

void registerScriptNumberTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<ScriptNumber>();
        qDBusRegisterMetaType<ScriptNumbers>();
        return true;
    }();
    (void)registered;
}

} // namespace orvane
