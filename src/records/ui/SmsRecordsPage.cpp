#include "records/ui/SmsRecordsPage.h"

#include <QMenu>

#include "gui/AppContext.h"
#include "gui/CalendarTime.h"
#include "gui/GbkText.h"
#include "records/ExportFiles.h"
#include "records/ui/PagedRecords.h"
#include "records/ui/RecordExport.h"

#include "ui_SmsRecordsPage.h"

#include <filesystem>

namespace orvane {

namespace {

const QString kExportIdle = QStringLiteral("导出全部");

} // namespace

SmsRecordsPage::SmsRecordsPage(AppContext& context, PageHost& host, QWidget* parent)
    : MainPage(context, host, parent), ui_(std::make_unique<Ui::SmsRecordsPage>()),
      messages_(context.messages(), this)
{
    ui_->setupUi(this);
    ui_->日期框5->setDate(today(context_.clock()));
    ui_->日期框6->setDate(today(context_.clock()));
    // The two buttons of the old layout stay hidden; the menu carries their commands.
    ui_->使用统计统计1->setVisible(false);
    ui_->使用统计统计2->setVisible(false);
    ui_->标签_导出进度->setVisible(false);
    ui_->按钮_取消导出->setVisible(false);
    records_ =
        std::make_unique<PagedRecords>(*this, context_, messages_, RecordKind::SmsRecords, kSmsRecordColumns,
                                       PagedControls{ui_->超级列表框7, ui_->编辑框页数2, ui_->透明标签14,
                                                     ui_->透明标签15, ui_->使用查询, ui_->编辑框6},
                                       [this] { return filters(); });
    connect(ui_->日期框5, &QDateEdit::dateChanged, this, [this] { records_->resetPage(); });
    connect(ui_->日期框6, &QDateEdit::dateChanged, this, [this] { records_->resetPage(); });
    connect(ui_->编辑框6, &QLineEdit::textChanged, this, [this] { records_->resetPage(); });
    connect(ui_->使用统计统计1, &QPushButton::clicked, this,
            [this] { exportShownRows(context_, this, messages_, records_->model().rows()); });
    connect(ui_->使用统计统计2, &QPushButton::clicked, this,
            [this] { exportAll(SmsExportContent::WholeRecords); });
    connect(ui_->按钮_取消导出, &QPushButton::clicked, this, &SmsRecordsPage::cancelExport);

    QTableView* list = ui_->超级列表框7;
    menu_ = new QMenu(QStringLiteral("短信记录导出"), list);
    menu_->setObjectName(QStringLiteral("短信记录导出"));
    menu_->addAction(QStringLiteral("导出本页短信记录"), this,
                     [this] { exportShownRows(context_, this, messages_, records_->model().rows()); });
    menu_->addAction(QStringLiteral("导出全部短信记录"), this,
                     [this] { exportAll(SmsExportContent::WholeRecords); });
    menu_->addAction(QStringLiteral("导出本页短信记录仅要手机号"), this, [this] {
        exportShownRows(context_, this, messages_, records_->model().rows(), {kPhoneColumn});
    });
    menu_->addAction(QStringLiteral("导出全部短信记录仅要手机号"), this,
                     [this] { exportAll(SmsExportContent::PhonesOnly); });
    menu_->addSeparator();
    QAction* correct =
        menu_->addAction(QStringLiteral("纠正验证码…"), this, &SmsRecordsPage::requestCorrection);
    correct->setObjectName(QStringLiteral("纠正验证码"));
    connect(menu_, &QMenu::aboutToShow, correct, [this, correct] {
        correct->setEnabled(records_->model().selectedRow(*ui_->超级列表框7) != nullptr);
    });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &SmsRecordsPage::showMenu);
}

SmsRecordsPage::~SmsRecordsPage() = default;

RecordFilters SmsRecordsPage::filters() const
{
    RecordFilters filters;
    filters.from = recordDate(*ui_->日期框5);
    filters.to = recordDate(*ui_->日期框6);
    filters.phone = toGbk(ui_->编辑框6->text());
    return filters;
}

void SmsRecordsPage::showMenu(const QPoint& position)
{
    menu_->popup(ui_->超级列表框7->viewport()->mapToGlobal(position));
}

void SmsRecordsPage::requestCorrection()
{
    const RecordRow* row = records_->model().selectedRow(*ui_->超级列表框7);
    if (row == nullptr || row->cells.size() <= kMessageColumn) {
        return;
    }
    emit codeCorrectionRequested(fromGbk(row->cells[kPhoneColumn]), fromGbk(row->cells[kProjectNameColumn]),
                                 fromGbk(row->cells[kMessageColumn]));
}

void SmsRecordsPage::exportAll(SmsExportContent content)
{
    if (export_.isRunning()) {
        return;
    }
    const QString chosen = chooseExportFile(context_, this);
    if (chosen.isEmpty()) {
        return;
    }
    const std::filesystem::path path =
        exportPath(chosen).parent_path() / smsExportFileName(exportPath(chosen).filename().string());
    // The dialog asked about the name chosen; the file written is another one.
    std::error_code error;
    if (std::filesystem::exists(path, error) &&
        !messages_.confirmBlocking(QStringLiteral("%1 已存在。\n要替换它吗？")
                                       .arg(QString::fromStdString(path.filename().string())))) {
        return;
    }
    const RecordFilters exportFilters = filters();
    const bool started = export_.start([this, exportFilters, content, path](TaskRun& run) {
        const PlatformClient& client = run.client();
        const SmsExportResult result =
            exportSmsRecords(client, exportFilters, content, [&run, this](int pages, int rows) {
                run.post([this, pages, rows] { showProgress(pages, rows); });
                return !run.stopRequested();
            });
        const bool written = writeExportFile(path, result.text);
        SmsExportResult summary = result;
        summary.text.clear();
        run.post(
            [this, summary, written, path, hold = run.hold()] { exportEnded(summary, written, path, hold); });
    });
    if (started) {
        ui_->使用统计统计2->setText(QStringLiteral("正在导出中"));
        showProgress(0, 0);
        ui_->标签_导出进度->setVisible(true);
        ui_->按钮_取消导出->setVisible(true);
        ui_->按钮_取消导出->setEnabled(true);
    }
}

void SmsRecordsPage::cancelExport()
{
    ui_->按钮_取消导出->setEnabled(false);
    export_.stop();
}

void SmsRecordsPage::showProgress(int pages, int rows)
{
    ui_->标签_导出进度->setText(QStringLiteral("正在导出：已取%1页，共%2条记录").arg(pages).arg(rows));
}

void SmsRecordsPage::exportEnded(const SmsExportResult& result, bool written,
                                 const std::filesystem::path& path, TaskHold hold)
{
    ui_->使用统计统计2->setText(kExportIdle);
    ui_->标签_导出进度->setVisible(false);
    ui_->按钮_取消导出->setVisible(false);
    const UserMessage message = smsExportMessage(result, written);
    // The file opens once the box is closed; a cancelled export is not opened.
    const bool open = written && result.end != SmsExportEnd::Cancelled;
    messages_.titled(QStringLiteral("提示"))
        .show(
            message,
            [this, open, path] {
                if (open) {
                    context_.desktop().openFile(path);
                }
            },
            std::move(hold));
}

} // namespace orvane
