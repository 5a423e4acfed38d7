// QR pictures: the QR-image service's address for a text and the download of its PNG, read back
// with a QR reader.
#include "protocol/QrImage.h"

#include "sandbox/AccountMoneyCalls.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

using support::SandboxProcess;

TEST(QrImageAddress, EncodesTheTextAsOneComponent)
{
    EXPECT_EQ(qrImageAddress("http://h/qr", "http://p/pay.php?order=CZ1&amount=10#top"),
              "http://h/qr/api.php?text=http%3A%2F%2Fp%2Fpay.php%3Forder%3DCZ1%26amount%3D10%23top");
    // Chinese text goes as its UTF-8 bytes.
    EXPECT_EQ(qrImageAddress("http://h/qr", utf8ToGbk("码 a")), "http://h/qr/api.php?text=%E7%A0%81%20a");
}

class QrImageAtSandbox : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sandbox_ = new SandboxProcess(); }
    static void TearDownTestSuite()
    {
        delete sandbox_;
        sandbox_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(sandbox_->started()) << sandbox_->error(); }
    static std::string qrBase() { return sandboxtest::serviceBase(*sandbox_, &PlatformConfig::qrImageBase); }

    static SandboxProcess* sandbox_;
};

SandboxProcess* QrImageAtSandbox::sandbox_ = nullptr;

TEST_F(QrImageAtSandbox, DownloadedPictureHoldsExactlyTheText)
{
    for (const std::string& text :
         {std::string("http://127.0.0.1/pay.php?order=CZ1&amount=10#x"), utf8ToGbk("二维码 + 100%")}) {
        const std::string png = downloadQrImage(qrImageAddress(qrBase(), text));
        ASSERT_TRUE(looksLikePng(png));
        EXPECT_EQ(sandboxtest::decodeQrPng(png), gbkToUtf8(text));
    }
}

TEST_F(QrImageAtSandbox, FailuresGiveNoBytes)
{
    // The service refuses an empty text with an empty 400 answer, and fails with 503 on request.
    EXPECT_EQ(downloadQrImage(qrBase() + "/api.php?text="), "");
    ASSERT_EQ(sandboxtest::control(*sandbox_, "fail", "service=qrimage&times=1").status, 200);
    EXPECT_EQ(downloadQrImage(qrImageAddress(qrBase(), "abc")), "");
    EXPECT_TRUE(looksLikePng(downloadQrImage(qrImageAddress(qrBase(), "abc"))));
    // A page that is not a picture, and addresses that are not http(s).
    EXPECT_EQ(downloadQrImage(sandbox_->origin() + "/gateway/qr_img.php"), "");
    EXPECT_EQ(downloadQrImage("file:///etc/passwd"), "");
    EXPECT_EQ(downloadQrImage("ftp://127.0.0.1/x.png"), "");
}

} // namespace
} // namespace orvane
