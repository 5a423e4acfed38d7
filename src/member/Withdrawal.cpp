#include "member/Withdrawal.h"

#include "member/NetworkFailure.h"
#include "text/Text.h"

namespace orvane {

namespace {

constexpr int kAmountDecimals = 2;

WithdrawalCheck refused(const char* textUtf8)
{
    return {std::nullopt, UserMessage{utf8ToGbk(textUtf8)}};
}

} // namespace

Money withdrawalFee(Money amount)
{
    // Exact for the amounts the check lets through (at most two decimals, twelve whole digits).
    return amount.times(2, 100).value_or(Money{});
}

WithdrawalCheck checkWithdrawal(std::string_view amountText, std::optional<Money> balance)
{
    const std::optional<Money> amount = parseMoney(amountText);
    if (!amount || amount->decimals() > kAmountDecimals || !amount->isPositive()) {
        return refused("请输入正确的提现金额（大于0，最多两位小数）");
    }
    if (balance && *amount > *balance) {
        return refused("提现金额不能大于账户余额");
    }
    return {WithdrawalRequest{trim(amountText), withdrawalFee(*amount).text()}, std::nullopt};
}

std::string withdrawalQuestion(const WithdrawalRequest& request)
{
    return utf8ToGbk("您提现了：") + request.amountText + utf8ToGbk(" 手续费：") + request.feeText;
}

Outcome withdrawalOutcome(std::string_view answer, const WithdrawalRequest& request)
{
    if (contains(answer, "1|yes")) {
        return Outcome::success(UserMessage{utf8ToGbk("操作成功！申请提现金额为：") + request.amountText +
                                            utf8ToGbk("元 \n\n后台会在1-5分钟内进行提现处理！")});
    }
    if (trim(answer).empty()) {
        return memberRequestUnanswered();
    }
    return Outcome::refused({std::string(answer)});
}

Outcome requestWithdrawal(const PlatformClient& client, const WithdrawalRequest& request)
{
    const Credentials& credentials = client.credentials();
    const std::string answer = client.form(RequestKind::Changing, "?t=carry",
                                           {{"zh", credentials.account},
                                            {"mm", credentials.password},
                                            {"txje", request.amountText},
                                            {"sxf", request.feeText}});
    return withdrawalOutcome(answer, request);
}

} // namespace orvane
