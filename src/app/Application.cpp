#include "app/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "gui/WindowPlacement.h"

namespace orvane {

void setUpApplication(QApplication& app)
{
    // No display name: Qt would append it to every window caption, and the captions are fixed.
    QApplication::setApplicationName(QStringLiteral("orvane"));
    // Secondary windows open centred over the window they belong to.
    app.installEventFilter(makeSecondaryWindowPlacement(&app));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    for (const char* catalogue : {"qtbase"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(chinese, QString::fromLatin1(catalogue), QStringLiteral("_"), folder)) {
            QApplication::installTranslator(translator);
        } else {
            delete translator;
        }
    }
}

} // namespace orvane
