#include "member/ui/MemberPage.h"

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageMessages.h"
#include "gui/RowTableModel.h"
#include "member/MemberInfo.h"
#include "protocol/StartupRequests.h"

#include "ui_MemberPage.h"

#include <array>

namespace orvane {

namespace {

constexpr std::array<ListColumn, 5> kLevelColumns{{
    {"", 0},
    {"等级", 80, ListColumn::Text, ListColumn::Centred},
    {"折扣", 80, ListColumn::Text, ListColumn::Centred},
    {"可同时获取最大号码数", 180, ListColumn::Text, ListColumn::Centred},
    {"对应金额", 80, ListColumn::Text, ListColumn::Centred},
}};

std::string levelCell(const LevelRow& row, int column)
{
    switch (column) {
    case 1:
        return row.level;
    case 2:
        return row.discount;
    case 3:
        return row.numbersAtOnce;
    case 4:
        return row.totalRecharge;
    default:
        return {};
    }
}

} // namespace

MemberPage::MemberPage(AppContext& context, PageHost& host, QWidget* parent)
    : MainPage(context, host, parent), ui_(std::make_unique<Ui::MemberPage>()),
      messages_(context.messages(), this)
{
    ui_->setupUi(this);
    levels_ = new RowTableModel<LevelRow>(kLevelColumns, levelCell, ui_->超级列表框12);
    levels_->showIn(*ui_->超级列表框12);
    connect(ui_->超级链接框5, &QLabel::linkActivated, this, &MemberPage::apiAccountRequested);
}

MemberPage::~MemberPage() = default;

bool MemberPage::startEntryCommand()
{
    info_.start([this](TaskRun& run) {
        const PlatformClient& client = run.client();
        MemberInfoOutcome outcome = requestMemberInfo(client);
        run.post([this, outcome = std::move(outcome), hold = run.hold()] { showInfo(outcome, hold); });
    });
    if (levels_->rows().empty()) {
        levelTable_.start([this](TaskRun& run) {
            const PlatformClient& client = run.client();
            std::vector<LevelRow> rows = requestLevelTable(client);
            run.post([this, rows = std::move(rows)] { levels_->replaceRows(rows); });
        });
    }
    return true;
}

void MemberPage::summaryArrived(const AccountSummary& summary)
{
    if (shownOnce_) {
        ui_->标签_用户余额->setText(fromGbk(summary.balance));
    }
}

void MemberPage::showInfo(const MemberInfoOutcome& outcome, const TaskHold& hold)
{
    ui_->标签_用户名->setText(fromGbk(context_.login().account));
    if (outcome.message) {
        messages_.show(*outcome.message, hold);
    }
    if (!outcome.value) {
        return;
    }
    const MemberInfo& info = *outcome.value;
    shownOnce_ = true;
    ui_->标签_用户类型->setText(fromGbk(info.userType));
    ui_->标签_用户余额->setText(fromGbk(info.balance));
    ui_->标签_用户等级->setText(fromGbk(info.levelText));
    ui_->标签_同时取号数->setText(fromGbk(info.numbersAtOnce));
    ui_->标签_QQ号->setText(fromGbk(info.qq));
    ui_->标签_Email->setText(fromGbk(info.email));
}

} // namespace orvane
