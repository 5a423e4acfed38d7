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
//
// A value that is malformed is reported and the built-in value stays.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "api/PlatformClient.h"

namespace orvane {

struct PlatformConfig {
    std::string accountApiBase;    // http(s) URL ending "/api/"
    std::string codeApiBase;       // http(s) URL ending "/api/cv1/"
    std::string requestSalt;       // six digits: the RequestKey salt and the RC4 client key
    std::string configPlaceholder; // 15 lowercase letters: the "adbcs" value of the configuration request
    std::string caFile;            // extra CA bundle for HTTPS; empty: the system's
    std::string updatePublicKey;   // Ed25519 key (64 hex digits) that update downloads are signed with
};

inline constexpr std::string_view kPlatformIniName = "platform.ini";

// The values built into this executable (BuildDefaults.h).
PlatformConfig builtInPlatformConfig();

// Applies the [platform] section of an INI text over config. Lines are "key = value"; lines
// starting with ";" or "#" are comments. Malformed values, unknown keys and sections, and lines
// that are not understood are reported on errors as "<sourceName>:<line>: ..."; they change nothing.
void applyPlatformIni(PlatformConfig& config, std::string_view iniText, std::string_view sourceName,
                      std::ostream& errors);

// The built-in values, overridden by directory/platform.ini when that file exists.
PlatformConfig loadPlatformConfig(const std::filesystem::path& directory, std::ostream& errors);

// The two base URLs as the request families use them.
ApiEndpoints endpointsOf(const PlatformConfig& config);

} // namespace orvane
