#include "receive/ui/ReceivePage.h"

#include <QDBusConnection>
#include <QMenu>

#include "gui/AppContext.h"
#include "gui/CalendarTime.h"
#include "gui/Clock.h"
#include "gui/GbkText.h"
#include "gui/PageHost.h"
#include "gui/PageMessages.h"
#include "gui/SendableText.h"
#include "platform/gui/Clipboard.h"
#include "protocol/ProjectChoice.h"
#include "receive/Acquisition.h"
#include "receive/AcquisitionChoices.h"
#include "receive/CodeCorrection.h"
#include "receive/CodeNotice.h"
#include "receive/JournalRecorder.h"
#include "receive/NumberJournal.h"
#include "receive/NumberOperations.h"
#include "receive/NumberRequests.h"
#include "receive/Polling.h"
#include "receive/ReceiveStatus.h"
#include "receive/ui/CodeAnnouncer.h"
#include "receive/ui/CodeCorrectionWindow.h"
#include "receive/ui/ReceiveOperations.h"
#include "receive/ui/ReceivePolling.h"
#include "receive/ui/ReceiveTable.h"
#include "receive/ui/ScriptInterface.h"
#include "receive/ui/StatisticsWindow.h"
#include "text/IntegerText.h"

#include "ui_ReceivePage.h"

#include <chrono>
#include <filesystem>

namespace orvane {

namespace {

// How often a journal that could not be opened is tried again.
constexpr int kJournalRetryMs = 60 * 1000;

QStringList itemsOf(const std::vector<std::string>& gbkItems)
{
    QStringList items;
    for (const std::string& item : gbkItems) {
        items << fromGbk(item);
    }
    return items;
}

std::vector<std::string> itemsOf(const QComboBox& box)
{
    std::vector<std::string> items;
    items.reserve(box.count());
    for (int index = 0; index < box.count(); ++index) {
        items.push_back(toGbk(box.itemText(index)));
    }
    return items;
}

std::string gbkText(const QComboBox& box)
{
    return toGbk(box.currentText());
}

} // namespace

ReceivePage::ReceivePage(AppContext& context, PageHost& host, QWidget* parent)
    : MainPage(context, host, parent), ui_(std::make_unique<Ui::ReceivePage>()),
      messages_(context.messages(), this)
{
    ui_->setupUi(this);
    // The page is entered at its project box: pick a project, then 获取号码.
    setFocusProxy(ui_->收码_项目);
    // The journal lives beside the settings file.
    journal_ = std::make_shared<NumberJournal>(
        std::filesystem::path(context_.store().path()).parent_path().string(), wallSeconds(context_.clock()));
    recorder_ = std::make_unique<JournalRecorder>(*journal_, *list_, wallSeconds(context_.clock()));
    announcer_ = std::make_unique<CodeAnnouncer>(context_, *this, *list_);
    table_ = std::make_unique<ReceiveTable>(*ui_->超级列表框1, *list_);
    polling_ = std::make_unique<ReceivePolling>(
        context_, list_, [this] { return pollSettings(); }, messages_);
    connect(polling_.get(), &ReceivePolling::codeArrived, this,
            [this](quint64 row) { announcer_->codeArrived(row); });
    operations_ = std::make_unique<ReceiveOperations>(context_, host_, list_, *table_, *ui_->按钮5,
                                                      *ui_->按钮6, messages_);
    script_ = std::make_unique<ScriptInterface>(context_, *this, *list_, *operations_);
    connect(polling_.get(), &ReceivePolling::codeArrived, script_.get(), &ScriptInterface::codeArrived);
    connect(table_.get(), &ReceiveTable::shown, script_.get(), &ScriptInterface::listShown);
    setUpChoices();
    ui_->外形框1->hide();
    if (auto* menu = findChild<QMenu*>(QStringLiteral("收码操作"))) {
        menu->addSeparator();
        connect(menu->addAction(QStringLiteral("收码统计")), &QAction::triggered, this,
                &ReceivePage::showStatistics);
        // Only a row that shows a message has a code to correct.
        QAction* correct = menu->addAction(QStringLiteral("纠正验证码…"));
        correct->setObjectName(QStringLiteral("纠正验证码"));
        connect(correct, &QAction::triggered, this, &ReceivePage::correctSelectedCode);
        connect(menu, &QMenu::aboutToShow, correct, [this, correct] {
            const std::optional<ReceiveRow> row = table_->selectedRow();
            correct->setEnabled(row && !row->message.empty());
        });
    }

    connect(ui_->按钮3, &QPushButton::clicked, this, &ReceivePage::obtainNumbers);
    connect(ui_->编辑框4, &QLineEdit::returnPressed, this, &ReceivePage::obtainNumbers);
    connect(ui_->按钮18, &QPushButton::clicked, this, &ReceivePage::obtainParticularNumber);
    connect(ui_->按钮4, &QPushButton::clicked, this,
            [this] { ui_->外形框1->setVisible(!ui_->外形框1->isVisible()); });
    connect(ui_->超级按钮1, &QToolButton::clicked, this, &ReceivePage::reloadProjectChoices);
    const auto requestSearch = [this] {
        emit projectSearchRequested(projectKeyword());
    };
    connect(ui_->搜索项目, &QPushButton::clicked, this, requestSearch);
    connect(ui_->项目关键词, &QLineEdit::returnPressed, this, requestSearch);
    connect(ui_->组合框区域1, &QComboBox::activated, this, &ReceivePage::regionModeChosen);
    connect(ui_->组合框筛选1, &QComboBox::activated, this, &ReceivePage::regionLevelChosen);
    connect(ui_->搜索地址按钮1, &QPushButton::clicked, this, &ReceivePage::searchRegion);
}

ReceivePage::~ReceivePage() = default;

void ReceivePage::setUpChoices()
{
    ui_->组合框2->addItems(itemsOf(operatorItems()));
    ui_->组合框区域1->addItems(itemsOf(regionModeItems()));
    ui_->组合框筛选1->addItems(itemsOf(regionLevelItems()));
    // The first items are the initial choices: any operator, any region, by province; the region
    // box stays empty until a mode or level is chosen.
    showRegionControls(regionControlsVisible(gbkText(*ui_->组合框区域1)));
}

void ReceivePage::showRegionControls(bool visible)
{
    for (QWidget* control :
         {static_cast<QWidget*>(ui_->组合框筛选1), static_cast<QWidget*>(ui_->省市1),
          static_cast<QWidget*>(ui_->搜索地址1), static_cast<QWidget*>(ui_->搜索地址按钮1)}) {
        control->setVisible(visible);
    }
}

void ReceivePage::frameShown()
{
    reloadProjectChoices();
    resumeJournal();
    // Served from now on; it refuses every call while the settings keep it off.
    script_->publish(QDBusConnection::sessionBus());
}

void ReceivePage::resumeJournal()
{
    if (!journal_->isOpen()) {
        journalUnavailable();
        return;
    }
    const SettingsUpdate& options = context_.settings().options();
    const std::string intervalText = options.pollIntervalSeconds.value_or("");
    const int timeoutMinutes = readInteger(options.timeoutMinutes.value_or(""));
    const RecoveryPlan plan =
        planRecovery(journal_->waiting(), wallSeconds(context_.clock())(), timeoutMinutes);
    if (!recorder_->restore(plan.resume, readInteger(intervalText)).empty()) {
        polling_->setPeriod(pollingPeriodMs(intervalText));
    }
    if (plan.expired.empty()) {
        return;
    }
    // Released as a time-out would release them; one the platform did not answer stays waiting in
    // the journal and is released at the next start.
    recovery_.start([this, expired = plan.expired](TaskRun& run) {
        const PlatformClient& client = run.client();
        std::vector<JournalEntry> released;
        for (const JournalEntry& entry : expired) {
            if (releaseAnswered(client, entry.phone, entry.projectId)) {
                released.push_back(entry);
            }
        }
        run.post([this, released] { recorder_->expire(released); });
    });
}

void ReceivePage::journalUnavailable()
{
    if (journalRetry_ != nullptr) {
        return;
    }
    messages_.inform(
        QStringLiteral("号码记录（Orvane.journal）暂时无法打开：磁盘已满、文件只读或被其他程序占用。"
                       "收码照常进行，号码暂不记录，稍后自动重试。"));
    // Tried again on a worker: a journal another program holds makes the open wait for it.
    journalRetry_ = context_.clock().createTimer(this, [this] {
        retrying_.start([this, journal = journal_](TaskRun& run) {
            if (journal->reopen()) {
                run.post([this] {
                    journalRetry_.reset();
                    resumeJournal();
                });
            }
        });
    });
    journalRetry_->start(kJournalRetryMs);
}

void ReceivePage::showStatistics()
{
    if (statistics_ == nullptr) {
        auto* window =
            new StatisticsWindow(context_, journal_->folder(), wallSeconds(context_.clock()), this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        statistics_ = window;
    }
    statistics_->show();
    statistics_->raise();
    statistics_->activateWindow();
}

void ReceivePage::correctSelectedCode()
{
    const std::optional<ReceiveRow> row = table_->selectedRow();
    if (!row || row->message.empty()) {
        return;
    }
    // A row restored from an older journal has no SMS as received: the shown one serves.
    openCodeCorrection(row->projectId, row->smsGbk.empty() ? row->message : row->smsGbk, row->id);
}

void ReceivePage::correctRecordedCode(const QString& phone, const QString& projectName, const QString& sms)
{
    recordLookup_.start([this, folder = journal_->folder(), now = wallSeconds(context_.clock()),
                         phone = toGbk(phone), name = toGbk(projectName), sms = toGbk(sms)](TaskRun& run) {
        const std::optional<std::string> project =
            projectOfNumber(NumberJournal(folder, now).entries(), phone, name);
        run.post([this, project, sms] {
            if (project) {
                openCodeCorrection(*project, sms, std::nullopt);
            } else {
                messages_.say(QStringLiteral("收码记录中没有这个号码，无法确定项目"));
            }
        });
    });
}

void ReceivePage::openCodeCorrection(const std::string& projectId, const std::string& smsGbk,
                                     std::optional<RowId> row)
{
    auto* window = new CodeCorrectionWindow(context_, journal_->folder(), projectId, smsGbk, this->window());
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &CodeCorrectionWindow::codeCorrected, this, [this, row](const QString& code) {
        if (row) {
            list_->setCell(*row, ReceiveColumn::Code, toGbk(code));
        }
        context_.clipboard().setText(code);
        host_.setStatusText(PageHost::StatusPart::Notice, QStringLiteral("复制成功，快捷键CTRL+V即可粘贴"));
    });
    connect(window, &CodeCorrectionWindow::rulesChanged, this, &ReceivePage::rulesChanged);
    window->show();
}

std::size_t ReceivePage::waitingNumbers() const
{
    std::size_t count = 0;
    for (const ReceiveRow& row : list_->rows()) {
        count += isPolled(row) ? 1 : 0;
    }
    return count;
}

void ReceivePage::releaseWaiting(std::function<void()> done)
{
    polling_->stop();
    closing_.start([this, list = list_, done = std::move(done)](TaskRun& run) {
        const PlatformClient& client = run.client();
        const std::size_t kept = releaseWaitingAndEmpty(client, *list);
        run.post([this, kept, done, hold = run.hold()] {
            if (kept == 0) {
                done();
                return;
            }
            // The numbers stay in the journal: the next start releases them.
            messages_.say(QStringLiteral("有%1个号码释放失败（网络连接失败或服务器出错），已保留，"
                                         "下次启动时再次释放。")
                              .arg(kept),
                          done, hold);
        });
    });
}

void ReceivePage::nameProject(const std::string& choiceText)
{
    const std::string id = projectIdOf(choiceText);
    const std::string name = projectNameOfChoice(choiceText);
    recorder_->nameProject(id, name);
    announcer_->nameProject(id, name);
}

void ReceivePage::showProjectChoices(const ChoiceItems& choices)
{
    ui_->收码_项目->clear();
    ui_->收码_项目->addItems(itemsOf(choices.items));
    ui_->收码_项目->setCurrentIndex(static_cast<int>(choices.selected));
}

void ReceivePage::reloadProjectChoices()
{
    choices_.start(
        [this](TaskRun& run) {
            const PlatformClient& client = run.client();
            std::optional<ChoiceItems> choices = reloadFavouriteChoices(client);
            if (!choices) {
                // The box keeps its items and the chosen project.
                run.post([this, hold = run.hold()] { messages_.show(networkFailureMessage(), hold); });
                return;
            }
            run.post([this, choices = std::move(*choices)] { showProjectChoices(choices); });
        },
        {{ui_->超级按钮1}});
}

QString ReceivePage::projectKeyword() const
{
    return ui_->项目关键词->text();
}

bool ReceivePage::pollPassRunning() const
{
    return polling_->passRunning();
}

PollSettings ReceivePage::pollSettings() const
{
    // The options as the settings page shows them when the pass starts.
    const SettingsUpdate& options = context_.settings().options();
    PollSettings settings;
    settings.intervalText = options.pollIntervalSeconds.value_or("");
    settings.timeoutText = options.timeoutMinutes.value_or("");
    settings.copyCode = options.copyCode.value_or(false);
    settings.playSound = options.playSound.value_or(false);
    settings.multiReceive = ui_->多次获取->isChecked();
    settings.mode = context_.settings().extractionMode();
    settings.codeLengths = {options.codeMin.value_or(CodeLengths{}.shortest),
                            options.codeMax.value_or(CodeLengths{}.longest)};
    settings.rules = context_.settings().rules();
    return settings;
}

void ReceivePage::obtainNumbers()
{
    const AcquisitionInput input{
        toGbk(ui_->编辑框4->text()),
        gbkText(*ui_->收码_项目),
        gbkText(*ui_->组合框2),
        gbkText(*ui_->组合框区域1),
        gbkText(*ui_->组合框筛选1),
        gbkText(*ui_->省市1),
        context_.settings().options().pollIntervalSeconds.value_or(""),
    };
    obtain(input,
           [this](const AcquisitionOutcome& outcome, const TaskHold& hold) { showOutcome(outcome, hold); });
}

bool ReceivePage::obtain(const AcquisitionInput& input, AcquisitionEnded ended)
{
    if (obtain_.isRunning()) {
        return false;
    }
    nameProject(input.projectText);
    return obtain_.start(
        [this, list = list_, input, ended = std::move(ended)](TaskRun& run) {
            const PlatformClient& client = run.client();
            const AcquisitionHooks hooks{
                [this, &run] { run.post([this] { polling_->stop(); }); },
                // The pause ends at once when the page goes.
                [this, &run](std::chrono::milliseconds pause) {
                    context_.clock().sleepFor(pause, run.stopToken());
                },
            };
            const AcquisitionOutcome outcome = orvane::obtainNumbers(client, *list, input, hooks);
            run.post([this, outcome, ended, hold = run.hold()] {
                acquisitionEnded(outcome);
                ended(outcome, hold);
            });
        },
        {{ui_->按钮3}});
}

std::string ReceivePage::projectChoiceFor(std::string_view projectId) const
{
    for (int index = 0; index < ui_->收码_项目->count(); ++index) {
        std::string item = toGbk(ui_->收码_项目->itemText(index));
        if (!projectId.empty() && projectIdOf(item) == projectId) {
            return item;
        }
    }
    return {};
}

void ReceivePage::acquisitionEnded(const AcquisitionOutcome& outcome)
{
    if (outcome.timerPeriodMs) {
        polling_->setPeriod(*outcome.timerPeriodMs);
    }
    // "自动复制手机号" as the box shows it when the numbers arrive.
    if (context_.settings().options().copyNumber.value_or(false)) {
        if (const std::optional<std::string> numbers = obtainedNumbersText(outcome.obtained)) {
            context_.clipboard().setText(fromGbk(*numbers));
        }
    }
}

void ReceivePage::showOutcome(const AcquisitionOutcome& outcome, const TaskHold& hold)
{
    if (outcome.message) {
        messages_.show(*outcome.message, hold);
    }
}

void ReceivePage::obtainParticularNumber()
{
    if (const FormCheck unsendable = unsendableBox({ui_->编辑框1})) {
        messages_.show(*unsendable);
        return;
    }
    const std::string phone = toGbk(ui_->编辑框1->text());
    const std::string project = gbkText(*ui_->收码_项目);
    if (const FormCheck refusal = checkParticularNumber(phone, project)) {
        messages_.show(*refusal);
        return;
    }
    nameProject(project);
    // The button stays enabled; a click while the previous request runs is ignored.
    particular_.start([this, list = list_, phone, project](TaskRun& run) {
        const PlatformClient& client = run.client();
        const AcquisitionOutcome outcome = orvane::obtainParticularNumber(
            client, *list, phone, project, {[this, &run] { run.post([this] { polling_->stop(); }); }, {}});
        run.post([this, outcome, hold = run.hold()] {
            acquisitionEnded(outcome);
            showOutcome(outcome, hold);
        });
    });
}

void ReceivePage::regionModeChosen()
{
    const bool visible = regionControlsVisible(gbkText(*ui_->组合框区域1));
    showRegionControls(visible);
    if (visible) {
        regionLevelChosen();
    }
}

void ReceivePage::regionLevelChosen()
{
    const std::optional<RegionLevel> level = regionLevelOf(gbkText(*ui_->组合框筛选1));
    if (!level) {
        return;
    }
    ui_->省市1->clear();
    ui_->省市1->addItems(itemsOf(regionItems(*level)));
    ui_->省市1->setCurrentIndex(0);
}

void ReceivePage::searchRegion()
{
    const RegionSearch found =
        orvane::searchRegion(itemsOf(*ui_->省市1), toGbk(ui_->搜索地址1->text()), gbkText(*ui_->组合框筛选1));
    if (found.index) {
        ui_->省市1->setCurrentIndex(static_cast<int>(*found.index));
    } else {
        messages_.say(fromGbk(found.message));
    }
}

} // namespace orvane
