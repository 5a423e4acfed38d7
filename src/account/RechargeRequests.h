#pragma once
// The requests of a recharge by QR code: the order at the platform's recharge page or at the
// payment gateway, the gateway's QR address, and the order status at the platform. Answers are
// the texts SessionTransport returns (GBK), each call ending early on its stop; parsers read the JSON members
// the client relies on.
#include "protocol/PlatformClient.h"

#include <stop_token>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr int kRechargeRequestTimeoutSeconds = 5;

// The order body of both channels: "&zh=..&mm=..&rmb=..&key=..", values encoded.
std::string rechargeOrderBody(const PlatformClient& client, std::string_view amountText);

// POST rechargePageBase + "/index.php".
std::string requestPlatformOrder(const PlatformClient& client, std::string_view rechargePageBase,
                                 std::string_view amountText, std::stop_token stop = {});
// POST paymentGatewayBase + "/sc_order.php".
std::string requestGatewayOrder(const PlatformClient& client, std::string_view paymentGatewayBase,
                                std::string_view amountText, std::stop_token stop = {});

struct GatewayOrder {
    std::string nonce;
    std::string customerOrderNumber;
    std::string platformOrderNumber;
    bool complete() const
    {
        return !nonce.empty() && !customerOrderNumber.empty() && !platformOrderNumber.empty();
    }
};

// GET paymentGatewayBase + "/qr_img.php?nonce_str=..&customer_order_no=..&platform_order_no=..",
// each identifier encoded as a URL component.
std::string gatewayQrAddressUrl(std::string_view paymentGatewayBase, const GatewayOrder& order);
std::string requestGatewayQrAddress(std::string_view paymentGatewayBase, const GatewayOrder& order,
                                    std::stop_token stop = {});

// Form request "?p=order_status" on SessionTransport: ddh, zh, mm (no key).
std::string requestOrderStatus(const PlatformClient& client, std::string_view orderNumber);

struct PlatformOrder {
    std::string orderNumber;    // "orderid"
    std::string paymentAddress; // "url": what the QR code holds
};
// Empty members when the answer does not parse.
PlatformOrder parsePlatformOrder(std::string_view answer);
GatewayOrder parseGatewayOrder(std::string_view answer);
// "data.code_url": the address of the QR image; empty when not there (yet).
std::string parseGatewayQrAddress(std::string_view answer);

} // namespace orvane
