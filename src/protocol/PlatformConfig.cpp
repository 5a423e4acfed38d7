#include "protocol/PlatformConfig.h"

#include "BuildDefaults.h"
#include "files/OwnFiles.h"
#include "text/Text.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace orvane {

namespace {

bool isHttpUrlEnding(std::string_view text, std::string_view suffix)
{
    std::string_view rest;
    if (text.starts_with("https://")) {
        rest = text.substr(8);
    } else if (text.starts_with("http://")) {
        rest = text.substr(7);
    } else {
        return false;
    }
    // Printable ASCII without spaces; no query or fragment, since requests append their own.
    const bool plain = std::all_of(text.begin(), text.end(),
                                   [](char c) { return c > ' ' && c < 0x7f && c != '?' && c != '#'; });
    const bool hasHost = !rest.empty() && rest.front() != '/';
    return plain && hasHost && rest.ends_with(suffix);
}

bool isAccountBase(std::string_view text)
{
    return isHttpUrlEnding(text, "/api/");
}

bool isCodeBase(std::string_view text)
{
    return isHttpUrlEnding(text, "/api/cv1/");
}

bool isSalt(std::string_view text)
{
    return text.size() == 6 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isPlaceholder(std::string_view text)
{
    return text.size() == 15 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool isPublicKeyHex(std::string_view text)
{
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

bool isAsciiAlphanumeric(std::string_view text, std::size_t length)
{
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

bool isSignatureWord(std::string_view text)
{
    return isAsciiAlphanumeric(text, 16);
}

// An outside service's base: the request appends "/path", so the base ends without "/".
bool isServiceBase(std::string_view text)
{
    return isHttpUrlEnding(text, "") && !text.ends_with('/');
}

// A page handed to the browser as it stands; a query or fragment is part of it.
bool isPageUrl(std::string_view text)
{
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7f; });
    const std::size_t query = text.find_first_of("?#");
    return plain && isHttpUrlEnding(text.substr(0, query), "");
}

bool isRegistrationCode(std::string_view text)
{
    return isAsciiAlphanumeric(text, 4);
}

// A decimal number from low to high, written without sign or leading zeros.
bool isNumberIn(std::string_view text, int low, int high)
{
    const bool digits = !text.empty() && text.size() <= 2 && (text.size() == 1 || text.front() != '0') &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int value = digits ? std::stoi(std::string(text)) : -1;
    return digits && value >= low && value <= high;
}

bool isSignatureOffset(std::string_view text)
{
    return isNumberIn(text, 0, 31);
}

bool isSignatureLength(std::string_view text)
{
    return isNumberIn(text, 1, 32);
}

bool isCaFile(std::string_view text)
{
    std::error_code error;
    return text.empty() || std::filesystem::is_regular_file(std::filesystem::path(text), error);
}

// One overridable setting: its key in the file, where it lives, and what a valid value looks like.
struct KnownKey {
    std::string_view name;
    std::string PlatformConfig::*member;
    bool (*accepts)(std::string_view);
    std::string_view expectation;
};

constexpr std::string_view kServiceBaseExpectation =
    "an http:// or https:// URL with a host, without a query and without a final \"/\"";

constexpr KnownKey kKnownKeys[] = {
    {"account_api_base", &PlatformConfig::accountApiBase, isAccountBase,
     "an http:// or https:// URL with a host, ending \"/api/\""},
    {"code_api_base", &PlatformConfig::codeApiBase, isCodeBase,
     "an http:// or https:// URL with a host, ending \"/api/cv1/\""},
    {"request_salt", &PlatformConfig::requestSalt, isSalt, "exactly six digits"},
    {"config_placeholder", &PlatformConfig::configPlaceholder, isPlaceholder,
     "exactly 15 lowercase letters a-z"},
    {"ca_file", &PlatformConfig::caFile, isCaFile, "empty or the path of an existing file"},
    {"update_public_key", &PlatformConfig::updatePublicKey, isPublicKeyHex, "exactly 64 hexadecimal digits"},
    {"public_signature_salt", &PlatformConfig::publicSignatureSalt, isSignatureWord,
     "exactly 16 ASCII letters or digits"},
    {"public_signature_key", &PlatformConfig::publicSignatureKey, isSignatureWord,
     "exactly 16 ASCII letters or digits"},
    {"public_signature_offset", &PlatformConfig::publicSignatureOffset, isSignatureOffset,
     "a whole number from 0 to 31"},
    {"public_signature_length", &PlatformConfig::publicSignatureLength, isSignatureLength,
     "a whole number from 1 to 32"},
    {"recharge_page_base", &PlatformConfig::rechargePageBase, isServiceBase, kServiceBaseExpectation},
    {"payment_gateway_base", &PlatformConfig::paymentGatewayBase, isServiceBase, kServiceBaseExpectation},
    {"qr_image_base", &PlatformConfig::qrImageBase, isServiceBase, kServiceBaseExpectation},
    {"openid_broker_base", &PlatformConfig::openIdBrokerBase, isServiceBase, kServiceBaseExpectation},
    {"openid_return_base", &PlatformConfig::openIdReturnBase, isServiceBase, kServiceBaseExpectation},
    {"url_shortener_base", &PlatformConfig::urlShortenerBase, isServiceBase, kServiceBaseExpectation},
    {"api_doc_url", &PlatformConfig::apiDocUrl, isPageUrl, "an http:// or https:// URL with a host"},
    {"registration_code", &PlatformConfig::registrationCode, isRegistrationCode,
     "exactly four ASCII letters or digits"},
};

constexpr std::string_view kSection = "platform";

const KnownKey* findKey(std::string_view name)
{
    for (const KnownKey& key : kKnownKeys) {
        if (key.name == name) {
            return &key;
        }
    }
    return nullptr;
}

} // namespace

PlatformConfig builtInPlatformConfig()
{
    return PlatformConfig{build::kAccountApiBase,
                          build::kCodeApiBase,
                          build::kRequestSalt,
                          build::kConfigPlaceholder,
                          build::kCaFile,
                          build::kUpdatePublicKey,
                          build::kPublicSignatureSalt,
                          build::kPublicSignatureKey,
                          build::kPublicSignatureOffset,
                          build::kPublicSignatureLength,
                          build::kRechargePageBase,
                          build::kPaymentGatewayBase,
                          build::kQrImageBase,
                          build::kOpenIdBrokerBase,
                          build::kOpenIdReturnBase,
                          build::kUrlShortenerBase,
                          build::kApiDocUrl,
                          build::kRegistrationCode};
}

void applyPlatformIni(PlatformConfig& config, std::string_view iniText, std::string_view sourceName,
                      std::ostream& errors)
{
    if (iniText.starts_with("\xEF\xBB\xBF")) {
        iniText.remove_prefix(3);
    }
    const auto report = [&](int lineNumber) -> std::ostream& {
        return errors << sourceName << ':' << lineNumber << ": ";
    };

    bool inPlatform = false;
    bool inUnknownSection = false;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= iniText.size()) {
        std::size_t end = iniText.find('\n', start);
        if (end == std::string_view::npos) {
            end = iniText.size();
        }
        const std::string line = trim(iniText.substr(start, end - start));
        start = end + 1;
        ++lineNumber;

        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']') {
                report(lineNumber) << "section header without closing \"]\"; ignored\n";
                inPlatform = false;
                inUnknownSection = true;
                continue;
            }
            const std::string section = trim(std::string_view(line).substr(1, line.size() - 2));
            inPlatform = section == kSection;
            inUnknownSection = !inPlatform;
            if (inUnknownSection) {
                report(lineNumber) << "unknown section [" << section << "]; its keys are ignored\n";
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            report(lineNumber) << "expected \"key = value\"; line ignored\n";
            continue;
        }
        const std::string name = trim(std::string_view(line).substr(0, equals));
        const std::string value = trim(std::string_view(line).substr(equals + 1));
        if (inUnknownSection) {
            continue;
        }
        if (!inPlatform) {
            report(lineNumber) << "key \"" << name << "\" outside the [" << kSection
                               << "] section; ignored\n";
            continue;
        }
        const KnownKey* key = findKey(name);
        if (key == nullptr) {
            report(lineNumber) << "unknown key \"" << name << "\"; ignored\n";
            continue;
        }
        if (!key->accepts(value)) {
            report(lineNumber) << key->name << " must be " << key->expectation
                               << "; keeping the built-in value\n";
            continue;
        }
        config.*(key->member) = value;
    }
    // Offset and length are checked alone above; together they must stay inside the 32 digits.
    if (isSignatureOffset(config.publicSignatureOffset) && isSignatureLength(config.publicSignatureLength) &&
        std::stoi(config.publicSignatureOffset) + std::stoi(config.publicSignatureLength) > 32) {
        errors << sourceName << ": public_signature_offset + public_signature_length must be at most 32;"
               << " keeping the built-in values of both\n";
        config.publicSignatureOffset = build::kPublicSignatureOffset;
        config.publicSignatureLength = build::kPublicSignatureLength;
    }
}

namespace {

void applyPlatformIniFile(PlatformConfig& config, const std::filesystem::path& directory, std::ostream& errors)
{
    const std::filesystem::path file = directory / kPlatformIniName;
    // A settings file of a few lines; a FIFO or a device under its name is never waited for.
    constexpr std::size_t kLargestIni = 64 * 1024;
    const FileRead read = readRegularFile(file, kLargestIni);
    switch (read.outcome) {
    case FileRead::Outcome::Read:
        applyPlatformIni(config, read.bytes, file.string(), errors);
        break;
    case FileRead::Outcome::Missing:
        break;
    case FileRead::Outcome::NotRegular:
        errors << file.string() << ": not a regular file; using the built-in platform settings\n";
        break;
    case FileRead::Outcome::TooLarge:
        errors << file.string() << ": larger than 64 KiB; using the built-in platform settings\n";
        break;
    case FileRead::Outcome::Failed:
        errors << file.string() << ": cannot be read; using the built-in platform settings\n";
        break;
    }
}

} // namespace

PlatformConfig loadPlatformConfig(const std::filesystem::path& directory, std::ostream& errors)
{
    return loadPlatformConfig(std::vector<std::filesystem::path>{directory}, errors);
}

PlatformConfig loadPlatformConfig(const std::vector<std::filesystem::path>& directories, std::ostream& errors)
{
    PlatformConfig config = builtInPlatformConfig();
    for (const std::filesystem::path& directory : directories) {
        applyPlatformIniFile(config, directory, errors);
    }
    return config;
}

std::vector<std::filesystem::path> platformIniFolders(const std::filesystem::path& executableDir)
{
    return {build::kSystemConfigDir, executableDir};
}

ApiEndpoints endpointsOf(const PlatformConfig& config)
{
    return ApiEndpoints{config.accountApiBase, config.codeApiBase};
}

} // namespace orvane
