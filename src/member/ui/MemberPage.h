#pragma once
// Page 11 "会员中心": the account's standing (type, balance, level with its discount, numbers at
// once, contact data) and the table of member levels, requested once per run once it has rows.
#include "gui/BackgroundTask.h"
#include "gui/MainPage.h"
#include "gui/PageMessages.h"
#include "member/MemberInfo.h"

#include <memory>

namespace Ui {
class MemberPage;
}

namespace orvane {

template <typename Row> class RowTableModel;

class MemberPage final : public MainPage {
    Q_OBJECT
public:
    MemberPage(AppContext& context, PageHost& host, QWidget* parent = nullptr);
    ~MemberPage() override;

    // The menu entry "会员中心": the account's standing, and the level table while it is empty.
    bool startEntryCommand() override;
    // Each summary pass: once the page shows the account, its balance is the status bar's.
    void summaryArrived(const AccountSummary& summary) override;

signals:
    // The link "点击查看API账户名": the API account window, modally, behind the security check.
    void apiAccountRequested();

private:
    void showInfo(const MemberInfoOutcome& outcome, const TaskHold& hold);

    std::unique_ptr<Ui::MemberPage> ui_;
    RowTableModel<LevelRow>* levels_; // the rows of 超级列表框12, owned by the list
    bool shownOnce_ = false;          // the labels hold an answer, no longer "#"
    PageMessages messages_;
    // Last: their workers end before the rest goes.
    BackgroundTask info_{this, context_};
    BackgroundTask levelTable_{this, context_};
};

} // namespace orvane
