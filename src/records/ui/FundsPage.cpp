#include "records/ui/FundsPage.h"

#include <QMenu>

#include "gui/AppContext.h"
#include "gui/CalendarTime.h"
#include "gui/GbkText.h"
#include "records/ui/PagedRecords.h"
#include "records/ui/RecordExport.h"

#include "ui_FundsPage.h"

namespace orvane {

FundsPage::FundsPage(AppContext& context, PageHost& host, QWidget* parent)
    : MainPage(context, host, parent), ui_(std::make_unique<Ui::FundsPage>()),
      messages_(context.messages(), this)
{
    ui_->setupUi(this);
    ui_->日期框1->setDate(today(context_.clock()));
    ui_->日期框2->setDate(today(context_.clock()));
    records_ =
        std::make_unique<PagedRecords>(*this, context_, messages_, RecordKind::Funds, kFundColumns,
                                       PagedControls{ui_->超级列表框5, ui_->编辑框页数1, ui_->透明标签10,
                                                     ui_->透明标签11, ui_->资金明细查询},
                                       [this] {
                                           RecordFilters filters;
                                           filters.type = toGbk(ui_->组合框_资金明细->currentText());
                                           filters.from = recordDate(*ui_->日期框1);
                                           filters.to = recordDate(*ui_->日期框2);
                                           return filters;
                                       });
    // A new type or date starts again at page 1 with the next query.
    connect(ui_->组合框_资金明细, &QComboBox::activated, this, [this] { records_->resetPage(); });
    connect(ui_->日期框1, &QDateEdit::dateChanged, this, [this] { records_->resetPage(); });
    connect(ui_->日期框2, &QDateEdit::dateChanged, this, [this] { records_->resetPage(); });

    QTableView* list = ui_->超级列表框5;
    menu_ = new QMenu(QStringLiteral("资金明细导出"), list);
    menu_->setObjectName(QStringLiteral("资金明细导出"));
    menu_->addAction(QStringLiteral("导出本页资金明细"), this,
                     [this] { exportShownRows(context_, this, messages_, records_->model().rows()); });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &FundsPage::showMenu);
}

FundsPage::~FundsPage() = default;

void FundsPage::showMenu(const QPoint& position)
{
    menu_->popup(ui_->超级列表框5->viewport()->mapToGlobal(position));
}

} // namespace orvane
