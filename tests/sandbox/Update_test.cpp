// The sandbox offering a newer client: the configuration names it, the file and its signature are
// served, and the offer is withdrawn once the signature has been fetched.
#include "BuildDefaults.h"
#include "SandboxCalls.h"
#include "net/Transport.h"
#include "protocol/StartupRequests.h"
#include "support/SandboxProcess.h"
#include "support/TempFolder.h"
#include "update/UpdateNames.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <optional>
#include <string>
#include <vector>

namespace orvane {
namespace {

using sandboxtest::gbk;
using support::runSandboxCommand;
using support::SandboxOptions;
using support::SandboxProcess;
using support::SandboxRun;

// Zero bytes and bytes that are no UTF-8, so that the file must come back byte for byte.
const std::string kOffered = std::string("MZ\0\x01\xff\xfe new client\r\n", 19) + std::string(3000, '\x90');

// Two digits make one byte, so "0aff" gives the two bytes 0x0a and 0xff. With no end pointer
// passed, sodium_hex2bin also fails on characters it cannot parse. Such a failure is recorded but
// does not stop the test; the result is cut to the length reported.
std::string bytesOfHex(const std::string& hex)
{
    std::string bytes(hex.size() / 2, '\0');
    std::size_t length = 0;
    EXPECT_EQ(sodium_hex2bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), hex.data(),
                             hex.size(), nullptr, &length, nullptr),
              0)
        << hex;
    bytes.resize(length);
    return bytes;
}

bool verifies(const std::string& signature, const std::string& file, const std::string& publicKeyHex)
{
    const std::string publicKey = bytesOfHex(publicKeyHex);
    // Both sizes are checked first, because crypto_sign_verify_detached takes no length for the
    // signature or the key and reads a fixed number of bytes from each. A wrong size thus gives
    // false instead of a read past the end.
    return signature.size() == crypto_sign_BYTES && publicKey.size() == crypto_sign_PUBLICKEYBYTES &&
           crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(file.data()), file.size(),
                                       reinterpret_cast<const unsigned char*>(publicKey.data())) == 0;
}

HttpResponse get(const std::string& url)
{
    HttpRequest request;
    request.url = url;
    return requestObjectTransport(request);
}

// Holds the temporary folder with the offered file, while each test starts the sandbox itself
// because the command line differs from test to test. The sandbox is a local of the test body, so
// it is gone before the folder is removed with the fixture.
class SandboxUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // sodium_init returns 1 when the library is already initialised, which happens from the
        // second test on in the same process; only a negative value is a failure.
        ASSERT_GE(sodium_init(), 0);
        // The file has to exist before a test starts its sandbox, since its path goes on the
        // command line.
        test::writeBytes(offerFile(), kOffered);
    }

    std::string offerFile() const { return (folder_ / "new-client.exe").string(); }

    // Asks the sandbox anew on each call, so calls before and after a download can show a change.
    // A missing configuration fails the test through EXPECT, as ASSERT cannot be used in a
    // function that returns a value; the default result then lets the remaining checks run.
    static ServerConfig configuration(const SandboxProcess& sandbox)
    {
        const std::optional<ServerConfig> config =
            requestServerConfig(sandbox.client(), sandbox.platform().configPlaceholder);
        EXPECT_TRUE(config.has_value());
        return config.value_or(ServerConfig{});
    }

    test::TempFolder folder_;
};

TEST_F(SandboxUpdate, OfferStandsUntilItsSignatureHasBeenFetched)
{
    SandboxOptions options;
    options.extraArguments = {"--offer-update", offerFile()};
    const SandboxProcess sandbox(options);
    ASSERT_TRUE(sandbox.started()) << sandbox.error();
    // No key file is given here, so the sandbox must report the public key built into the client,
    // the one that the signature is checked against below.
    EXPECT_NE(sandbox.output().find(build::kUpdatePublicKey), std::string::npos) << sandbox.output();

    const ServerConfig offered = configuration(sandbox);
    EXPECT_EQ(offered.version, "v2");
    EXPECT_EQ(offered.updateUrl, gbk(sandbox.origin() + "/update/Orvane用户端.exe"));

    // Addressed as the client addresses it: the file name percent-encoded over UTF-8.
    const std::string address = downloadAddressOf(offered.updateUrl);
    const HttpResponse file = get(address);
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.body, kOffered);
    EXPECT_EQ(configuration(sandbox).version, "v2") << "downloading the file alone keeps the offer";

    // Everything that needs the offer to stand comes before this request, because fetching the
    // signature is what withdraws it.
    const HttpResponse signature = get(address + ".sig");
    EXPECT_EQ(signature.status, 200);
    EXPECT_EQ(signature.body.size(), crypto_sign_BYTES);
    EXPECT_TRUE(verifies(signature.body, kOffered, build::kUpdatePublicKey));
    // One added byte must break the signature, which shows that it covers the content of the file.
    EXPECT_FALSE(verifies(signature.body, kOffered + "x", build::kUpdatePublicKey));

    const ServerConfig after = configuration(sandbox);
    // The version falls back from "v2" to "v1", and the address no longer points below /update/.
    EXPECT_EQ(after.version, "v1");
    EXPECT_EQ(after.updateUrl.find("/update/"), std::string::npos) << after.updateUrl;
}

TEST_F(SandboxUpdate, OwnKeyAndVersionAreUsed)
{
    unsigned char seed[crypto_sign_SEEDBYTES];
    // The test draws the seed itself and derives the pair from it, so it knows which public key
    // the sandbox must arrive at from the key file alone.
    randombytes_buf(seed, sizeof seed);
    // Two digits for each byte and one place for the terminating zero that sodium_bin2hex writes.
    char seedHex[2 * sizeof seed + 1];
    sodium_bin2hex(seedHex, sizeof seedHex, seed, sizeof seed);
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_seed_keypair(publicKey, secretKey, seed);
    char publicKeyHex[2 * sizeof publicKey + 1];
    sodium_bin2hex(publicKeyHex, sizeof publicKeyHex, publicKey, sizeof publicKey);
    const std::string keyFile = (folder_ / "update.key").string();
    // The key file holds the seed in hex, not the secret key, and ends in a newline that the
    // sandbox has to accept.
    test::writeBytes(keyFile, std::string(seedHex) + "\n");

    SandboxOptions options;
    // The chosen version is offered in place of the "v2" that the test above gets without this
    // option.
    options.clientVersion = "v7.1";
    options.extraArguments = {"--offer-update", offerFile(), "--update-key", keyFile};
    const SandboxProcess sandbox(options);
    ASSERT_TRUE(sandbox.started()) << sandbox.error();
    EXPECT_NE(sandbox.output().find(publicKeyHex), std::string::npos) << sandbox.output();

    const ServerConfig offered = configuration(sandbox);
    EXPECT_EQ(offered.version, "v7.1");
    const HttpResponse signature = get(downloadAddressOf(offered.updateUrl) + ".sig");
    EXPECT_TRUE(verifies(signature.body, kOffered, publicKeyHex));
    // The same signature must fail under the built-in key, so the given key replaces that one.
    EXPECT_FALSE(verifies(signature.body, kOffered, build::kUpdatePublicKey));
}

TEST_F(SandboxUpdate, WithoutAnOfferNothingIsServedUnderUpdate)
{
    const SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.started()) << sandbox.error();
    const ServerConfig config = configuration(sandbox);
    EXPECT_EQ(config.version, "v1");
    // This is the address an offer would have, so the 404 comes from the absence of an offer and
    // not from a different path.
    EXPECT_EQ(get(downloadAddressOf(gbk(sandbox.origin() + "/update/Orvane用户端.exe"))).status, 404);
}

TEST_F(SandboxUpdate, UnusableOfferOrKeyEndsTheSandbox)
{
    const std::string badKey = (folder_ / "bad.key").string();
    // A seed of 32 bytes takes 64 hex digits; 63 valid digits make the length the only thing wrong
    // with the file.
    test::writeBytes(badKey, std::string(63, 'a'));
    struct Case {
        std::vector<std::string> arguments;
        std::string named; // what the message must mention
    };
    // The cases cover a missing file, a key of the wrong length, a missing key file, a folder in
    // place of the file, a key without an offer, and an empty offer. In the last two no offered
    // file is named, so the message must mention the option itself.
    const std::vector<Case> cases = {
        {{"--offer-update", (folder_ / "missing.exe").string()}, "missing.exe"},
        {{"--offer-update", offerFile(), "--update-key", badKey}, "bad.key"},
        {{"--offer-update", offerFile(), "--update-key", (folder_ / "none.key").string()}, "none.key"},
        {{"--offer-update", folder_.path().string()}, folder_.path().string()},
        {{"--update-key", badKey}, "--offer-update"},
        {{"--offer-update="}, "--offer-update"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"--port", "0", "--data", (folder_ / "sandbox.db").string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const SandboxRun run = runSandboxCommand(arguments);
        EXPECT_EQ(run.exitCode, 2) << c.named << "\n" << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
        // Exit code 2 alone does not tell when the process gave up; without "listening" in the
        // output, it ended before it reported itself ready.
        EXPECT_EQ(run.output.find("listening"), std::string::npos) << run.output;
    }
}

} // namespace
} // namespace orvane
