#pragma once
// Helpers of the sandbox tests of registration, recharge, member centre, referral, withdrawal and
// the outside services: the control actions these add, the services' addresses, their JSON
// answers and QR images read back. Texts are GBK unless named UTF-8.
#include "SandboxCalls.h"
#include "net/Transport.h"
#include "protocol/PlatformClient.h"
#include "protocol/PlatformConfig.h"
#include "support/SandboxProcess.h"

#include <ReadBarcode.h>
#include <nlohmann/json.hpp>
#include <png.h>

#include <string>
#include <string_view>
#include <vector>

namespace orvane::sandboxtest {

// POST controlUrl() + action with a UTF-8 form body: the HTTP status and the answer.
inline HttpResponse control(const support::SandboxProcess& sandbox, const std::string& action,
                            const std::string& body = {})
{
    HttpRequest request;
    request.url = sandbox.controlUrl() + action;
    request.method = HttpMethod::Post;
    request.body = body;
    return requestObjectTransport(request);
}

// GET controlUrl() + query: the answer text.
inline std::string controlText(const support::SandboxProcess& sandbox, const std::string& query)
{
    HttpRequest request;
    request.url = sandbox.controlUrl() + query;
    return requestObjectTransport(request).body;
}

// The service's base as the sandbox serves it: its origin and the path of the configured base.
inline std::string serviceBase(const support::SandboxProcess& sandbox, std::string PlatformConfig::*base)
{
    const std::string& url = sandbox.platform().*base;
    const std::size_t slash = url.find('/', url.find("://") + 3);
    return sandbox.origin() + (slash == std::string::npos ? std::string() : url.substr(slash));
}

// A service's answer through SessionTransport, as the client sends these requests (redirects
// followed); body holds the raw bytes.
inline HttpResponse get(const std::string& url)
{
    HttpRequest request;
    request.url = url;
    return sessionTransport(request);
}

inline HttpResponse post(const std::string& url, const std::string& body)
{
    HttpRequest request;
    request.url = url;
    request.method = HttpMethod::Post;
    request.body = body;
    return sessionTransport(request);
}

// The JSON of an answer; discarded (is_discarded()) when it does not parse.
inline nlohmann::json json(const std::string& text)
{
    return nlohmann::json::parse(text, nullptr, false);
}

// The member at a dotted path as text, "" when missing, as the client reads JSON.
inline std::string jsonText(const nlohmann::json& root, std::string_view path)
{
    const nlohmann::json* at = &root;
    for (const std::string& name : splitText(path, ".")) {
        if (!at->is_object() || !at->contains(name)) {
            return {};
        }
        at = &(*at)[name];
    }
    return at->is_string() ? at->get<std::string>() : at->is_number() ? at->dump() : std::string();
}

// The bytes held by the QR code of a PNG image; "" when the image or the code cannot be read.
inline std::string decodeQrPng(const std::string& png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        return {};
    }
    image.format = PNG_FORMAT_GRAY;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        return {};
    }
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode({pixels.data(), static_cast<int>(image.width),
                                                     static_cast<int>(image.height), ZXing::ImageFormat::Lum},
                                                    hints);
    if (!result.isValid()) {
        return {};
    }
    return std::string(result.bytes().begin(), result.bytes().end());
}

// A registration as the client sends it, with valid values unless a test changes them (UTF-8).
struct Registration {
    std::string account, password, confirmation, qq, email, question, answer, type = "普通用户";
    std::string card, payee, code, branch, bank;
};
// A valid registration of a fresh account whose name, QQ and e-mail carry the number n; the
// registration code is the build's, which the sandbox uses when started without --config.
inline Registration freshRegistration(int n)
{
    const std::string serial = std::to_string(100000 + n);
    return Registration{"user" + serial,
                        "secret" + serial,
                        "secret" + serial,
                        "8" + serial,
                        "u" + serial + "@mail.test",
                        "你喜欢的颜色是什么",
                        "深蓝色",
                        "普通用户",
                        "",
                        "",
                        builtInPlatformConfig().registrationCode,
                        "",
                        "请选择银行"};
}

// The registration request as the client sends it; the answer as formAnswer decodes it (GBK).
inline std::string registerAccount(const support::SandboxProcess& sandbox, const Registration& r)
{
    return sandbox.client().form(RequestKind::Changing, "?t=reg",
                                 {{"zh", gbk(r.account)},
                                  {"mm", gbk(r.password)},
                                  {"mm1", gbk(r.confirmation)},
                                  {"qq", gbk(r.qq)},
                                  {"yx", gbk(r.email)},
                                  {"mbwt", gbk(r.question)},
                                  {"mbda", gbk(r.answer)},
                                  {"lx", gbk(r.type)},
                                  {"zfbzh", gbk(r.card)},
                                  {"zfbxm", gbk(r.payee)},
                                  {"yzm", gbk(r.code)},
                                  {"kaihu", gbk(r.branch)},
                                  {"yinhang", gbk(r.bank)}});
}

// How the client reads a registration answer: "-0", "-1", "-2", "-3", then "1" (success), else
// the answer itself is the message.
inline std::string registrationOutcome(const std::string& answer)
{
    for (const char* code : {"-0", "-1", "-2", "-3"}) {
        if (contains(answer, code)) {
            return code;
        }
    }
    return contains(answer, "1") ? "1" : answer;
}

// The security question or answer as the security check sends it: through UTF-8, keep-safe.
inline Param securityParam(std::string name, const std::string& utf8)
{
    return Param{std::move(name), urlEncode(gbk(utf8), UrlSafe::KeepSafe, UrlBytes::Utf8), true};
}

} // namespace orvane::sandboxtest
