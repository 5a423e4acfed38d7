// The QR-image service: "/api.php?text=<percent-encoded text>" answers a PNG of a QR code of the
// text's bytes.
#include "HttpParts.h"
#include "Routes.h"
#include "Settings.h"
#include "Wire.h"
#include "services/QrPng.h"
#include "services/Services.h"

#include <httplib.h>

namespace orvane::sandbox {

namespace {

// GET "/api.php?text=": 200 "image/png"; 400 with an empty body when text is missing, empty or too
// long for a QR code.
void image(Sandbox&, const httplib::Request& request, httplib::Response& response)
{
    const std::string png = qrPng(Pairs::parse(queryOf(request)).raw("text"));
    if (png.empty()) {
        response.status = 400;
        response.body.clear();
        return;
    }
    response.status = 200;
    response.set_content(png, "image/png");
}

} // namespace

void mountQrImage(httplib::Server& server, Sandbox& sandbox)
{
    server.Get(literalPattern(basePath(sandbox.settings.platform.qrImageBase) + "/api.php"),
               serve(sandbox, kQrImageService, image));
}

} // namespace orvane::sandbox
