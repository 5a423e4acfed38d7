#include "account/RechargeRules.h"

#include "text/Text.h"

namespace orvane {

namespace {

const Money kPlatformMinimum = Money::fromYuan(1);
const Money kGatewayMinimum = Money::fromYuan(100);

} // namespace

RechargeAmount checkRechargeAmount(RechargeChannel channel, std::string_view typed)
{
    const std::optional<Money> amount = parseMoney(typed);
    if (!amount) {
        return {{}, UserMessage{utf8ToGbk("请输入正确的充值金额")}};
    }
    if (channel == RechargeChannel::Platform) {
        if (*amount < kPlatformMinimum) {
            return {{}, UserMessage{utf8ToGbk("金额请大于1元")}};
        }
    } else if (*amount < kGatewayMinimum || amount->decimals() > 0) {
        return {{}, UserMessage{utf8ToGbk("金额请大于100元，且为整数")}};
    }
    return {amount->text(), std::nullopt};
}

std::chrono::milliseconds orderDeadline(std::chrono::milliseconds start)
{
    return start + std::chrono::seconds(kOrderSeconds + 1);
}

OrderStatus judgeOrderStatus(std::string_view answer, std::chrono::milliseconds now,
                             std::chrono::milliseconds deadline)
{
    if (trim(answer) == "1") {
        return {OrderState::Paid, 0};
    }
    if (now >= deadline) {
        return {OrderState::TimedOut, 0};
    }
    const auto left = deadline - now;
    // Whole seconds rounded up: 300 at one second after the start, 1 in the last second.
    return {OrderState::Waiting, static_cast<int>((left.count() + 999) / 1000)};
}

std::string countdownText(int secondsLeft)
{
    return utf8ToGbk("订单有效倒计时：") + std::to_string(secondsLeft) + utf8ToGbk(" 秒");
}

std::vector<std::string> platformAmounts()
{
    return {"1", "5", "10", "30", "40", "50", "60", "70", "80", "90", "100", "300", "500", "1000", ""};
}

std::vector<std::string> gatewayAmounts()
{
    std::vector<std::string> amounts = platformAmounts();
    std::erase(amounts, std::string());
    return amounts;
}

} // namespace orvane
