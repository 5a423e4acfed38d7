#pragma once
// The save-file dialog. It blocks (a nested event loop), so it is only asked on the GUI thread
// before a command starts. Recorded mode (tests) shows nothing: it answers from a queue (an empty
// name is a cancel; an empty queue cancels) and records each title asked.
#include <QString>
#include <QStringList>

#include <deque>

class QWidget;

namespace orvane {

class FileChooser {
public:
    enum class Mode { Interactive, Recorded };

    explicit FileChooser(Mode mode = Mode::Interactive) : mode_(mode) {}
    FileChooser(const FileChooser&) = delete;
    FileChooser& operator=(const FileChooser&) = delete;

    void setMode(Mode mode) { mode_ = mode; }

    // The file name the user chose, empty when the dialog was cancelled. filter in Qt's form
    // ("*.txt (*.txt)"); suggested, when given, is the name the dialog opens with.
    QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& suggested = {});

    void setNextAnswer(const QString& fileName) { answers_.push_back(fileName); }
    const QStringList& asked() const { return asked_; }

private:
    Mode mode_;
    std::deque<QString> answers_;
    QStringList asked_;
};

} // namespace orvane
