#include "gui/FileChooser.h"

#include <QFileDialog>

namespace orvane {

QString FileChooser::saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                  const QString& suggested)
{
    asked_ << title;
    if (mode_ == Mode::Interactive) {
        return QFileDialog::getSaveFileName(parent, title, suggested, filter);
    }
    if (answers_.empty()) {
        return {};
    }
    QString answer = answers_.front();
    answers_.pop_front();
    return answer;
}

} // namespace orvane
