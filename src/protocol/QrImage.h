#pragma once
// QR-code pictures the client shows (recharge, OpenID binding): built by the QR-image service
// from a text, or handed out by the payment gateway as an address. Downloads travel on
// InetTransport (GET).
#include <stop_token>
#include <string>
#include <string_view>

namespace orvane {

// base + "/api.php?text=" + the text percent-encoded as a URL component over its UTF-8 bytes, so
// that the service decodes exactly the text, "&" and "#" included.
std::string qrImageAddress(std::string_view qrImageBase, std::string_view textGbk);

// The PNG bytes at the address; empty when the address is not http(s), the request fails, the
// answer is not 200 or its body is not a PNG (an empty body included).
std::string downloadQrImage(std::string_view address, std::stop_token stop = {});

// Whether the bytes begin with the PNG signature.
bool looksLikePng(std::string_view bytes);

} // namespace orvane
