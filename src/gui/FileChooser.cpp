#include "gui/FileChooser.h"

#include <QFileDialog>

namespace orvane {

QString FileChooser::saveFileName(QWidget* parent, const QString& title, const QString& filter)
{
    asked_ << title;
    if (mode_ == Mode::Interactive) {
        return QFileDialog::getSaveFileName(parent, title, {}, filter);
    }
    if (answers_.empty()) {
        return {};
    }
    QString answer = answers_.front();
    answers_.pop_front();
    return answer;
}

} // namespace orvane
