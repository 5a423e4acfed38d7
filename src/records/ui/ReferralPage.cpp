#include "records/ui/ReferralPage.h"

#include "gui/AppContext.h"
#include "gui/CalendarTime.h"
#include "gui/GbkText.h"
#include "records/ui/PagedRecords.h"

#include "ui_ReferralPage.h"

namespace orvane {

ReferralPage::ReferralPage(AppContext& context, PageHost& host, QWidget* parent)
    : MainPage(context, host, parent), ui_(std::make_unique<Ui::ReferralPage>()),
      messages_(context.messages(), this)
{
    ui_->setupUi(this);
    ui_->日期框7->setDate(today(context_.clock()));
    ui_->日期框8->setDate(today(context_.clock()));
    records_ =
        std::make_unique<PagedRecords>(*this, context_, messages_, RecordKind::Rebates, kRebateColumns,
                                       PagedControls{ui_->超级列表框10, ui_->编辑框页数4, ui_->透明标签36,
                                                     ui_->透明标签37, ui_->资金明细查询1},
                                       [this] {
                                           RecordFilters filters;
                                           filters.type = toGbk(ui_->组合框_资金明细1->currentText());
                                           filters.from = recordDate(*ui_->日期框7);
                                           filters.to = recordDate(*ui_->日期框8);
                                           return filters;
                                       });
}

ReferralPage::~ReferralPage() = default;

QWidget* ReferralPage::linkArea() const
{
    return ui_->推广链接区;
}

bool ReferralPage::startEntryCommand()
{
    emit entered();
    records_->query();
    return true;
}

} // namespace orvane
