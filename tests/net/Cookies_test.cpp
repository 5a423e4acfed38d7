#include "net/Cookies.h"

#include "net/Transport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

TEST(MergeCookies, MergesReplacesAndDropsAsTheListRulesSay)
{
    struct Case {
        std::string cookies;
        std::string received;
        std::string merged;
    };
    const std::vector<Case> cases = {
        {"a=1;b=2", "b=3; c=4", "a=1;b=3;c=4;"},
        {"a=1", "a=deleted", ""},
        {"a=1;b=2", "a=deleted", "b=2;"},
        {"", "x=1; y=2", "x=1;y=2;"},
        {"a=1", "a=", ""},              // an empty value drops the pair
        {"a=1", "=5", "a=1;"},          // so does an empty name
        {"a=1", "t=x=y", "a=1;t=x=y;"}, // the value is everything after the first "="
        {"A=1", "a=2", "A=1;a=2;"},     // names compare exactly
        {"a=1;;b=2", "c=3", "a=1;b=2;c=3;"},
    };
    for (const Case& c : cases) {
        std::string cookies = c.cookies;
        EXPECT_EQ(mergeCookies(cookies, c.received), c.merged) << c.cookies << " + " << c.received;
        EXPECT_EQ(cookies, c.merged) << "written back";
    }
}

TEST(MergeCookies, NothingReceivedOnlyTakesTheSpacesOut)
{
    std::string cookies = "a=1; b=2";
    EXPECT_EQ(mergeCookies(cookies, " "), "a=1;b=2");
    EXPECT_EQ(cookies, "a=1;b=2");
}

TEST(ReceivedCookies, TakeThePairOfEverySetCookieLineInOrder)
{
    const std::string headers = "HTTP/1.1 200 OK\r\n"
                                "Set-Cookie: sid=abc; Path=/; HttpOnly\r\n"
                                "Content-Type: text/html\r\n"
                                "Set-Cookie:  lang=cn \r\n"
                                "Access-Control-Expose-Headers: Set-Cookie\r\n"
                                "\r\n";
    EXPECT_EQ(gatherReceivedCookies(headers), "sid=abc; lang=cn");
    EXPECT_EQ(gatherReceivedCookies("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"), "");
}

TEST(ReceivedCookies, SetCookieInAnyCaseIsNormalised)
{
    EXPECT_EQ(normalizeSetCookie("set-cookie: a=1\r\nSET-COOKIE: b=2\r\nX: set-cookiex"),
              "Set-Cookie: a=1\r\nSet-Cookie: b=2\r\nX: Set-Cookiex");
    EXPECT_EQ(gatherReceivedCookies(normalizeSetCookie("sEt-CoOkIe: a=1; Path=/\r\n")), "a=1");
}

} // namespace
} // namespace orvane
