#include "account/RechargeRequests.h"

#include "net/Transport.h"
#include "text/JsonReader.h"
#include "text/Text.h"

namespace orvane {

namespace {

std::string component(std::string_view text)
{
    return urlEncode(text, UrlSafe::KeepSafe, UrlBytes::Utf8);
}

std::string send(RequestKind kind, std::string url, HttpMethod method, std::string body, std::stop_token stop)
{
    HttpRequest request;
    request.url = std::move(url);
    request.kind = kind;
    request.method = method;
    request.body = std::move(body);
    request.timeoutSeconds = kRechargeRequestTimeoutSeconds;
    request.stop = std::move(stop);
    return sessionTransport(request).text;
}

} // namespace

std::string rechargeOrderBody(const PlatformClient& client, std::string_view amountText)
{
    const Credentials& credentials = client.credentials();
    return "&" + joinParams({{"zh", credentials.account},
                             {"mm", credentials.password},
                             {"rmb", std::string(amountText)},
                             {"key", client.key()}});
}

std::string requestPlatformOrder(const PlatformClient& client, std::string_view rechargePageBase,
                                 std::string_view amountText, std::stop_token stop)
{
    return send(RequestKind::Changing, std::string(rechargePageBase) + "/index.php", HttpMethod::Post,
                rechargeOrderBody(client, amountText), std::move(stop));
}

std::string requestGatewayOrder(const PlatformClient& client, std::string_view paymentGatewayBase,
                                std::string_view amountText, std::stop_token stop)
{
    return send(RequestKind::Changing, std::string(paymentGatewayBase) + "/sc_order.php", HttpMethod::Post,
                rechargeOrderBody(client, amountText), std::move(stop));
}

std::string gatewayQrAddressUrl(std::string_view paymentGatewayBase, const GatewayOrder& order)
{
    return std::string(paymentGatewayBase) + "/qr_img.php?nonce_str=" + component(order.nonce) +
           "&customer_order_no=" + component(order.customerOrderNumber) +
           "&platform_order_no=" + component(order.platformOrderNumber);
}

std::string requestGatewayQrAddress(std::string_view paymentGatewayBase, const GatewayOrder& order,
                                    std::stop_token stop)
{
    return send(RequestKind::ReadOnly, gatewayQrAddressUrl(paymentGatewayBase, order), HttpMethod::Get, {},
                std::move(stop));
}

std::string requestOrderStatus(const PlatformClient& client, std::string_view orderNumber)
{
    const Credentials& credentials = client.credentials();
    return client.formOnSession(
        RequestKind::ReadOnly, "?p=order_status",
        {{"ddh", std::string(orderNumber)}, {"zh", credentials.account}, {"mm", credentials.password}});
}

PlatformOrder parsePlatformOrder(std::string_view answer)
{
    JsonReader reader;
    if (!reader.parse(answer)) {
        return {};
    }
    return {reader.text("orderid"), reader.text("url")};
}

GatewayOrder parseGatewayOrder(std::string_view answer)
{
    JsonReader reader;
    if (!reader.parse(answer)) {
        return {};
    }
    return {reader.text("data.nonce_str"), reader.text("data.customer_order_no"),
            reader.text("data.platform_order_no")};
}

std::string parseGatewayQrAddress(std::string_view answer)
{
    JsonReader reader;
    return reader.parse(answer) ? reader.text("data.code_url") : std::string();
}

} // namespace orvane
