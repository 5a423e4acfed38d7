#pragma once
// Page 0 "接收短信": the project box 收码_项目, the operator and region choices, "获取号码" and
// "获取指定号码", the receive list 超级列表框1 with its menu "收码操作", and the polling timer.
#include <QPointer>

#include "gui/BackgroundTask.h"
#include "gui/MainPage.h"
#include "gui/PageMessages.h"
#include "receive/ReceiveList.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Ui {
class ReceivePage;
}

namespace orvane {

class CodeAnnouncer;
class Timer;
class JournalRecorder;
class NumberJournal;
class ReceiveOperations;
class ReceivePolling;
class ReceiveTable;
class ScriptInterface;
struct AcquisitionInput;
struct AcquisitionOutcome;
struct ChoiceItems;
struct PollSettings;

class ReceivePage final : public MainPage {
    Q_OBJECT
public:
    ReceivePage(AppContext& context, PageHost& host, QWidget* parent = nullptr);
    ~ReceivePage() override;

    // Loads the favourite choices into the project box, and brings back the numbers the journal
    // holds as still waiting (releasing those older than the time-out).
    void frameShown() override;

    // The project box: the header item first, then the choices.
    void showProjectChoices(const ChoiceItems& choices);
    // Reloads the favourite choices (also the small button 超级按钮1 beside the box); ignored while
    // the previous reload still runs.
    void reloadProjectChoices();
    // The keyword of the receive tab's project search (项目关键词).
    QString projectKeyword() const;

    // Whether a polling pass is running (until its codes are copied and its sounds started).
    bool pollPassRunning() const;

    // Numbers of the list still waiting for their code.
    std::size_t waitingNumbers() const;
    // Gives back every waiting number and empties the list on a worker, then runs done on the
    // GUI thread.
    void releaseWaiting(std::function<void()> done);

    // "纠正验证码…" on a row of 短信记录: the project is found in the journal by the number.
    void correctRecordedCode(const QString& phone, const QString& projectName, const QString& sms);

    // "获取号码" with these inputs, as the button starts it with its controls' (the script
    // interface gives its own). ended runs on the GUI thread once the polling timer is set; the
    // acquisition lasts until the hold it gets is released. False, doing nothing, while it runs.
    using AcquisitionEnded = std::function<void(const AcquisitionOutcome&, const TaskHold&)>;
    bool obtain(const AcquisitionInput& input, AcquisitionEnded ended);
    // The project box's item for a project id; empty when the box has none.
    std::string projectChoiceFor(std::string_view projectId) const;
    ScriptInterface& scriptInterface() const { return *script_; }

signals:
    // "搜索" (搜索项目) or Enter in 项目关键词: the project list rebuilds the project box.
    void projectSearchRequested(const QString& keyword);
    // A corrected code saved the project's rule: the settings page's rule list shows the file's.
    void rulesChanged();

private:
    void setUpChoices();
    void showRegionControls(bool visible);
    void obtainNumbers();
    void obtainParticularNumber();
    // On the GUI thread after either acquisition: the polling timer.
    void acquisitionEnded(const AcquisitionOutcome& outcome);
    // Then, for the window's buttons, the message, which the acquisition lasts until it is closed.
    void showOutcome(const AcquisitionOutcome& outcome, const TaskHold& hold);
    void regionModeChosen();
    void regionLevelChosen();
    void searchRegion();
    PollSettings pollSettings() const;
    void nameProject(const std::string& choiceText);
    void resumeJournal();
    // Says once that the journal cannot be opened, and tries again every minute until it opens.
    void journalUnavailable();
    void showStatistics();
    void correctSelectedCode();
    // The correction window over the main window; a corrected code replaces row's (when given).
    void openCodeCorrection(const std::string& projectId, const std::string& smsGbk,
                            std::optional<RowId> row);

    std::unique_ptr<Ui::ReceivePage> ui_;
    PageMessages messages_;
    std::shared_ptr<ReceiveList> list_ = std::make_shared<ReceiveList>(); // shared with the workers
    std::shared_ptr<NumberJournal> journal_;    // shared with the worker that reopens it
    std::unique_ptr<JournalRecorder> recorder_; // after the list and the journal it follows
    std::unique_ptr<CodeAnnouncer> announcer_;
    std::unique_ptr<Timer> journalRetry_; // while the journal could not be opened
    QPointer<QWidget> statistics_;        // the statistics window while it is open
    std::unique_ptr<ReceiveTable> table_;
    std::unique_ptr<ReceivePolling> polling_;
    std::unique_ptr<ReceiveOperations> operations_;
    std::unique_ptr<ScriptInterface> script_;
    // Last: their workers end before the rest goes (a stop ends their pauses at once).
    BackgroundTask obtain_{this, context_};
    BackgroundTask particular_{this, context_};
    BackgroundTask choices_{this, context_};
    BackgroundTask recovery_{this, context_};
    BackgroundTask closing_{this, context_};
    BackgroundTask recordLookup_{this, context_};
    BackgroundTask retrying_{this, context_};
};

} // namespace orvane
