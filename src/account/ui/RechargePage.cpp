#include "account/ui/RechargePage.h"

#include "gui/AppContext.h"
#include "gui/Clock.h"
#include "gui/GbkText.h"
#include "gui/PageMessages.h"
#include "gui/PngPicture.h"
#include "protocol/QrImage.h"
#include "text/Text.h"

#include "ui_RechargePage.h"

#include <algorithm>

namespace orvane {

namespace {

const QString kLoading = QStringLiteral("正在加载二维码");
const QString kPaid = QStringLiteral("恭喜：充值成功");
const QString kQrFailed = QStringLiteral("二维码获取失败,请等3秒后重试");

std::size_t slot(RechargeChannel channel)
{
    return channel == RechargeChannel::Platform ? 0 : 1;
}

void fillAmounts(QComboBox* box, const std::vector<std::string>& amounts)
{
    for (const std::string& amount : amounts) {
        box->addItem(fromGbk(amount));
    }
}

} // namespace

RechargePage::RechargePage(AppContext& context, PageHost& host, QWidget* parent)
    : MainPage(context, host, parent), ui_(std::make_unique<Ui::RechargePage>()),
      messages_(context.messages(), this), platformOrderTask_(this, context), gatewayOrderTask_(this, context),
      qrTask_(this, context), platformStatusTask_(this, context), gatewayStatusTask_(this, context)
{
    ui_->setupUi(this);
    fillAmounts(ui_->组合框5, platformAmounts());
    fillAmounts(ui_->组合框3, gatewayAmounts());
    ui_->倒计时->setTextFormat(Qt::PlainText);
    ui_->充值_公告->setTextFormat(Qt::PlainText);
    ui_->透明标签17->setTextFormat(Qt::PlainText);
    ui_->分组框3->hide();

    qrTimer_ = context_.clock().createTimer(this, [this] { fetchGatewayQr(); });
    platformStatusTimer_ =
        context_.clock().createTimer(this, [this] { pollStatus(RechargeChannel::Platform); });
    gatewayStatusTimer_ =
        context_.clock().createTimer(this, [this] { pollStatus(RechargeChannel::Gateway); });
    // Their ticks are the seconds of the countdown.
    platformStatusTimer_->setAccuracy(TimerAccuracy::Precise);
    gatewayStatusTimer_->setAccuracy(TimerAccuracy::Precise);

    connect(ui_->按钮22, &QPushButton::clicked, this, &RechargePage::openPlatformQr);
    connect(ui_->按钮1, &QPushButton::clicked, this, &RechargePage::orderAtGateway);
}

RechargePage::~RechargePage() = default;

bool RechargePage::startEntryCommand()
{
    ui_->充值_公告->setText(fromGbk(replaceAll(context_.serverConfig().rechargeNotice, "<br>", "\n")));
    ui_->组合框1->setCurrentIndex(0);
    ui_->组合框5->setCurrentIndex(0);
    if (!anyOrderPending()) {
        ui_->分组框3->hide();
    }
    return true;
}

const Timer& RechargePage::statusTimer(RechargeChannel channel) const
{
    return timerOf(channel);
}

void RechargePage::openPlatformQr()
{
    if (platformOrderTask_.isRunning()) {
        return;
    }
    const RechargeAmount amount =
        checkRechargeAmount(RechargeChannel::Platform, toGbk(ui_->组合框5->currentText()));
    if (amount.refusal) {
        messages_.show(*amount.refusal);
        return;
    }
    // A new order replaces this channel's own pending one; the other channel's goes on.
    platformStatusTimer_->stop();
    order(RechargeChannel::Platform) = {};
    setChannelEnabled(RechargeChannel::Platform, false);
    setStatus(kLoading);
    ui_->分组框3->show();
    platformOrderTask_.start([this, pageBase = context_.config().rechargePageBase,
                              qrBase = context_.config().qrImageBase,
                              amountText = amount.text](TaskRun& run) {
        const PlatformClient& client = run.client();
        const PlatformOrder placed =
            parsePlatformOrder(requestPlatformOrder(client, pageBase, amountText, run.stopToken()));
        std::string image;
        if (!placed.paymentAddress.empty()) {
            image = downloadQrImage(qrImageAddress(qrBase, placed.paymentAddress), run.stopToken());
        }
        run.post([this, placed, image, hold = run.hold()] { platformOrderAnswered(placed, image, hold); });
    });
}

void RechargePage::platformOrderAnswered(const PlatformOrder& placed, const std::string& image, TaskHold hold)
{
    if (placed.orderNumber.empty() || placed.paymentAddress.empty() || !isPicture(image)) {
        messages_.say(kQrFailed, std::move(hold));
        setChannelEnabled(RechargeChannel::Platform, true);
        setStatus(QStringLiteral("金额请大于1元"));
        if (!anyOrderPending()) {
            ui_->分组框3->hide();
        }
        return;
    }
    PendingOrder& pending = order(RechargeChannel::Platform);
    pending.number = placed.orderNumber;
    ui_->分组框3->show();
    showPicture(ui_->图片框2, image);
    platformStatusTimer_->start(static_cast<int>(kRechargeTickPeriod.count()));
}

void RechargePage::orderAtGateway()
{
    if (gatewayOrderTask_.isRunning() || qrTask_.isRunning()) {
        return;
    }
    const RechargeAmount amount =
        checkRechargeAmount(RechargeChannel::Gateway, toGbk(ui_->组合框3->currentText()));
    if (amount.refusal) {
        messages_.show(*amount.refusal);
        return;
    }
    qrTimer_->stop();
    gatewayStatusTimer_->stop();
    order(RechargeChannel::Gateway) = {};
    setChannelEnabled(RechargeChannel::Gateway, false);
    setStatus(kLoading);
    ui_->分组框3->show();
    gatewayOrderTask_.start(
        [this, gatewayBase = context_.config().paymentGatewayBase, amountText = amount.text](TaskRun& run) {
            const PlatformClient& client = run.client();
            const GatewayOrder placed =
                parseGatewayOrder(requestGatewayOrder(client, gatewayBase, amountText, run.stopToken()));
            run.post([this, placed] { gatewayOrderAnswered(placed); });
        });
}

void RechargePage::gatewayOrderAnswered(const GatewayOrder& placed)
{
    if (!placed.complete()) {
        setStatus(QStringLiteral("请重新点击充值"));
        ui_->图片框2->clear();
        setChannelEnabled(RechargeChannel::Gateway, true);
        return;
    }
    PendingOrder& pending = order(RechargeChannel::Gateway);
    pending.gateway = placed;
    pending.qrAttempts = 0;
    qrTimer_->start(static_cast<int>(kRechargeTickPeriod.count()));
}

void RechargePage::fetchGatewayQr()
{
    qrTimer_->stop();
    qrTask_.start([this, gatewayBase = context_.config().paymentGatewayBase,
                   ids = order(RechargeChannel::Gateway).gateway](TaskRun& run) {
        const std::string address =
            parseGatewayQrAddress(requestGatewayQrAddress(gatewayBase, ids, run.stopToken()));
        const std::string image = address.empty() ? std::string() : downloadQrImage(address, run.stopToken());
        run.post([this, customer = ids.customerOrderNumber, image] { gatewayQrAnswered(customer, image); });
    });
}

void RechargePage::gatewayQrAnswered(const std::string& customerOrderNumber, const std::string& image)
{
    PendingOrder& pending = order(RechargeChannel::Gateway);
    if (pending.gateway.customerOrderNumber != customerOrderNumber || !pending.number.empty()) {
        return; // an order placed since, or one already shown
    }
    if (isPicture(image)) {
        pending.number = customerOrderNumber;
        ui_->分组框3->show();
        showPicture(ui_->图片框2, image);
        gatewayStatusTimer_->start(static_cast<int>(kRechargeTickPeriod.count()));
        return;
    }
    if (++pending.qrAttempts < kQrFetchAttempts) {
        qrTimer_->start(static_cast<int>(kRechargeTickPeriod.count()));
        return;
    }
    pending = {};
    setStatus(QStringLiteral("请重新点击充值"));
    setChannelEnabled(RechargeChannel::Gateway, true);
    messages_.say(kQrFailed);
}

void RechargePage::pollStatus(RechargeChannel channel)
{
    PendingOrder& pending = order(channel);
    if (pending.number.empty()) {
        timerOf(channel).stop();
        return;
    }
    // Every tick is a second of the order, also one that sends nothing because the last answer
    // is outstanding.
    const int countdown = pending.countdown;
    pending.countdown = std::max(0, countdown - 1);
    BackgroundTask& task = statusTaskOf(channel);
    if (task.isRunning()) {
        return;
    }
    task.start([this, channel, number = pending.number, countdown](TaskRun& run) {
        const std::string answer = requestOrderStatus(run.client(), number);
        run.post([this, channel, number, countdown, answer] {
            statusAnswered(channel, number, countdown, answer);
        });
    });
}

void RechargePage::statusAnswered(RechargeChannel channel, const std::string& number, int countdown,
                                  const std::string& answer)
{
    PendingOrder& pending = order(channel);
    if (pending.number != number) {
        return; // replaced by a newer order of this channel
    }
    switch (judgeOrderStatus(answer, countdown)) {
    case OrderState::Waiting:
        // A payment message stays until a new order is started.
        if (ui_->倒计时->text() != kPaid) {
            setStatus(fromGbk(countdownText(countdown)));
        }
        return;
    case OrderState::Paid:
        timerOf(channel).stop();
        emit paid();
        setStatus(kPaid);
        ui_->图片框2->clear();
        break;
    case OrderState::TimedOut:
        timerOf(channel).stop();
        setStatus(QStringLiteral("当前订单超时，请重新操作！"));
        break;
    }
    endOrder(channel);
}

void RechargePage::endOrder(RechargeChannel channel)
{
    order(channel) = {};
    setChannelEnabled(channel, true);
}

void RechargePage::setChannelEnabled(RechargeChannel channel, bool enabled)
{
    if (channel == RechargeChannel::Platform) {
        ui_->组合框5->setEnabled(enabled);
        ui_->按钮22->setEnabled(enabled);
    } else {
        ui_->组合框3->setEnabled(enabled);
        ui_->按钮1->setEnabled(enabled);
    }
}

void RechargePage::setStatus(const QString& text)
{
    ui_->倒计时->setText(text);
}

bool RechargePage::anyOrderPending() const
{
    for (const PendingOrder& pending : orders_) {
        if (!pending.number.empty() || !pending.gateway.customerOrderNumber.empty()) {
            return true;
        }
    }
    return false;
}

RechargePage::PendingOrder& RechargePage::order(RechargeChannel channel)
{
    return orders_[slot(channel)];
}

Timer& RechargePage::timerOf(RechargeChannel channel) const
{
    return channel == RechargeChannel::Platform ? *platformStatusTimer_ : *gatewayStatusTimer_;
}

BackgroundTask& RechargePage::statusTaskOf(RechargeChannel channel)
{
    return channel == RechargeChannel::Platform ? platformStatusTask_ : gatewayStatusTask_;
}

} // namespace orvane
