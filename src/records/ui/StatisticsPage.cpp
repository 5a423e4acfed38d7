#include "records/ui/StatisticsPage.h"

#include <QMenu>

#include "gui/AppContext.h"
#include "gui/CalendarTime.h"
#include "gui/GbkText.h"
#include "records/ExportFiles.h"
#include "records/Statistics.h"
#include "records/ui/PagedRecords.h"

#include "ui_StatisticsPage.h"

namespace orvane {

StatisticsPage::StatisticsPage(AppContext& context, PageHost& host, QWidget* parent)
    : MainPage(context, host, parent), ui_(std::make_unique<Ui::StatisticsPage>()),
      messages_(context.messages(), this)
{
    ui_->setupUi(this);
    ui_->日期框3->setDate(today(context_.clock()));
    ui_->日期框4->setDate(today(context_.clock()));
    model_ = showRecordList(*ui_->超级列表框6, kStatisticsColumns);
    connect(ui_->收支统计统计, &QPushButton::clicked, this, &StatisticsPage::query);

    QTableView* list = ui_->超级列表框6;
    menu_ = new QMenu(QStringLiteral("收支明细导出"), list);
    menu_->setObjectName(QStringLiteral("收支明细导出"));
    menu_->addAction(QStringLiteral("导出本页收支明细"), this, &StatisticsPage::exportPage);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &StatisticsPage::showMenu);
}

StatisticsPage::~StatisticsPage() = default;

void StatisticsPage::query()
{
    if (task_.isRunning()) {
        return;
    }
    // The list empties at once; an answer without rows leaves it empty, without a message.
    model_->replaceRows({});
    RecordFilters filters;
    filters.type = toGbk(ui_->组合框_收支统计->currentText());
    filters.from = recordDate(*ui_->日期框3);
    filters.to = recordDate(*ui_->日期框4);
    task_.start(
        [this, filters](TaskRun& run) {
            const PlatformClient& client = run.client();
            std::vector<RecordRow> rows =
                aggregateStatistics(requestRecords(client, RecordKind::Statistics, filters));
            run.post([this, rows = std::move(rows)] { model_->replaceRows(rows); });
        },
        {{ui_->收支统计统计}});
}

void StatisticsPage::exportPage()
{
    const std::filesystem::path path =
        statisticsExportPath(std::filesystem::path(context_.store().path()).parent_path(),
                             recordDate(*ui_->日期框3), recordDate(*ui_->日期框4));
    if (!writeExportFile(path, statisticsExportText(model_->rows()))) {
        messages_.titled(QStringLiteral("提示")).inform(QStringLiteral("收支明细导出失败！"));
        return;
    }
    context_.desktop().openFile(path);
}

void StatisticsPage::showMenu(const QPoint& position)
{
    menu_->popup(ui_->超级列表框6->viewport()->mapToGlobal(position));
}

} // namespace orvane
