#pragma once
// The decisions of a recharge: which amounts a channel takes, how long an order waits for its
// payment, how an order-status answer is judged, and the texts of the countdown. An order's time
// is counted in ticks of its status timer, one a second.
#include "protocol/UserMessage.h"
#include "text/Money.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

enum class RechargeChannel { Platform, Gateway };

// The countdown of a new order: its first status tick shows 300 and its 300th shows 1; the 301st
// tick's answer, unless it is a payment, ends the order.
inline constexpr int kOrderSeconds = 300;
// How often the gateway's QR picture is asked for before the user is told.
inline constexpr int kQrFetchAttempts = 10;
inline constexpr std::chrono::milliseconds kRechargeTickPeriod{1000};

struct RechargeAmount {
    std::string text;  // what the order carries: the amount as typed, trimmed
    FormCheck refusal; // set when no request may be sent
};
// The platform channel takes 1 yuan or more, the gateway whole amounts of 100 or more; what is no
// amount at all is refused as well.
RechargeAmount checkRechargeAmount(RechargeChannel channel, std::string_view typed);

enum class OrderState { Waiting, Paid, TimedOut };
// The answer of a tick that found `countdown` seconds left (0 once they have run out) is looked at
// first: "1" is a payment even when the time has run out; otherwise the order waits while seconds
// are left and times out when none are.
OrderState judgeOrderStatus(std::string_view answer, int countdown);

// "订单有效倒计时：" seconds " 秒" (GBK).
std::string countdownText(int secondsLeft);

// The amounts the two channels offer (GBK): the platform's list with its empty entry last, and
// the gateway's (the platform's without the empty entry; below 100 is refused when sent).
std::vector<std::string> platformAmounts();
std::vector<std::string> gatewayAmounts();

} // namespace orvane
