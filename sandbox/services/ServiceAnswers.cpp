#include "services/ServiceAnswers.h"

#include "Amounts.h"
#include "Bytes.h"
#include "Routes.h"
#include "Settings.h"
#include "Wire.h"

#include <httplib.h>

namespace orvane::sandbox {

namespace {

constexpr std::int64_t kLargestRechargeCents = 5000000;

std::string escapeHtml(std::string_view text)
{
    std::string out = replaceBytes(text, "&", "&amp;");
    out = replaceBytes(out, "<", "&lt;");
    out = replaceBytes(out, ">", "&gt;");
    return replaceBytes(out, "\"", "&quot;");
}

} // namespace

void answerJson(httplib::Response& response, const nlohmann::json& value)
{
    response.status = 200;
    response.set_content(value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace),
                         "application/json; charset=utf-8");
}

void answerPage(httplib::Response& response, int status, std::string_view title, std::string_view text)
{
    response.status = status;
    response.set_content("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + escapeHtml(title) +
                             "</title></head>\n<body><h1>" + escapeHtml(title) + "</h1><p>" +
                             escapeHtml(text) + "</p></body></html>\n",
                         "text/html; charset=utf-8");
}

void redirect(httplib::Response& response, std::string_view address)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string location;
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 0x7F) {
            location += '%';
            location += kHex[byte >> 4];
            location += kHex[byte & 0x0F];
        } else {
            location += c;
        }
    }
    response.status = 302;
    response.set_header("Location", location);
}

nlohmann::json refusalJson(std::string_view message)
{
    return {{"code", 0}, {"msg", std::string(message)}};
}

OrderRequest readOrderRequest(Sandbox& sandbox, Connection& db, const httplib::Request& request,
                              std::int64_t smallestCents, bool wholeYuanOnly)
{
    const Pairs params = Pairs::parse(request.body);
    OrderRequest order;
    order.account = accountByKey(db, params, sandbox.settings.platform.requestSalt);
    if (!order.account) {
        order.refusal = "身份验证失败，请重新登录";
        return order;
    }
    const std::optional<std::int64_t> amount = parseAmount(params.raw("rmb"), 2);
    if (!amount || *amount < smallestCents || *amount > kLargestRechargeCents ||
        (wholeYuanOnly && *amount % 100 != 0)) {
        const std::string range =
            shortestAmount(smallestCents, 2) + "到" + shortestAmount(kLargestRechargeCents, 2) + "元之间";
        order.refusal = wholeYuanOnly ? "金额须为" + range + "的整数" : "充值金额须在" + range;
        return order;
    }
    order.amountCents = *amount;
    return order;
}

} // namespace orvane::sandbox
