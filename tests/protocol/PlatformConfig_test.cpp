#include "protocol/PlatformConfig.h"

#include "BuildDefaults.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvane {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary directory, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("orvane-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    fs::path write(const std::string& name, const std::string& text) const
    {
        std::ofstream(path_ / name, std::ios::binary) << text;
        return path_ / name;
    }

private:
    fs::path path_;
};

struct Applied {
    PlatformConfig config;
    std::string errors;
};

Applied apply(const std::string& ini)
{
    Applied result{builtInPlatformConfig(), {}};
    std::ostringstream errors;
    applyPlatformIni(result.config, ini, "platform.ini", errors);
    result.errors = errors.str();
    return result;
}

TEST(PlatformConfig, BuiltInValuesAreTheBuildSettings)
{
    const PlatformConfig config = builtInPlatformConfig();
    EXPECT_EQ(config.accountApiBase, build::kAccountApiBase);
    EXPECT_EQ(config.codeApiBase, build::kCodeApiBase);
    EXPECT_EQ(config.requestSalt, build::kRequestSalt);
    EXPECT_EQ(config.configPlaceholder, build::kConfigPlaceholder);
    EXPECT_EQ(config.caFile, build::kCaFile);
    EXPECT_EQ(config.updatePublicKey, build::kUpdatePublicKey);
    EXPECT_EQ(config.publicSignatureSalt, build::kPublicSignatureSalt);
    EXPECT_EQ(config.publicSignatureKey, build::kPublicSignatureKey);
    EXPECT_EQ(config.publicSignatureOffset, build::kPublicSignatureOffset);
    EXPECT_EQ(config.publicSignatureLength, build::kPublicSignatureLength);
    EXPECT_EQ(config.rechargePageBase, build::kRechargePageBase);
    EXPECT_EQ(config.paymentGatewayBase, build::kPaymentGatewayBase);
    EXPECT_EQ(config.qrImageBase, build::kQrImageBase);
    EXPECT_EQ(config.openIdBrokerBase, build::kOpenIdBrokerBase);
    EXPECT_EQ(config.openIdReturnBase, build::kOpenIdReturnBase);
    EXPECT_EQ(config.urlShortenerBase, build::kUrlShortenerBase);
    EXPECT_EQ(config.apiDocUrl, build::kApiDocUrl);
    EXPECT_EQ(config.registrationCode, build::kRegistrationCode);

    const ApiEndpoints endpoints = endpointsOf(config);
    EXPECT_EQ(endpoints.accountBase, config.accountApiBase);
    EXPECT_EQ(endpoints.codeBase, config.codeApiBase);
}

TEST(PlatformConfig, EachKeyTakesValidValuesAndRejectsMalformedOnes)
{
    TempFolder folder;
    const std::string bundle = folder.write("bundle.pem", "-----BEGIN CERTIFICATE-----\n").string();

    struct Case {
        std::string key;
        std::string value;
        bool valid;
        std::string PlatformConfig::*member;
    };
    const std::vector<Case> cases = {
        {"account_api_base", "https://platform.example/api/", true, &PlatformConfig::accountApiBase},
        {"account_api_base", "http://10.0.0.1:8080/x/api/", true, &PlatformConfig::accountApiBase},
        {"account_api_base", "https://platform.example/api", false, &PlatformConfig::accountApiBase},
        {"account_api_base", "https://platform.example/api/cv1/", false, &PlatformConfig::accountApiBase},
        {"account_api_base", "ftp://platform.example/api/", false, &PlatformConfig::accountApiBase},
        {"account_api_base", "http:///api/", false, &PlatformConfig::accountApiBase},
        {"account_api_base", "https://host/a b/api/", false, &PlatformConfig::accountApiBase},
        {"account_api_base", "https://host/?x=/api/", false, &PlatformConfig::accountApiBase},
        {"account_api_base", "", false, &PlatformConfig::accountApiBase},
        {"code_api_base", "https://platform.example/api/cv1/", true, &PlatformConfig::codeApiBase},
        {"code_api_base", "https://platform.example/api/", false, &PlatformConfig::codeApiBase},
        {"code_api_base", "HTTPS://platform.example/api/cv1/", false, &PlatformConfig::codeApiBase},
        {"request_salt", "123456", true, &PlatformConfig::requestSalt},
        {"request_salt", "012345", true, &PlatformConfig::requestSalt},
        {"request_salt", "12345", false, &PlatformConfig::requestSalt},
        {"request_salt", "1234567", false, &PlatformConfig::requestSalt},
        {"request_salt", "12a456", false, &PlatformConfig::requestSalt},
        {"config_placeholder", "abcdefghijklmno", true, &PlatformConfig::configPlaceholder},
        {"config_placeholder", "abcdefghijklmn", false, &PlatformConfig::configPlaceholder},
        {"config_placeholder", "abcdefghijklmnop", false, &PlatformConfig::configPlaceholder},
        {"config_placeholder", "abcdefghijklmnO", false, &PlatformConfig::configPlaceholder},
        {"config_placeholder", "abcdefgh1jklmno", false, &PlatformConfig::configPlaceholder},
        {"ca_file", bundle, true, &PlatformConfig::caFile},
        {"ca_file", "", true, &PlatformConfig::caFile},
        {"ca_file", (folder.path() / "missing.pem").string(), false, &PlatformConfig::caFile},
        {"ca_file", folder.path().string(), false, &PlatformConfig::caFile},
        {"update_public_key", std::string(64, 'a'), true, &PlatformConfig::updatePublicKey},
        {"update_public_key", std::string(63, 'a'), false, &PlatformConfig::updatePublicKey},
        {"update_public_key", std::string(63, 'a') + "g", false, &PlatformConfig::updatePublicKey},
        {"public_signature_salt", "aB3dE5gH7jK9mN1p", true, &PlatformConfig::publicSignatureSalt},
        {"public_signature_salt", "aB3dE5gH7jK9mN1", false, &PlatformConfig::publicSignatureSalt},
        {"public_signature_salt", "aB3dE5gH7jK9mN1_", false, &PlatformConfig::publicSignatureSalt},
        {"public_signature_key", "ZZ00zz11YY22yy33", true, &PlatformConfig::publicSignatureKey},
        {"public_signature_key", "ZZ00zz11YY22yy33x", false, &PlatformConfig::publicSignatureKey},
        {"public_signature_offset", "0", true, &PlatformConfig::publicSignatureOffset},
        {"public_signature_offset", "20", true, &PlatformConfig::publicSignatureOffset},
        {"public_signature_offset", "32", false, &PlatformConfig::publicSignatureOffset},
        {"public_signature_offset", "05", false, &PlatformConfig::publicSignatureOffset},
        {"public_signature_offset", "-1", false, &PlatformConfig::publicSignatureOffset},
        {"public_signature_length", "1", true, &PlatformConfig::publicSignatureLength},
        {"public_signature_length", "0", false, &PlatformConfig::publicSignatureLength},
        {"public_signature_length", "33", false, &PlatformConfig::publicSignatureLength},
        {"recharge_page_base", "https://platform.example", true, &PlatformConfig::rechargePageBase},
        {"recharge_page_base", "https://platform.example/", false, &PlatformConfig::rechargePageBase},
        {"payment_gateway_base", "http://10.0.0.2:81/pay", true, &PlatformConfig::paymentGatewayBase},
        {"payment_gateway_base", "http://10.0.0.2:81/pay/", false, &PlatformConfig::paymentGatewayBase},
        {"payment_gateway_base", "javascript:alert(1)", false, &PlatformConfig::paymentGatewayBase},
        {"qr_image_base", "https://qr.example", true, &PlatformConfig::qrImageBase},
        {"qr_image_base", "file:///tmp/qr", false, &PlatformConfig::qrImageBase},
        {"qr_image_base", "https://qr.example?size=9", false, &PlatformConfig::qrImageBase},
        {"openid_broker_base", "https://wx.example/broker", true, &PlatformConfig::openIdBrokerBase},
        {"openid_broker_base", "https://", false, &PlatformConfig::openIdBrokerBase},
        {"openid_return_base", "https://platform.example", true, &PlatformConfig::openIdReturnBase},
        {"openid_return_base", "https://platform.example#x", false, &PlatformConfig::openIdReturnBase},
        {"url_shortener_base", "https://dwz.example", true, &PlatformConfig::urlShortenerBase},
        {"url_shortener_base", "https://dwz .example", false, &PlatformConfig::urlShortenerBase},
        {"api_doc_url", "https://platform.example/doc/?v=2#top", true, &PlatformConfig::apiDocUrl},
        {"api_doc_url", "https://platform.example/", true, &PlatformConfig::apiDocUrl},
        {"api_doc_url", "mailto:x@platform.example", false, &PlatformConfig::apiDocUrl},
        {"api_doc_url", "https://?doc", false, &PlatformConfig::apiDocUrl},
        {"registration_code", "Ab12", true, &PlatformConfig::registrationCode},
        {"registration_code", "Ab1", false, &PlatformConfig::registrationCode},
        {"registration_code", "Ab123", false, &PlatformConfig::registrationCode},
        {"registration_code", "Ab-2", false, &PlatformConfig::registrationCode},
    };
    for (const Case& c : cases) {
        const Applied applied = apply("[platform]\n" + c.key + " = " + c.value + "\n");
        const std::string before = builtInPlatformConfig().*c.member;
        if (c.valid) {
            EXPECT_EQ(applied.config.*c.member, c.value) << c.key << "=" << c.value;
            EXPECT_EQ(applied.errors, "") << c.key << "=" << c.value;
        } else {
            EXPECT_EQ(applied.config.*c.member, before) << c.key << "=" << c.value;
            EXPECT_NE(applied.errors.find("platform.ini:2: " + c.key + " must be"), std::string::npos)
                << applied.errors;
        }
    }
}

TEST(PlatformConfig, ASignatureSliceRunningPastTheDigestKeepsBothBuiltInValues)
{
    const Applied fits = apply("[platform]\npublic_signature_offset = 0\npublic_signature_length = 32\n");
    EXPECT_EQ(fits.errors, "");
    EXPECT_EQ(fits.config.publicSignatureOffset, "0");
    EXPECT_EQ(fits.config.publicSignatureLength, "32");

    const Applied past = apply("[platform]\npublic_signature_offset = 20\npublic_signature_length = 13\n");
    EXPECT_EQ(past.config.publicSignatureOffset, build::kPublicSignatureOffset);
    EXPECT_EQ(past.config.publicSignatureLength, build::kPublicSignatureLength);
    EXPECT_NE(past.errors.find("must be at most 32"), std::string::npos) << past.errors;
}

TEST(PlatformConfig, ReadsCommentsWhitespaceAndLineEndings)
{
    const Applied applied = apply("\xEF\xBB\xBF; platform settings\r\n"
                                  "# another comment\r\n"
                                  "\r\n"
                                  "  [ platform ]  \r\n"
                                  "\trequest_salt\t=\t654321  \r\n"
                                  "config_placeholder=zyxwvutsrqponml\r\n"
                                  "request_salt = 111111");
    EXPECT_EQ(applied.errors, "");
    EXPECT_EQ(applied.config.requestSalt, "111111"); // the last line for a key wins
    EXPECT_EQ(applied.config.configPlaceholder, "zyxwvutsrqponml");
    EXPECT_EQ(applied.config.accountApiBase, build::kAccountApiBase);
}

TEST(PlatformConfig, ReportsWhatItDoesNotKnow)
{
    const Applied applied = apply("request_salt = 111111\n"
                                  "[platform]\n"
                                  "Request_Salt = 222222\n"
                                  "timeout = 5\n"
                                  "just words\n"
                                  "[other]\n"
                                  "request_salt = 333333\n"
                                  "[broken\n"
                                  "request_salt = 444444\n");
    EXPECT_EQ(applied.config.requestSalt, build::kRequestSalt);
    for (const std::string expected :
         {"platform.ini:1: key \"request_salt\" outside the [platform] section",
          "platform.ini:3: unknown key \"Request_Salt\"", "platform.ini:4: unknown key \"timeout\"",
          "platform.ini:5: expected \"key = value\"", "platform.ini:6: unknown section [other]",
          "platform.ini:8: section header without closing"}) {
        EXPECT_NE(applied.errors.find(expected), std::string::npos) << expected << "\n" << applied.errors;
    }
    EXPECT_EQ(applied.errors.find("platform.ini:7"), std::string::npos);
    EXPECT_EQ(applied.errors.find("platform.ini:9"), std::string::npos);
}

TEST(PlatformConfig, LoadsPlatformIniFromTheFolder)
{
    TempFolder folder;
    std::ostringstream errors;
    const PlatformConfig absent = loadPlatformConfig(folder.path(), errors);
    EXPECT_EQ(absent.accountApiBase, build::kAccountApiBase);
    EXPECT_EQ(errors.str(), "");

    folder.write("platform.ini",
                 "[platform]\naccount_api_base = https://h.example/api/\nrequest_salt = 99\n");
    const PlatformConfig present = loadPlatformConfig(folder.path(), errors);
    EXPECT_EQ(present.accountApiBase, "https://h.example/api/");
    EXPECT_EQ(present.requestSalt, build::kRequestSalt);
    EXPECT_NE(errors.str().find("platform.ini:3: request_salt must be exactly six digits"), std::string::npos)
        << errors.str();
}

TEST(PlatformConfig, TheExecutablesFolderWinsOverTheSystemsKeyByKey)
{
    TempFolder system;
    TempFolder beside;
    system.write("platform.ini", "[platform]\naccount_api_base = https://system.example/api/\n"
                                 "code_api_base = https://system.example/api/cv1/\n");
    beside.write("platform.ini", "[platform]\naccount_api_base = https://beside.example/api/\n");
    std::ostringstream errors;
    const PlatformConfig config = loadPlatformConfig({system.path(), beside.path()}, errors);
    EXPECT_EQ(config.accountApiBase, "https://beside.example/api/");
    EXPECT_EQ(config.codeApiBase, "https://system.example/api/cv1/");
    EXPECT_EQ(errors.str(), "");

    const std::vector<std::filesystem::path> folders = platformIniFolders("/opt/orvane/bin");
    ASSERT_EQ(folders.size(), 2U);
    EXPECT_EQ(folders[0], std::filesystem::path(ORVANE_TEST_SYSTEM_CONFIG_DIR));
    EXPECT_EQ(folders[1], std::filesystem::path("/opt/orvane/bin"));
}

} // namespace
} // namespace orvane
