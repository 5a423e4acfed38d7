/*
 * Checks how a password is stored as text and opened again with a key kept in a file. protect()
 * creates the key file when it is first needed, while unprotect() only reads it and returns no
 * value if the key is absent or wrong or the text is damaged. Each test has its own key path in a
 * temporary folder, and a second protector on the same path stands for a later run of the client.
 */
#include "platform/SecretProtector.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

namespace orvane {
namespace {

class SecretProtectorTest : public testing::Test {
protected:
    test::TempFolder folder;
    std::filesystem::path keyFile = folder / "config" / "orvane" / "secret.key";
    // Built from keyFile, which is built from folder, so the three members must keep this order.
    // Making the protector creates neither the key nor its folders.
    std::shared_ptr<SecretProtector> protector = makeUserSecretProtector(keyFile.string());
};

// These bytes are not valid UTF-8, so the password has to travel as raw bytes.
const std::string kPassword = "pass\xC3\xDC\xC2\xEB word"; // GBK text with Chinese characters

TEST_F(SecretProtectorTest, ProtectedTextOpensToThePassword)
{
    const std::string stored = protector->protect(kPassword);
    EXPECT_TRUE(stored.starts_with("sodium1:")) << stored;
    EXPECT_EQ(stored.find("pass"), std::string::npos);
    EXPECT_EQ(protector->unprotect(stored), kPassword);
    // A fresh nonce each time.
    EXPECT_NE(protector->protect(kPassword), stored);
}

TEST_F(SecretProtectorTest, EmptyStaysEmptyAndTextWithoutPrefixIsThePassword)
{
    EXPECT_EQ(protector->protect(""), "");
    EXPECT_EQ(protector->unprotect(""), "");
    // Text without the "sodium1:" prefix is handed back unchanged, not rejected.
    EXPECT_EQ(protector->unprotect(kPassword), kPassword);
    EXPECT_FALSE(std::filesystem::exists(keyFile)) << "no key is needed for these";
}

TEST_F(SecretProtectorTest, KeyIsCreatedOnFirstUseForTheUserAlone)
{
    const std::string stored = protector->protect(kPassword);
    struct stat info {};
    ASSERT_EQ(stat(keyFile.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The file holds the bare key bytes, with no header or encoding.
    EXPECT_EQ(info.st_size, static_cast<off_t>(crypto_secretbox_KEYBYTES));
    ASSERT_EQ(stat(keyFile.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A later run reads the same key.
    EXPECT_EQ(makeUserSecretProtector(keyFile.string())->unprotect(stored), kPassword);
}

TEST_F(SecretProtectorTest, OtherKeyOrMissingKeyCannotOpen)
{
    const std::string stored = protector->protect(kPassword);
    const std::filesystem::path otherKey = folder / "other.key";
    auto other = makeUserSecretProtector(otherKey.string());
    // Without this the next check would fail for want of a key and not test a wrong one.
    other->protect("x"); // creates the other key
    EXPECT_EQ(other->unprotect(stored), std::nullopt);

    const std::filesystem::path absentKey = folder / "absent.key";
    EXPECT_EQ(makeUserSecretProtector(absentKey.string())->unprotect(stored), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(absentKey)) << "opening must not create a key";
}

TEST_F(SecretProtectorTest, DamagedValuesCannotOpen)
{
    std::string stored = protector->protect(kPassword);
    std::string flipped = stored;
    // Choosing between two letters makes sure that the character really changes, even if it
    // already was an 'A'.
    flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == 'A' ? 'B' : 'A';
    const std::string damaged[] = {
        "sodium1:",
        "sodium1:!!!!",
        "sodium1:AAAA",       // shorter than nonce and tag
        stored.substr(0, 40), // cut short
        flipped,              // changed cipher text
        stored + "=",         // trailing garbage
    };
    for (const std::string& value : damaged) {
        EXPECT_EQ(protector->unprotect(value), std::nullopt) << value;
    }
}

TEST_F(SecretProtectorTest, DefaultKeyLivesUnderTheUserConfigFolder)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("XDG_CONFIG_HOME", (folder / "xdg").c_str(), 1);
    // The default path is looked up while the variable points into the test folder, so this must
    // come before it is restored.
    const std::string stored = makeUserSecretProtector()->protect(kPassword);
    if (previous) {
        setenv("XDG_CONFIG_HOME", previous->c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "xdg" / "orvane" / "secret.key"));
    // Opening the text through the explicit path shows that this very key file was used.
    EXPECT_EQ(makeUserSecretProtector((folder / "xdg" / "orvane" / "secret.key").string())->unprotect(stored),
              kPassword);
}

} // namespace
} // namespace orvane
