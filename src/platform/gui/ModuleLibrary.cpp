#include "platform/gui/ModuleLibrary.h"

#include <QCoreApplication>
#include <QDir>

namespace orvane {

bool loadModule(QLibrary& library, const char* name)
{
    const QString executableDir = QCoreApplication::applicationDirPath();
    for (const QString& folder :
         {executableDir, QDir(executableDir).filePath(QStringLiteral(ORVANE_MODULES_FROM_BINDIR))}) {
        library.setFileName(QDir(folder).filePath(QString::fromLatin1(name)));
        if (library.load()) {
            return true;
        }
    }
    return false;
}

} // namespace orvane
