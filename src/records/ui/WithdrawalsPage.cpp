#include "records/ui/WithdrawalsPage.h"

#include "gui/AppContext.h"
#include "records/ui/PagedRecords.h"

#include "ui_WithdrawalsPage.h"

namespace orvane {

WithdrawalsPage::WithdrawalsPage(AppContext& context, PageHost& host, QWidget* parent)
    : MainPage(context, host, parent), ui_(std::make_unique<Ui::WithdrawalsPage>()),
      messages_(context.messages(), this)
{
    ui_->setupUi(this);
    records_ = std::make_unique<PagedRecords>(
        *this, context_, messages_, RecordKind::Withdrawals, kWithdrawalColumns,
        PagedControls{ui_->超级列表框4, ui_->编辑框页数3, ui_->透明标签30, ui_->透明标签31,
                      ui_->查询提现记录},
        [] { return RecordFilters{}; });
}

WithdrawalsPage::~WithdrawalsPage() = default;

} // namespace orvane
