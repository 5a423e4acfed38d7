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
    return {trim(typed), std::nullopt};
}

OrderState judgeOrderStatus(std::string_view answer, int countdown)
{
    if (trim(answer) == "1") {
        return OrderState::Paid;
    }
    return countdown > 0 ? OrderState::Waiting : OrderState::TimedOut;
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
