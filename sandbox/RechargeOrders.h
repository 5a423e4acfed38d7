#pragma once
// Recharge orders of both channels: the platform's own page and the payment gateway. An order
// waits until it is paid (through the control endpoint, standing in for the payer's app); paying
// credits the amount to the account.
#include "Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::sandbox {

struct RechargeOrder {
    std::string id; // the order number the client polls with: "CZ" + China time + six digits
    std::string account;
    std::string channel; // "platform" or "gateway"
    std::int64_t amountCents = 0;
    std::string state;            // "waiting" or "paid"
    std::string nonce, gatewayNo; // gateway orders only
    std::int64_t qrNotReady = 0;  // gateway orders: "not ready" answers still to give
};

// Creates a waiting order; gateway orders get a nonce and the gateway's own number too.
RechargeOrder createOrder(Connection& db, const std::string& account, std::string_view channel,
                          std::int64_t amountCents, std::int64_t qrNotReady, std::int64_t now);
std::optional<RechargeOrder> findOrder(Connection& db, const std::string& id);

enum class Payment { Paid, AlreadyPaid, Unknown };
// Marks the order paid and credits its amount with a ledger row.
Payment payOrder(Connection& db, const std::string& id, std::int64_t now);

} // namespace orvane::sandbox
