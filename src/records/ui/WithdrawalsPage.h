#pragma once
// Page 6 "提现记录": the account's withdrawals, page by page.
#include "gui/MainPage.h"
#include "gui/PageMessages.h"

#include <memory>

namespace Ui {
class WithdrawalsPage;
}

namespace orvane {

class PagedRecords;

class WithdrawalsPage final : public MainPage {
    Q_OBJECT
public:
    WithdrawalsPage(AppContext& context, PageHost& host, QWidget* parent = nullptr);
    ~WithdrawalsPage() override;

private:
    std::unique_ptr<Ui::WithdrawalsPage> ui_;
    PageMessages messages_;
    std::unique_ptr<PagedRecords> records_; // last: its worker ends first
};

} // namespace orvane
