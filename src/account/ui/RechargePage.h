#pragma once
// Page "扫码充值": tops the balance up by a QR code through two channels on 高级选择夹1. The
// platform channel ("支付宝扫码") orders at the platform's recharge page and shows the payment
// address as a QR picture from the QR-image service; the gateway channel ("大额通道") orders at
// the payment gateway, then asks it for the QR picture (timer 读取二维码) a bounded number of
// times. Each channel keeps its own pending order and polls its status once a second (timers
// 充值时钟小额 and 充值时钟大额) until it is paid or its 300 seconds, counted in ticks of that
// precise timer, have run out. Every request runs on a worker; the answer is handled on the GUI thread.
#include "account/RechargeRequests.h"
#include "account/RechargeRules.h"
#include "gui/BackgroundTask.h"
#include "gui/MainPage.h"
#include "gui/PageMessages.h"

#include <array>
#include <chrono>
#include <memory>
#include <string>

namespace Ui {
class RechargePage;
}

namespace orvane {

class Timer;

class RechargePage final : public MainPage {
    Q_OBJECT
public:
    RechargePage(AppContext& context, PageHost& host, QWidget* parent = nullptr);
    ~RechargePage() override;

    // The menu entry "扫码充值": the recharge notice, the first entries, the QR group hidden while
    // no order is pending.
    bool startEntryCommand() override;

    // For tests: the three timers.
    const Timer& qrTimer() const { return *qrTimer_; }
    const Timer& statusTimer(RechargeChannel channel) const;

signals:
    // An order was paid: the frame refreshes the balance once.
    void paid();

private:
    struct PendingOrder {
        std::string number;            // empty while no order is being polled
        int countdown = kOrderSeconds; // lowered by each status tick, down to 0
        GatewayOrder gateway;
        int qrAttempts = 0;
    };

    void openPlatformQr();
    void platformOrderAnswered(const PlatformOrder& order, const std::string& image, TaskHold hold);
    void orderAtGateway();
    void gatewayOrderAnswered(const GatewayOrder& order);
    void fetchGatewayQr();
    void gatewayQrAnswered(const std::string& customerOrderNumber, const std::string& image);
    void pollStatus(RechargeChannel channel);
    void statusAnswered(RechargeChannel channel, const std::string& number, int countdown,
                        const std::string& answer);
    void endOrder(RechargeChannel channel);
    void setChannelEnabled(RechargeChannel channel, bool enabled);
    void setStatus(const QString& text);
    bool anyOrderPending() const;
    PendingOrder& order(RechargeChannel channel);
    Timer& timerOf(RechargeChannel channel) const;
    BackgroundTask& statusTaskOf(RechargeChannel channel);

    std::unique_ptr<Ui::RechargePage> ui_;
    PageMessages messages_;
    std::array<PendingOrder, 2> orders_;
    std::unique_ptr<Timer> qrTimer_;             // 读取二维码
    std::unique_ptr<Timer> platformStatusTimer_; // 充值时钟小额
    std::unique_ptr<Timer> gatewayStatusTimer_;  // 充值时钟大额
    // Last members: their workers end before the rest goes.
    BackgroundTask platformOrderTask_;
    BackgroundTask gatewayOrderTask_;
    BackgroundTask qrTask_;
    BackgroundTask platformStatusTask_;
    BackgroundTask gatewayStatusTask_;
};

} // namespace orvane
