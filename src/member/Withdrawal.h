#pragma once
// A withdrawal of part of the balance to the bound WeChat OpenID, with its 2 % fee: the checks of
// the amount before anything is sent, the confirmation, the request and its answer rule.
#include "protocol/Outcome.h"
#include "protocol/PlatformClient.h"
#include "text/Money.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// 2 % of the amount, exact ("2" for 100, "2.002" for 100.1).
Money withdrawalFee(Money amount);

// An amount the user may ask for, with its fee and the texts the request carries.
struct WithdrawalRequest {
    std::string amountText; // as typed, surrounding spaces removed
    std::string feeText;    // the fee's shortest exact text
};

struct WithdrawalCheck {
    std::optional<WithdrawalRequest> request; // set when the amount may be sent
    FormCheck refusal;                        // why not, otherwise
};
// The amount must be a positive number of yuan with at most two decimals and, when the balance is
// known, not above it.
WithdrawalCheck checkWithdrawal(std::string_view amountText, std::optional<Money> balance);

// "您提现了：" amount " 手续费：" fee: asked with Yes and No.
std::string withdrawalQuestion(const WithdrawalRequest& request);

// Success when the answer contains "1|yes"; any other answer is shown as it stands, and a
// transport failure is reported with its own text. No box has an icon.
Outcome withdrawalOutcome(std::string_view answer, const WithdrawalRequest& request);
Outcome requestWithdrawal(const PlatformClient& client, const WithdrawalRequest& request);

} // namespace orvane
