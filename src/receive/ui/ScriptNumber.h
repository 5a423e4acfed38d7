#pragma once
// One row of the receive list as the script interface lists it (D-Bus type "(ssssss)").
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

namespace orvane {

struct ScriptNumber {
    QString number;
    QString project;
    QString location;
    QString status;
    QString code;
    QString sms;
};
using ScriptNumbers = QList<ScriptNumber>;

QDBusArgument& operator<<(QDBusArgument& argument, const ScriptNumber& entry);
const QDBusArgument& operator>>(const QDBusArgument& argument, ScriptNumber& entry);

// Registers the types with Qt D-Bus (once per process; further calls do nothing).
void registerScriptNumberTypes();

} // namespace orvane

Q_DECLARE_METATYPE(orvane::ScriptNumber)
Q_DECLARE_METATYPE(orvane::ScriptNumbers)
