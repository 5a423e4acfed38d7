#pragma once
// Page 9 "邀请链接": the referral link's area at the top (filled by the referral feature) and the
// account's rebates by dates, page by page, below it.
#include "gui/MainPage.h"
#include "gui/PageMessages.h"

#include <memory>

namespace Ui {
class ReferralPage;
}

namespace orvane {

class PagedRecords;

class ReferralPage final : public MainPage {
    Q_OBJECT
public:
    ReferralPage(AppContext& context, PageHost& host, QWidget* parent = nullptr);
    ~ReferralPage() override;

    // The empty area "推广链接区" where the referral link's panel goes.
    QWidget* linkArea() const;

    // "查看邀请链接": the rebate query starts, and entered() lets the link's panel fill itself.
    bool startEntryCommand() override;

signals:
    void entered();

private:
    std::unique_ptr<Ui::ReferralPage> ui_;
    PageMessages messages_;
    std::unique_ptr<PagedRecords> records_; // last: its worker ends first
};

} // namespace orvane
