#pragma once
// Page 3 "资金明细": the account's fund details by type and dates, page by page, and the menu
// "资金明细导出" of its list.
#include "gui/MainPage.h"
#include "gui/PageMessages.h"

#include <memory>

class QPoint;
class QMenu;

namespace Ui {
class FundsPage;
}

namespace orvane {

class PagedRecords;

class FundsPage final : public MainPage {
    Q_OBJECT
public:
    FundsPage(AppContext& context, PageHost& host, QWidget* parent = nullptr);
    ~FundsPage() override;

private:
    void showMenu(const QPoint& position);

    std::unique_ptr<Ui::FundsPage> ui_;
    PageMessages messages_;
    QMenu* menu_;                           // "资金明细导出", owned by the list
    std::unique_ptr<PagedRecords> records_; // last: its worker ends first
};

} // namespace orvane
