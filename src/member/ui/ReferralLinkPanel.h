#pragma once
// The referral part of the page "邀请链接": the figures (accounts recruited, rebates earned) with
// their refresh, the personal registration link, its copy and its shortening.
#include <QWidget>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"

#include <memory>

namespace Ui {
class ReferralLinkPanel;
}

namespace orvane {

class AppContext;

class ReferralLinkPanel final : public QWidget {
    Q_OBJECT
public:
    explicit ReferralLinkPanel(AppContext& context, QWidget* parent = nullptr);
    ~ReferralLinkPanel() override;

    // The page is opened: the long link is written again and the figures are asked for.
    void open();
    // "刷新推广信息": a click while the request still runs is ignored; the button stays enabled.
    void refreshFigures();

private:
    std::string link() const; // GBK
    void shorten();
    void copy();

    AppContext& context_;
    std::unique_ptr<Ui::ReferralLinkPanel> ui_;
    PageMessages messages_;
    // Last: their workers end before the rest goes.
    BackgroundTask figures_{this, context_};
    BackgroundTask shortening_{this, context_};
};

} // namespace orvane
