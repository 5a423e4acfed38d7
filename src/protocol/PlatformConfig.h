#pragma once
// The fixed values agreed with the platform server. They are settings of the build; an optional
// "platform.ini" next to the executable overrides them, section [platform]:
//
//   [platform]
//   account_api_base = https://host/api/
//   code_api_base = https://host/api/cv1/
//   request_salt = 123456
//   config_placeholder = abcdefghijklmno
//   ca_file = /path/to/bundle.pem
//   update_public_key = <64 hex digits>
//   public_signature_salt = <16 letters or digits>
//   public_signature_key = <16 letters or digits>
//   public_signature_offset = 5
//   public_signature_length = 12
//   recharge_page_base = https://host          (outside services: bases without a trailing "/",
//   payment_gateway_base = https://pay.host     to which each request appends its own path)
//   qr_image_base = https://qr.host
//   openid_broker_base = https://wx.host
//   openid_return_base = https://host
//   url_shortener_base = https://dwz.host
//   api_doc_url = https://host/doc/
//   registration_code = Ab12
//
// A value that is malformed is reported and the built-in value stays.
#include "protocol/PlatformClient.h"

#include <filesystem>
#include <vector>
#include <iosfwd>
#include <string>
#include <string_view>

namespace orvane {

struct PlatformConfig {
    std::string accountApiBase;    // http(s) URL ending "/api/"
    std::string codeApiBase;       // http(s) URL ending "/api/cv1/"
    std::string requestSalt;       // six digits: the RequestKey salt and the RC4 client key
    std::string configPlaceholder; // 15 lowercase letters: the "adbcs" value of the configuration request
    std::string caFile;            // extra CA bundle for HTTPS; empty: the system's
    std::string updatePublicKey;   // Ed25519 key (64 hex digits) that update downloads are signed with
    // The public-docking signature: md5(account "-" slice), the slice being publicSignatureLength
    // hex digits from publicSignatureOffset of md5(account API base "-" publicSignatureSalt).
    std::string publicSignatureSalt;   // 16 ASCII letters or digits
    std::string publicSignatureKey;    // 16 ASCII letters or digits: the query key it travels under
    std::string publicSignatureOffset; // decimal, 0 to 31
    std::string publicSignatureLength; // decimal, 1 to 32; offset + length is at most 32
    // Outside services: http(s) bases without a trailing "/"; each request appends its fixed path.
    std::string rechargePageBase;   // the platform's recharge order page: + "/index.php"
    std::string paymentGatewayBase; // + "/sc_order.php", "/qr_img.php?..."
    std::string qrImageBase;        // + "/api.php?text=..."
    std::string openIdBrokerBase;   // + "/api/api/getOpenid?redirect_uri=..."
    std::string openIdReturnBase;   // the platform page the broker returns to: + "/openid.php?zh=..."
    std::string urlShortenerBase;   // + "/ajax.php?act=creat"
    std::string apiDocUrl;          // empty, or the API documentation, opened as it stands
    std::string registrationCode;   // four ASCII letters or digits: the "yzm" value of a registration
};

inline constexpr std::string_view kPlatformIniName = "platform.ini";

// The values built into this executable (BuildDefaults.h).
PlatformConfig builtInPlatformConfig();

// Applies the [platform] section of an INI text over config. Lines are "key = value"; lines
// starting with ";" or "#" are comments. Malformed values, unknown keys and sections, and lines
// that are not understood are reported on errors as "<sourceName>:<line>: ..."; they change nothing.
// A signature slice that would run past the digest restores both of its built-in values.
void applyPlatformIni(PlatformConfig& config, std::string_view iniText, std::string_view sourceName,
                      std::ostream& errors);

// The built-in values, overridden by directory/platform.ini when that file exists.
PlatformConfig loadPlatformConfig(const std::filesystem::path& directory, std::ostream& errors);
// The same over several folders in order: a key a later folder's file sets wins over the earlier
// ones' (the client reads the system's /etc/orvane first, then the one beside its executable).
PlatformConfig loadPlatformConfig(const std::vector<std::filesystem::path>& directories, std::ostream& errors);

// The folders the client reads platform.ini from, in that order: the system's configuration
// folder (/etc/orvane for a packaged client) and the executable's own.
std::vector<std::filesystem::path> platformIniFolders(const std::filesystem::path& executableDir);

// The two base URLs as the request families use them.
ApiEndpoints endpointsOf(const PlatformConfig& config);

} // namespace orvane
