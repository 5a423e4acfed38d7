#pragma once
// "纠正验证码", opened from a received row whose code is wrong or missing: the SMS, in which the
// user selects the right code (a double click selects a run of digits), the rule for the project
// derived from that choice, and what the rule gives on every message of the project the journal
// holds. Saving replaces the project's rule in the settings file and hands the code back.
#include <QDialog>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"
#include "receive/CodeCorrection.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPoint;

namespace Ui {
class CodeCorrectionWindow;
}

namespace orvane {

class AppContext;
template <typename Row> class RowTableModel;

class CodeCorrectionWindow final : public QDialog {
    Q_OBJECT
public:
    // journalFolder: where the journal lives; smsGbk: the SMS as received, spaces kept.
    CodeCorrectionWindow(AppContext& context, std::string journalFolder, std::string projectId,
                         std::string smsGbk, QWidget* parent = nullptr);
    ~CodeCorrectionWindow() override;

    // The code of the current selection; empty when it holds none.
    std::string chosenCode() const;
    // Whether the journal's messages have been read; from then on the preview follows each choice.
    bool previewReady() const { return prepared_ != nullptr; }

signals:
    // Saved: the code replaces the row's and goes on the clipboard.
    void codeCorrected(const QString& code);
    // The project's rule is in the settings file, and the preferences hold the file's rules.
    void rulesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readJournal(std::string journalFolder);
    void selectRunAt(const QPoint& position);
    void choiceChanged();
    void showPreview();
    void save();
    void storeRule();
    void finish();

    AppContext& context_;
    std::string projectId_;
    std::string smsGbk_;
    ExtractionMode mode_;
    std::unique_ptr<Ui::CodeCorrectionWindow> ui_;
    RowTableModel<ReplayedMessage>* preview_; // owned by the list
    std::shared_ptr<const std::vector<PreparedMessage>> prepared_;
    std::optional<CorrectedRule> rule_;
    PageMessages messages_;
    // Last: its worker ends before the rest goes.
    BackgroundTask reading_{this};
};

} // namespace orvane
