// What every outside service does alike: record the request, fail when told to.
#include "Amounts.h"
#include "Database.h"
#include "HttpParts.h"
#include "Routes.h"
#include "SandboxClock.h"
#include "Schema.h"
#include "Settings.h"
#include "services/Services.h"
#include "text/Text.h"

#include <httplib.h>

namespace orvane::sandbox {

namespace {

std::string failureKey(std::string_view service)
{
    return "fail:" + std::string(service);
}

} // namespace

bool isServiceName(std::string_view name)
{
    for (const std::string_view known :
         {kRechargePageService, kGatewayService, kQrImageService, kBrokerService, kOpenIdReturnService,
          kShortenerService, kApiDocService}) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

void mountServices(httplib::Server& server, Sandbox& sandbox)
{
    mountRechargePage(server, sandbox);
    mountPaymentGateway(server, sandbox);
    mountQrImage(server, sandbox);
    mountOpenIdPages(server, sandbox);
    mountUrlShortener(server, sandbox);
    mountApiDoc(server, sandbox);
}

std::function<void(const httplib::Request&, httplib::Response&)>
serve(Sandbox& sandbox, std::string_view service, ServiceAction action)
{
    return [&sandbox, service, action](const httplib::Request& request, httplib::Response& response) {
        const bool fails = sandbox.db.transaction([&](Connection& db) {
            db.execute(
                "INSERT INTO service_requests (service, method, target, body, at) VALUES (?, ?, ?, ?, ?)",
                {std::string(service), request.method, request.target, request.body,
                 std::to_string(sandbox.clock.now())});
            const std::int64_t pending = std::stoll(readMeta(db, failureKey(service)).value_or("0"));
            if (pending > 0) {
                writeMeta(db, failureKey(service), std::to_string(pending - 1));
            }
            return pending > 0;
        });
        if (fails) {
            response.status = 503;
            response.body.clear();
            return;
        }
        action(sandbox, request, response);
    };
}

void setFailures(Sandbox& sandbox, std::string_view service, std::int64_t times)
{
    sandbox.db.transaction(
        [&](Connection& db) { writeMeta(db, failureKey(service), std::to_string(times)); });
}

std::string paymentAddress(Sandbox& sandbox, const std::string& origin, const std::string& orderId,
                           std::int64_t amountCents)
{
    return origin + basePath(sandbox.settings.platform.rechargePageBase) + "/pay.php?order=" + orderId +
           "&amount=" + formatCents(amountCents);
}

std::string qrImageAddress(Sandbox& sandbox, const std::string& origin, std::string_view text)
{
    return origin + basePath(sandbox.settings.platform.qrImageBase) +
           "/api.php?text=" + urlEncode(text, UrlSafe::KeepSafe, UrlBytes::AsIs);
}

} // namespace orvane::sandbox
