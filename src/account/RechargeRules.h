#pragma once
// The decisions of a recharge: which amounts a channel takes, how long an order waits for its
// payment, how an order-status answer is judged, and the texts of the countdown. Time is the
// clock seam's time, in milliseconds, so a slow answer does not stretch an order.
#include "protocol/UserMessage.h"
#include "text/Money.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

enum class RechargeChannel { Platform, Gateway };

// Seconds an order waits for its payment; the countdown shows 300 one second after the start
// and 1 at the 300th second, and the next answer that is not a payment ends the order.
inline constexpr int kOrderSeconds = 300;
// How often the gateway's QR picture is asked for before the user is told.
inline constexpr int kQrFetchAttempts = 10;
inline constexpr std::chrono::milliseconds kRechargeTickPeriod{1000};

struct RechargeAmount {
    std::string text;                   // what the order carries: the amount's shortest exact text
    std::optional<UserMessage> refusal; // set when no request may be sent
};
// The platform channel takes 1 yuan or more, the gateway whole amounts of 100 or more; what is no
// amount at all is refused as well.
RechargeAmount checkRechargeAmount(RechargeChannel channel, std::string_view typed);

// When an order started at `start` has run out.
std::chrono::milliseconds orderDeadline(std::chrono::milliseconds start);

enum class OrderState { Waiting, Paid, TimedOut };
struct OrderStatus {
    OrderState state = OrderState::Waiting;
    int secondsLeft = 0; // while waiting
};
// The answer is looked at first: "1" is a payment even when the time has run out; otherwise the
// order times out once now reaches the deadline.
OrderStatus judgeOrderStatus(std::string_view answer, std::chrono::milliseconds now,
                             std::chrono::milliseconds deadline);

// "订单有效倒计时：" seconds " 秒" (GBK).
std::string countdownText(int secondsLeft);

// The amounts the two channels offer (GBK): the platform's list with its empty entry last, and
// the gateway's (the platform's without the empty entry; below 100 is refused when sent).
std::vector<std::string> platformAmounts();
std::vector<std::string> gatewayAmounts();

} // namespace orvane
