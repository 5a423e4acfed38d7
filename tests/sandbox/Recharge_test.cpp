// Recharge through the sandbox: the platform's recharge page, the payment gateway, the QR-image
// service and the order status, with payment through the control endpoint.
#include "AccountMoneyCalls.h"
#include "SandboxFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using namespace sandboxtest;
using support::SandboxProcess;

class SandboxRecharge : public support::SharedSandboxTest {
protected:
    // The order body of both channels: it begins with "&".
    static std::string orderBody(const PlatformClient& client, const std::string& amount)
    {
        return "&" + joinParams({{"zh", client.credentials().account},
                                 {"mm", client.credentials().password},
                                 {"rmb", amount},
                                 {"key", client.key()}});
    }
    static nlohmann::json platformOrder(const PlatformClient& client, const std::string& amount)
    {
        return json(post(serviceBase(*sandbox_, &PlatformConfig::rechargePageBase) + "/index.php",
                         orderBody(client, amount))
                        .text);
    }
    static nlohmann::json gatewayOrder(const PlatformClient& client, const std::string& amount)
    {
        return json(post(serviceBase(*sandbox_, &PlatformConfig::paymentGatewayBase) + "/sc_order.php",
                         orderBody(client, amount))
                        .text);
    }
    static nlohmann::json gatewayQr(const nlohmann::json& order)
    {
        return json(get(serviceBase(*sandbox_, &PlatformConfig::paymentGatewayBase) +
                        "/qr_img.php?nonce_str=" + jsonText(order, "data.nonce_str") +
                        "&customer_order_no=" + jsonText(order, "data.customer_order_no") +
                        "&platform_order_no=" + jsonText(order, "data.platform_order_no"))
                        .text);
    }
    static std::string status(const PlatformClient& client, const std::string& order)
    {
        return client.formOnSession(
            RequestKind::ReadOnly, "?p=order_status",
            {{"ddh", order}, {"zh", client.credentials().account}, {"mm", client.credentials().password}});
    }
    static HttpResponse qrImage(const std::string& textGbk)
    {
        HttpRequest request;
        request.url = serviceBase(*sandbox_, &PlatformConfig::qrImageBase) +
                      "/api.php?text=" + urlEncode(textGbk, UrlSafe::KeepSafe, UrlBytes::AsIs);
        return inetTransport(request);
    }
};

TEST_F(SandboxRecharge, PlatformOrderIsPaidThroughTheControlEndpoint)
{
    const PlatformClient normal = sandbox_->client("normal01", "normal123456");
    const nlohmann::json order = platformOrder(normal, "10.5");
    const std::string id = jsonText(order, "orderid");
    ASSERT_FALSE(id.empty()) << order.dump();
    EXPECT_TRUE(jsonText(order, "url").starts_with(sandbox_->origin())) << order.dump();
    EXPECT_EQ(trim(status(normal, id)), "0");

    const HttpResponse paid = control(*sandbox_, "pay", "order=" + id);
    EXPECT_EQ(paid.status, 200) << paid.body;
    EXPECT_EQ(trim(status(normal, id)), "1");
    EXPECT_EQ(sandbox_->balance("normal01"), "30.50");
    // A second payment of the same order is refused with 409, and the balance read after it proves
    // that nothing was added again.
    EXPECT_EQ(control(*sandbox_, "pay", "order=" + id).status, 409) << "credited once";
    EXPECT_EQ(sandbox_->balance("normal01"), "30.50");
    EXPECT_EQ(control(*sandbox_, "pay", "order=CZ000").status, 404);

    // The payment address leads to the sandbox's page of the order.
    EXPECT_EQ(get(jsonText(order, "url")).status, 200);
}

TEST_F(SandboxRecharge, OrderStatusIsOnlyPaidForTheOrdersOwnerAndPassword)
{
    const PlatformClient demo = sandbox_->client("demo01", "demo123456");
    const std::string id = jsonText(platformOrder(demo, "1"), "orderid");
    ASSERT_FALSE(id.empty());
    // The order is paid first, so an answer without a 1 to the other clients below is a refusal
    // and not just an unpaid order.
    ASSERT_EQ(control(*sandbox_, "pay", "order=" + id).status, 200);
    EXPECT_EQ(trim(status(demo, id)), "1");
    // One client is another account with its own password, the other is the owner's account with a
    // wrong password.
    for (const PlatformClient& other :
         {sandbox_->client("lowfund01", "lowfund123456"), sandbox_->client("demo01", "wrong123456")}) {
        const std::string answer = status(other, id);
        EXPECT_NE(trim(answer), "1");
        // Stricter than the line above: the digit 1 may not occur anywhere in the refusal, not
        // even inside a message.
        EXPECT_FALSE(contains(answer, "1")) << answer;
    }
}

TEST_F(SandboxRecharge, OrdersWithoutAValidAmountOrKeyGetNoAddress)
{
    const PlatformClient demo = sandbox_->client("demo01", "demo123456");
    const PlatformClient wrongKey = sandbox_->client("demo01", "demo1234567");
    // The amounts probe zero, values just outside a limit, text, exponent notation, a negative
    // number, a third decimal and a missing value. The last case has a good amount, so the key
    // alone can be the reason for its refusal.
    for (const auto& [client, amount] :
         std::vector<std::pair<PlatformClient, std::string>>{{demo, "0"},
                                                             {demo, "0.99"},
                                                             {demo, "abc"},
                                                             {demo, "1e3"},
                                                             {demo, "-5"},
                                                             {demo, "1.001"},
                                                             {demo, ""},
                                                             {demo, "50000.01"},
                                                             {wrongKey, "10"}}) {
        const nlohmann::json order = platformOrder(client, amount);
        // A refused order is still answered with valid JSON, which carries a message in place of
        // the address and the order number.
        ASSERT_FALSE(order.is_discarded()) << amount;
        EXPECT_EQ(jsonText(order, "url"), "") << amount;
        EXPECT_EQ(jsonText(order, "orderid"), "") << amount;
        EXPECT_FALSE(jsonText(order, "msg").empty()) << amount;
    }
    // The gateway accepts 100 in the next test, so 99 lies just below that, and 100.5 shows that a
    // larger amount can be refused too.
    for (const std::string amount : {"99", "100.5", "abc"}) {
        EXPECT_EQ(jsonText(gatewayOrder(demo, amount), "data.nonce_str"), "") << amount;
    }
}

TEST_F(SandboxRecharge, GatewayOrderGivesItsQrAddressAfterSomeNotReadyAnswers)
{
    const PlatformClient dealer = sandbox_->client("dealer01", "dealer123456");
    const nlohmann::json order = gatewayOrder(dealer, "100");
    const std::string customer = jsonText(order, "data.customer_order_no");
    ASSERT_FALSE(customer.empty()) << order.dump();
    ASSERT_FALSE(jsonText(order, "data.nonce_str").empty());
    ASSERT_FALSE(jsonText(order, "data.platform_order_no").empty());

    // Two "not ready" answers by default, then the address of the QR image.
    for (int i = 0; i < 2; ++i) {
        // Each request uses up one of the not-ready answers, so another gatewayQr call before or
        // inside this loop would shift the count.
        const nlohmann::json notReady = gatewayQr(order);
        ASSERT_FALSE(notReady.is_discarded());
        EXPECT_EQ(jsonText(notReady, "data.code_url"), "") << i;
    }
    const std::string codeUrl = jsonText(gatewayQr(order), "data.code_url");
    ASSERT_FALSE(codeUrl.empty());
    // The address leads to a picture, not to the payment page. The page's address has to be
    // decoded from the QR code and must name this order.
    HttpRequest download;
    download.url = codeUrl;
    const std::string payment = decodeQrPng(inetTransport(download).body);
    EXPECT_TRUE(payment.starts_with(sandbox_->origin())) << payment;
    EXPECT_TRUE(contains(payment, "order=" + customer)) << payment;

    // The customer order number is what the client polls.
    EXPECT_EQ(trim(status(dealer, customer)), "0");
    ASSERT_EQ(control(*sandbox_, "pay", "order=" + customer).status, 200);
    EXPECT_EQ(trim(status(dealer, customer)), "1");
    EXPECT_EQ(sandbox_->balance("dealer01"), "150.00");

    // Identifiers that do not belong together name no order.
    nlohmann::json forged = order;
    // The order has already given its address above, so an empty one here comes from the foreign
    // nonce and not from waiting.
    forged["data"]["nonce_str"] = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(jsonText(gatewayQr(forged), "data.code_url"), "");
}

TEST_F(SandboxRecharge, NotReadyCountIsSetThroughTheControlEndpoint)
{
    // Set before the order is placed, so the very first QR request must bring the address.
    ASSERT_EQ(control(*sandbox_, "qr-not-ready", "times=0").status, 200);
    const nlohmann::json order = gatewayOrder(sandbox_->client("demo01", "demo123456"), "200");
    EXPECT_FALSE(jsonText(gatewayQr(order), "data.code_url").empty());
    EXPECT_EQ(control(*sandbox_, "qr-not-ready", "times=101").status, 400);
    // Puts the default back, because the sandbox is shared and the gateway test above counts on
    // two not-ready answers.
    ASSERT_EQ(control(*sandbox_, "qr-not-ready", "times=2").status, 200);
}

TEST_F(SandboxRecharge, QrImageHoldsExactlyTheRequestedText)
{
    // The texts hold characters that a query string treats specially. The plus sign must not turn
    // into a space, and "%41" must come back as these three characters, not as A, which would
    // happen if the service decoded twice.
    const std::vector<std::string> texts = {
        "http://127.0.0.1:1/pay.php?order=CZ1&amount=10.00#top",
        gbk("https://qr.example/支付?a=1&b=两 个+空格"),
        "%41 stays %41",
    };
    for (const std::string& text : texts) {
        const HttpResponse image = qrImage(text);
        ASSERT_EQ(image.status, 200) << text;
        // The eight bytes with which PNG data begins.
        EXPECT_TRUE(image.body.starts_with("\x89PNG\r\n\x1a\n"));
        EXPECT_EQ(decodeQrPng(image.body), text);
    }
    EXPECT_EQ(qrImage("").status, 400);
    // The largest QR code holds 2953 bytes, so 3000 cannot fit and must be refused, not cut.
    EXPECT_EQ(qrImage(std::string(3000, 'x')).status, 400) << "more than a QR code holds";
}

TEST_F(SandboxRecharge, ServicesFailWhenToldAndRecordWhatTheyReceived)
{
    const PlatformClient demo = sandbox_->client("demo01", "demo123456");
    // The failure is used up by the next gateway request, so the first order below gets 503 and
    // the second one succeeds.
    ASSERT_EQ(control(*sandbox_, "fail", "service=gateway&times=1").status, 200);
    // Posted directly because gatewayOrder returns just the parsed JSON and would hide the status.
    const HttpResponse failed =
        post(serviceBase(*sandbox_, &PlatformConfig::paymentGatewayBase) + "/sc_order.php",
             orderBody(demo, "300"));
    EXPECT_EQ(failed.status, 503);
    EXPECT_TRUE(json(failed.text).is_discarded());
    EXPECT_FALSE(jsonText(gatewayOrder(demo, "300"), "data.nonce_str").empty()) << "one failure only";

    // Two failures are ordered, so the third identical request has to work again.
    ASSERT_EQ(control(*sandbox_, "fail", "service=qrimage&times=2").status, 200);
    EXPECT_EQ(qrImage("a").status, 503);
    EXPECT_EQ(qrImage("a").status, 503);
    EXPECT_EQ(qrImage("a").status, 200);
    EXPECT_EQ(control(*sandbox_, "fail", "service=nosuch&times=1").status, 400);

    const std::string received = controlText(*sandbox_, "received?service=gateway");
    EXPECT_NE(received.find("request\t"), std::string::npos);
    // The record separates method, path and body with tabs and keeps the body unchanged, including
    // its leading "&".
    EXPECT_NE(
        received.find("POST\t/gateway/sc_order.php\t&zh=demo01&mm=demo123456&rmb=300&key=" + demo.key()),
        std::string::npos)
        << received;
    // Three QR-image requests were made just before, so their absence shows that the service
    // filter works.
    EXPECT_EQ(received.find("qrimage"), std::string::npos) << "only the gateway's requests";
}

} // namespace
} // namespace orvane
