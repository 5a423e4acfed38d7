#include "protocol/QrImage.h"

#include "net/Transport.h"
#include "text/Text.h"

namespace orvane {

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

bool isWebAddress(std::string_view address)
{
    return address.starts_with("http://") || address.starts_with("https://");
}

} // namespace

std::string qrImageAddress(std::string_view qrImageBase, std::string_view textGbk)
{
    return std::string(qrImageBase) +
           "/api.php?text=" + urlEncode(textGbk, UrlSafe::KeepSafe, UrlBytes::Utf8);
}

bool looksLikePng(std::string_view bytes)
{
    return bytes.starts_with(kPngSignature);
}

std::string downloadQrImage(std::string_view address, std::stop_token stop)
{
    if (!isWebAddress(address)) {
        return {};
    }
    HttpRequest request;
    request.url = std::string(address);
    request.kind = RequestKind::ReadOnly;
    request.stop = std::move(stop);
    HttpResponse response = inetTransport(request);
    if (response.status != 200 || !looksLikePng(response.body)) {
        return {};
    }
    return std::move(response.body);
}

} // namespace orvane
