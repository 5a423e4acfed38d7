/*
 * Checks verifyFileSignature() against a real file signed with a freshly made Ed25519 key. The
 * fixture writes the content before each test, and the tests then vary one of file, signature or
 * key at a time, so that a refusal can be traced to that one change.
 */
#include "update/UpdateSignature.h"

#include "UpdateTestServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>

namespace orvane {
namespace {

class UpdateSignatureTest : public ::testing::Test {
protected:
    void SetUp() override { test::writeBytes(file(), content_); }
    std::filesystem::path file() const { return directory_.path() / "download.temp"; }
    std::string sign(const std::string& content) const { return key_.sign(content); }
    std::string keyHex() const { return key_.publicKeyHex(); }

    test::TempFolder directory_;
    // The length is given because the text holds a zero byte: 10 + 1 + 16 = 27. Without it the
    // string would end after "new client".
    std::string content_ = std::string("new client\0with a zero byte", 27);
    // Its constructor calls sodium_init(), so libsodium is ready before a test calls it directly.
    test::SigningKey key_;
};

TEST_F(UpdateSignatureTest, AcceptsOnlyTheSignatureOfTheWholeFileUnderTheRightKey)
{
    EXPECT_TRUE(verifyFileSignature(file(), sign(content_), keyHex()));

    std::string upperKey = keyHex();
    for (char& c : upperKey) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_TRUE(verifyFileSignature(file(), sign(content_), upperKey));

    // The first 10 bytes are just what precedes the zero byte, so a check that stopped reading
    // there would wrongly accept this signature.
    EXPECT_FALSE(verifyFileSignature(file(), sign(content_.substr(0, 10)), keyHex()));
    std::string flipped = sign(content_);
    // Flips one bit and keeps the length at 64, so only the signature's value is wrong.
    flipped[5] = static_cast<char>(flipped[5] ^ 1);
    EXPECT_FALSE(verifyFileSignature(file(), flipped, keyHex()));
    EXPECT_FALSE(verifyFileSignature(file(), "", keyHex()));
    EXPECT_FALSE(verifyFileSignature(file(), sign(content_) + "x", keyHex()));
    // This signature is valid for empty content, so a file that cannot be read must not be treated
    // as an empty one.
    EXPECT_FALSE(verifyFileSignature(directory_.path() / "missing.temp", sign(""), keyHex()));
}

TEST_F(UpdateSignatureTest, RejectsOtherAndMalformedKeys)
{
    unsigned char otherPublic[crypto_sign_PUBLICKEYBYTES];
    unsigned char otherSecret[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(otherPublic, otherSecret);
    char otherHex[2 * crypto_sign_PUBLICKEYBYTES + 1];
    sodium_bin2hex(otherHex, sizeof otherHex, otherPublic, sizeof otherPublic);

    const std::string signature = sign(content_);
    const std::string key = keyHex();
    // A key is 64 hex digits. After the foreign and the empty key come 62 and 66 digits, then two
    // of the right length that contain characters other than hex digits.
    for (const std::string& badKey : {std::string(otherHex), std::string(), key.substr(0, 62), key + "00",
                                      "zz" + key.substr(2), " " + key.substr(1)}) {
        EXPECT_FALSE(verifyFileSignature(file(), signature, badKey)) << badKey;
    }
}

} // namespace
} // namespace orvane
