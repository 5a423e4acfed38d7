/*
 * Checks which addresses count as this machine and how that limits the demo key.
 * updateSourceTrusted() is given a key and an address: the demo key is good for loopback only,
 * while another key may be used with a remote address.
 */
#include "update/UpdateSource.h"

#include "BuildDefaults.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(UpdateSourceTest, LoopbackAddresses)
{
    struct Case {
        const char* address;
        bool loopback;
    };
    const Case cases[] = {
        {"http://127.0.0.1:18480/x.exe", true},
        {"https://127.10.0.3/x.exe", true},
        {"http://localhost/x.exe", true},
        {"HTTP://LOCALHOST:80/x", true},
        {"http://[::1]:8080/x", true},
        {"http://user@127.0.0.1/x", true},
        {"http://updates.example.com/x.exe", false},
        {"http://127.0.0.1.evil.example/x", false},
        {"http://localhost.evil.example/x", false},
        {"http://evil.example/127.0.0.1/x", false},
        {"http://127.0.0.1@evil.example/x", false},
        {"http://10.0.0.1/x", false},
        {"http://128.0.0.1/x", false},
        {"http://127.0.0.256/x", false},
        {"ftp://127.0.0.1/x", false},
        {"127.0.0.1/x", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isLoopbackAddress(c.address), c.loopback) << c.address;
    }
}

TEST(UpdateSourceTest, DemoKeyOnlyVouchesForThisMachine)
{
    const std::string demo = build::kSandboxUpdatePublicKey;
    // Hex digits mean the same in either case, so writing the demo key in capitals must not make
    // it pass for a different key.
    std::string upper = demo;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_TRUE(updateSourceTrusted(demo, "http://127.0.0.1:18480/Orvane.exe"));
    EXPECT_FALSE(updateSourceTrusted(demo, "http://updates.example.com/Orvane.exe"));
    EXPECT_FALSE(updateSourceTrusted(upper, "https://updates.example.com/Orvane.exe"));
    const std::string own(64, 'a');
    EXPECT_TRUE(updateSourceTrusted(own, "https://updates.example.com/Orvane.exe"));
}

} // namespace
} // namespace orvane
