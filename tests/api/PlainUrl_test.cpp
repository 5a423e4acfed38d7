// The URLs the client's own HTTP exchange sends, the ones it leaves to libcurl, and redirect
// targets resolved against them.
#include "api/PlainUrl.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvane {
namespace {

struct Parsed {
    const char* url;
    std::optional<std::string> text; // the URL as the exchange sends it; nothing: left to libcurl
    std::string target;
};

TEST(PlainUrl, PlainHttpUrlsAreTakenAndEverythingElseIsLeftToLibcurl)
{
    const std::vector<Parsed> cases = {
        {"http://127.0.0.1:8080/api/?t=login", "http://127.0.0.1:8080/api/?t=login", "/api/?t=login"},
        {"http://sms.example.com", "http://sms.example.com/", "/"},
        {"http://sms.example.com?x=1", "http://sms.example.com/?x=1", "/?x=1"},
        {"http://h:80/a", "http://h/a", "/a"},
        {"http://h/a#part", "http://h/a", "/a"},
        {"http://h/a/./b/../c?d=/../e", "http://h/a/c?d=/../e", "/a/c?d=/../e"},
        {"http://h/../../x", "http://h/x", "/x"},
        {"http://h/a/..", "http://h/", "/"},
        {"http://h/q?name=%E4%B8%AD", "http://h/q?name=%E4%B8%AD", "/q?name=%E4%B8%AD"},
        {"https://h/", std::nullopt, ""},
        {"HTTP://h/", std::nullopt, ""},
        {"http://Host/", std::nullopt, ""},
        {"http://user:pw@h/", std::nullopt, ""},
        {"http://[::1]:8080/", std::nullopt, ""},
        {"http://h:0/", std::nullopt, ""},
        {"http://h:65536/", std::nullopt, ""},
        {"http://h:/", std::nullopt, ""},
        {"http://h:8x/", std::nullopt, ""},
        {"http:///a", std::nullopt, ""},
        {"http://h/a b", std::nullopt, ""},
        {"http://h/a\tb", std::nullopt, ""},
        {"http://h/\xD6\xD0", std::nullopt, ""},
        {"http://h/a?", std::nullopt, ""},
        {"ftp://h/", std::nullopt, ""},
        {"h/a", std::nullopt, ""},
    };
    for (const Parsed& c : cases) {
        SCOPED_TRACE(c.url);
        const std::optional<PlainUrl> url = parsePlainUrl(c.url);
        ASSERT_EQ(url.has_value(), c.text.has_value());
        if (url) {
            EXPECT_EQ(url->text(), *c.text);
            EXPECT_EQ(url->target, c.target);
        }
    }
    EXPECT_EQ(parsePlainUrl("http://h:8080/")->authority(), "h:8080");
    EXPECT_EQ(parsePlainUrl("http://h:8080/")->port, 8080);
}

TEST(PlainUrl, RedirectTargetsAreResolvedAgainstTheUrlThatAnswered)
{
    const PlainUrl base = *parsePlainUrl("http://h:8080/api/v1/login?x=1");
    const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
        {"/other", "http://h:8080/other"},
        {"  /spaced  ", "http://h:8080/spaced"},
        {"next?y=2", "http://h:8080/api/v1/next?y=2"},
        {"../up", "http://h:8080/api/v1/../up"}, // the dot segments go when the URL is sent
        {"?y=2", "http://h:8080/api/v1/login?y=2"},
        {"#top", "http://h:8080/api/v1/login?x=1"},
        {"//elsewhere/p", "http://elsewhere/p"},
        {"https://secure/p", "https://secure/p"},
        {"ftp://files/p", "ftp://files/p"},
        {"/a b", std::nullopt},
        {"/\xD6\xD0", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [location, expected] : cases) {
        SCOPED_TRACE(location);
        EXPECT_EQ(resolvePlainLocation(base, location), expected);
    }
    EXPECT_EQ(parsePlainUrl(*resolvePlainLocation(base, "../up"))->target, "/api/up");
}

} // namespace
} // namespace orvane
