#include "member/ui/ReferralLinkPanel.h"

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageMessages.h"
#include "member/LinkShortening.h"
#include "member/Referral.h"
#include "platform/gui/Clipboard.h"

#include "ui_ReferralLinkPanel.h"

namespace orvane {

ReferralLinkPanel::ReferralLinkPanel(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context), ui_(std::make_unique<Ui::ReferralLinkPanel>()),
      messages_(context.messages(), this)
{
    ui_->setupUi(this);
    connect(ui_->按钮_刷新推广信息, &QPushButton::clicked, this, &ReferralLinkPanel::refreshFigures);
    connect(ui_->按钮_缩短推广链接, &QPushButton::clicked, this, &ReferralLinkPanel::shorten);
    connect(ui_->按钮_复制推广链接, &QPushButton::clicked, this, &ReferralLinkPanel::copy);
}

ReferralLinkPanel::~ReferralLinkPanel() = default;

std::string ReferralLinkPanel::link() const
{
    return referralLink(context_.endpoints().accountBase, context_.login().account);
}

void ReferralLinkPanel::open()
{
    refreshFigures();
    ui_->编辑框_邀请链接->setText(fromGbk(link()));
}

void ReferralLinkPanel::refreshFigures()
{
    figures_.start([this](TaskRun& run) {
        const PlatformClient& client = run.client();
        const std::optional<ReferralFigures> figures = requestReferralFigures(client);
        if (figures) {
            run.post([this, figures = *figures] {
                ui_->推广人数->setText(fromGbk(figures.count));
                ui_->推广余额->setText(fromGbk(figures.balance));
            });
        }
    });
}

void ReferralLinkPanel::shorten()
{
    const std::string longLink = link();
    shortening_.start(
        [this, base = context_.config().urlShortenerBase, longLink](TaskRun& run) {
            ShortenedLink shortened = shortenLink(base, longLink, run.stopToken());
            run.post([this, longLink, shortened = std::move(shortened), hold = run.hold()] {
                ui_->编辑框_邀请链接->setText(fromGbk(shortened.value.value_or(longLink)));
                if (!shortened.succeeded()) {
                    messages_.show(*shortened.message, hold);
                }
            });
        },
        {{ui_->按钮_缩短推广链接}});
}

void ReferralLinkPanel::copy()
{
    context_.clipboard().setText(ui_->编辑框_邀请链接->text());
}

} // namespace orvane
