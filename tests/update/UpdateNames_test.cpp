#include "update/UpdateNames.h"

#include "text/Text.h"

#include <gtest/gtest.h>

#include <set>

namespace orvane {
namespace {

TEST(UpdateNamesTest, VersionTextAcceptsOnlyFileNameSafeCharacters)
{
    struct Case {
        std::string version;
        bool accepted;
    };
    // The accepted rows show letters, digits, dot, hyphen and underscore. Length may run from 1 to
    // 64, and a trailing space or line break is refused, not trimmed.
    const Case cases[] = {
        {"v2", true},
        {"2.0.1-beta_3", true},
        {"V10", true},
        {"", false},
        {"../x", false},
        {"v2;rm -rf", false},
        {"v 2", false},
        {"v2 ", false},
        {"v2\n", false},
        {"a/b", false},
        {"$(id)", false},
        {"v2'", false},
        {utf8ToGbk("版本2"), false},
        {std::string(64, 'a'), true},
        {std::string(65, 'a'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSafeVersionText(c.version), c.accepted) << '"' << c.version << '"';
    }
}

TEST(UpdateNamesTest, DownloadAddressEncodesTheFileNameThroughUtf8)
{
    struct Case {
        std::string updateAddress; // UTF-8 here, GBK as the client holds it
        std::string expected;
    };
    // Escapes are taken from the UTF-8 bytes: 新 becomes %E6%96%B0, three bytes, where GBK would
    // give two. An address ending in a slash has an empty name and comes back unchanged.
    const Case cases[] = {
        {"http://h/dl/Orvane用户端.exe", "http://h/dl/Orvane%E7%94%A8%E6%88%B7%E7%AB%AF.exe"},
        {"http://h/dl/new client.exe", "http://h/dl/new%20client.exe"},
        {"http://h/dl/plain-1.0.exe", "http://h/dl/plain-1.0.exe"},
        // Every occurrence of the name is replaced, not only the last one.
        {"http://h/新/新.exe", "http://h/%E6%96%B0/%E6%96%B0.exe"},
        // Without ".exe" the whole last piece is the name.
        {"http://h/dl/客户端", "http://h/dl/%E5%AE%A2%E6%88%B7%E7%AB%AF"},
        {"http://h/dl/", "http://h/dl/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(downloadAddressOf(utf8ToGbk(c.updateAddress)), c.expected) << c.updateAddress;
    }
}

TEST(UpdateNamesTest, InstalledFileNameKeepsTheVersionAsReceived)
{
    EXPECT_EQ(installedFileName("v2.1_b"), "Orvane用户端v2.1_b.exe");
}

TEST(UpdateNamesTest, RandomNamesAreAlphanumericAndDiffer)
{
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string name = randomAlphanumeric(8);
        ASSERT_EQ(name.size(), 8u);
        for (const char c : name) {
            EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) << name;
        }
        seen.insert(name);
    }
    // The set drops repeats, so at least 16 of the 20 names must be distinct; a generator that
    // restarts from the same state on each call would leave one.
    EXPECT_GT(seen.size(), 15u);
}

} // namespace
} // namespace orvane
