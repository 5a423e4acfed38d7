#pragma once
// The outside services the client calls besides the platform API, which the sandbox stands in
// for on its one port: each under the path of its base address in the platform settings, with
// the fixed paths the client appends. Every service records what it received, and can be made to
// fail from the control endpoint.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace orvane::sandbox {

struct Sandbox;

// Names of the services, as the control endpoint and the records use them.
inline constexpr std::string_view kRechargePageService = "recharge";
inline constexpr std::string_view kGatewayService = "gateway";
inline constexpr std::string_view kQrImageService = "qrimage";
inline constexpr std::string_view kBrokerService = "broker";
inline constexpr std::string_view kOpenIdReturnService = "openid";
inline constexpr std::string_view kShortenerService = "shortener";
inline constexpr std::string_view kApiDocService = "apidoc";
bool isServiceName(std::string_view name);

void mountServices(httplib::Server& server, Sandbox& sandbox);
void mountRechargePage(httplib::Server& server, Sandbox& sandbox);
void mountPaymentGateway(httplib::Server& server, Sandbox& sandbox);
void mountQrImage(httplib::Server& server, Sandbox& sandbox);
void mountOpenIdPages(httplib::Server& server, Sandbox& sandbox);
void mountUrlShortener(httplib::Server& server, Sandbox& sandbox);
void mountApiDoc(httplib::Server& server, Sandbox& sandbox);
// The documentation page as a handler, for a GET of the account API base without a query.
std::function<void(const httplib::Request&, httplib::Response&)> apiDocPage(Sandbox& sandbox);

// A handler of one request of a service.
using ServiceAction = void (*)(Sandbox&, const httplib::Request&, httplib::Response&);
// The action as an HTTP handler that first records the request for the service and, while a
// failure is pending for the service, uses it up and answers 503 with an empty body instead.
std::function<void(const httplib::Request&, httplib::Response&)>
serve(Sandbox& sandbox, std::string_view service, ServiceAction action);
// The next `times` requests of the service fail (0: none).
void setFailures(Sandbox& sandbox, std::string_view service, std::int64_t times);

// The address of the sandbox's payment page for an order (on the recharge page's host), as the
// payer's app would open it: ".../pay.php?order=<id>&amount=<yuan>".
std::string paymentAddress(Sandbox& sandbox, const std::string& origin, const std::string& orderId,
                           std::int64_t amountCents);
// The QR-image service's address of an image of text, under the origin the client used.
std::string qrImageAddress(Sandbox& sandbox, const std::string& origin, std::string_view text);

} // namespace orvane::sandbox
