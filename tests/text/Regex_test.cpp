// Regular expressions over GBK texts with the scripting engine's meaning of the pattern syntax.
#include "text/Regex.h"

#include "text/Text.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

std::string gbk(const char* utf8)
{
    return utf8ToGbk(utf8);
}

std::vector<std::string> texts(const std::vector<RegexMatch>& matches)
{
    std::vector<std::string> out;
    out.reserve(matches.size());
    for (const RegexMatch& m : matches) {
        out.push_back(m.text);
    }
    return out;
}

std::vector<std::string> firstGroups(const std::vector<RegexMatch>& matches)
{
    std::vector<std::string> out;
    out.reserve(matches.size());
    for (const RegexMatch& m : matches) {
        out.push_back(m.groups.at(0));
    }
    return out;
}

TEST(Regex, ReportsOffsetsInBytesAndCharacters)
{
    const Regex digits("[0-9]+");
    const std::vector<RegexMatch> found = digits.allMatches(gbk("验证码12，再来34"));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, "12");
    EXPECT_EQ(found[0].charOffset, 3u);
    EXPECT_EQ(found[0].byteOffset, 6u);
    EXPECT_EQ(found[1].text, "34");
    EXPECT_EQ(found[1].charOffset, 8u);
    EXPECT_EQ(found[1].byteOffset, 14u);
}

TEST(Regex, CountsSingleByteAndInvalidCharactersAsOneByte)
{
    // The euro sign is one byte; a lead byte without trail byte is one (invalid) character.
    const std::optional<RegexMatch> m = Regex("x").firstMatch("\x80\x81 \xB2\xE2x");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->charOffset, 4u);
    EXPECT_EQ(m->byteOffset, 5u);
}

TEST(Regex, NonDigitClassTakesWholeChineseCharacters)
{
    const Regex code("\\D([0-9]{4,9})\\D");
    const std::optional<RegexMatch> m = code.firstMatch(gbk("您的验证码是123456，请勿泄露"));
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->groups, std::vector<std::string>{"123456"});
    EXPECT_EQ(m->text, gbk("是123456，"));
    EXPECT_EQ(m->byteOffset, 10u);
    EXPECT_EQ(m->charOffset, 5u);

    EXPECT_FALSE(code.matches(gbk("123456是验证码")));
    EXPECT_FALSE(code.matches(gbk("验证码是123456")));
    EXPECT_FALSE(code.matches(gbk("号码13812345678已收到")));
    EXPECT_EQ(firstGroups(code.allMatches(gbk("码1234，再码5678。"))),
              (std::vector<std::string>{"1234", "5678"}));
}

TEST(Regex, ClassesAreAscii)
{
    // Full-width digits are not digits and Chinese characters are not word characters.
    EXPECT_FALSE(Regex("\\d").matches(gbk("１２３")));
    EXPECT_EQ(texts(Regex("\\w+").allMatches(gbk("中a_1文"))), std::vector<std::string>{"a_1"});
    EXPECT_EQ(texts(Regex("\\W").allMatches(gbk("a中"))), std::vector<std::string>{gbk("中")});
    EXPECT_FALSE(Regex("\\s").matches(gbk("a　b"))); // ideographic space
    EXPECT_TRUE(Regex("a\\sb").matches("a\tb"));
    EXPECT_EQ(texts(Regex("[\\d,]+").allMatches(gbk("1,2３"))), std::vector<std::string>{"1,2"});
    EXPECT_EQ(texts(Regex("[^\\w]+").allMatches(gbk("ab中文cd"))), std::vector<std::string>{gbk("中文")});
    // The word boundary sits between a Chinese character and a digit.
    const std::optional<RegexMatch> m = Regex("\\b[0-9]{6}\\b").firstMatch(gbk("验证码123456，"));
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->text, "123456");
    EXPECT_FALSE(Regex("\\B1").matches(gbk("码1")));
}

TEST(Regex, IsCaseInsensitiveByDefault)
{
    EXPECT_TRUE(Regex("charset=UTF").matches("<META CHARSET=utf-8>"));
    EXPECT_FALSE(Regex("charset=UTF", false).matches("charset=utf"));
    const std::optional<RegexMatch> m =
        Regex("<meta.+?charset=[^\\w]?([-\\w]+)")
            .firstMatch("<META http-equiv=x content=\"text/html; charset=UTF-8\">");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->groups.at(0), "UTF-8");
}

TEST(Regex, LinesAndDot)
{
    EXPECT_EQ(texts(Regex("^\\w+$").allMatches("ab\r\ncd\nef")),
              (std::vector<std::string>{"ab", "cd", "ef"}));
    EXPECT_EQ(texts(Regex("^\\w+$", true, false).allMatches("ab\ncd")), std::vector<std::string>{});
    EXPECT_EQ(texts(Regex("^\\w+", true, false).allMatches("ab\ncd")), std::vector<std::string>{"ab"});
    EXPECT_EQ(texts(Regex("a.b").allMatches("a\nb a\rb a\x0B"
                                            "b a"
                                            "\xB2\xE2"
                                            "b")),
              (std::vector<std::string>{"a\x0B"
                                        "b",
                                        "a\xB2\xE2"
                                        "b"}));
}

TEST(Regex, FindsBracketedFeatures)
{
    const std::string sms = gbk("【某站】验证码123456（请勿泄露）[x](y)");
    EXPECT_EQ(texts(Regex(gbk("(\\（[^\\)]*\\）)")).allMatches(sms)),
              std::vector<std::string>{gbk("（请勿泄露）")});
    EXPECT_EQ(texts(Regex(gbk("(\\【[^\\)]*\\】)")).allMatches(sms)),
              std::vector<std::string>{gbk("【某站】")});
    EXPECT_EQ(texts(Regex("(\\[[^\\)]*\\])").allMatches(sms)), std::vector<std::string>{"[x]"});
    EXPECT_EQ(texts(Regex("(\\([^\\)]*\\))").allMatches(sms)), std::vector<std::string>{"(y)"});
}

TEST(Regex, TakesEngineLiteralsLiterally)
{
    EXPECT_EQ(texts(Regex("a{").allMatches("a{")), std::vector<std::string>{"a{"});
    EXPECT_EQ(texts(Regex("{x}").allMatches("{x}")), std::vector<std::string>{"{x}"});
    EXPECT_EQ(texts(Regex("a{2}").allMatches("aaa")), std::vector<std::string>{"aa"});
    EXPECT_EQ(texts(Regex("a]").allMatches("a]")), std::vector<std::string>{"a]"});
    EXPECT_EQ(texts(Regex("[[&]+").allMatches("a[&[b")), std::vector<std::string>{"[&["});
    EXPECT_EQ(texts(Regex("\\q\\u0041\\x42\\u12").allMatches("qABu12")), std::vector<std::string>{"qABu12"});
    // 0x81 0x5C is one character: its trail byte is no backslash escaping the "d" after it.
    EXPECT_TRUE(Regex("\x81\\d").matches("x\x81\\d"));
    EXPECT_FALSE(Regex("\x81\\d").matches("\x81"
                                          "1"));
    EXPECT_FALSE(Regex("[]").matches("a"));
    EXPECT_EQ(texts(Regex("[^]").allMatches("\n")), std::vector<std::string>{"\n"});
}

TEST(Regex, GroupsThatDidNotTakePartAreEmpty)
{
    const std::optional<RegexMatch> m = Regex("(a)|(b)").firstMatch("b");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->groups, (std::vector<std::string>{"", "b"}));
}

TEST(Regex, EmptyMatchesAdvance)
{
    EXPECT_EQ(Regex("x*").allMatches(gbk("a中")).size(), 3u);
    EXPECT_EQ(Regex("x*").replaceAll(gbk("a中"), "-"), gbk("-a-中-"));
}

TEST(Regex, ReplacesEveryMatch)
{
    EXPECT_EQ(Regex("\\n\\s*\\r").replaceAll("a\n \t\rb\n\rc", ""), "abc");
    EXPECT_EQ(Regex("(\\d)(\\d)").replaceAll("x12y34", "[$2$1]"), "x[21]y[43]");
    EXPECT_EQ(Regex("b").replaceAll("abc", "<$&|$`|$'|$$|$3|$>"), "a<b|a|c|$|$3|$>c");
    EXPECT_EQ(Regex("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)").replaceAll("abcdefghij", "$10$11"), "ja1");
    EXPECT_EQ(Regex(gbk("码")).replaceAll(gbk("验证码：码"), gbk("号")), gbk("验证号：号"));
    EXPECT_EQ(Regex("\\\\").replaceAll("a\\b", "/"), "a/b");
}

TEST(Regex, InvalidPatternMatchesNothing)
{
    for (const char* pattern : {"(abc", "a**", "[a-", "\\", "(?<", "a{2,1}"}) {
        SCOPED_TRACE(pattern);
        const Regex bad(pattern);
        EXPECT_FALSE(bad.isValid());
        EXPECT_FALSE(bad.matches("abc"));
        EXPECT_TRUE(bad.allMatches("abc").empty());
        EXPECT_EQ(bad.replaceAll("abc", "x"), "abc");
    }
}

TEST(Regex, AMatchThatRunsTooLongIsNoMatch)
{
    struct Case {
        const char* pattern;
        std::string subject;
    };
    // Lazy repeats of a group that can match empty loop forever in the engine underneath; nested
    // repeats backtrack for longer than anyone would wait.
    const std::vector<Case> cases = {
        {"(a?)+?<", "a"},
        {"(a|)+?<", "a"},
        {"(a*)+?<", "a"},
        {"^(a+)+$", std::string(40, 'a') + "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const Regex slow(c.pattern);
        ASSERT_TRUE(slow.isValid());
        EXPECT_FALSE(slow.firstMatch(c.subject).has_value());
        EXPECT_TRUE(slow.allMatches(c.subject).empty());
        EXPECT_EQ(slow.replaceAll(c.subject, "-"), c.subject);
    }
    // The limit is per search: a quick pattern on a long text still finds every match, and the
    // same lazy repeat finds what it can find.
    EXPECT_EQ(Regex("a").allMatches(std::string(200000, 'a')).size(), 200000u);
    EXPECT_EQ(Regex("(a?)+?<").firstMatch("aa<")->text, "aa<");
}

TEST(Regex, ASearchCutByTheStepLimitKeepsTheMatchesBeforeTheCut)
{
    struct Case {
        const char* pattern;
        std::string subject;
        std::vector<std::string> found; // what both searches see before the limit
    };
    // Quick matches first, then a stretch where the pattern backtracks without end: the first
    // match is found by either search, and allMatches ends where the limit cut it.
    const std::string endless(40, 'x');
    const std::vector<Case> cases = {
        {"y|(x+x+)+y", "y" + endless, {"y"}},
        {"y|(x+x+)+y", "yy" + endless + "z", {"y", "y"}},
        {"\\d{4}|^(a+)+$", "1234\n" + std::string(40, 'a') + "b", {"1234"}},
        {"y|(x+x+)+y", endless + "z", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const Regex regex(c.pattern);
        ASSERT_TRUE(regex.isValid());
        std::vector<std::string> all;
        for (const RegexMatch& match : regex.allMatches(c.subject)) {
            all.push_back(match.text);
        }
        EXPECT_EQ(all, c.found);
        const std::optional<RegexMatch> first = regex.firstMatch(c.subject);
        ASSERT_EQ(first.has_value(), !c.found.empty());
        if (first) {
            EXPECT_EQ(first->text, c.found.front());
            EXPECT_EQ(first->byteOffset, 0u);
        }
    }
}

TEST(Regex, MovedRegexKeepsItsPattern)
{
    Regex a("b+");
    Regex b = std::move(a);
    EXPECT_EQ(b.firstMatch("abbc")->text, "bb");
    Regex c("x");
    c = std::move(b);
    EXPECT_TRUE(c.matches("b"));
}

} // namespace
} // namespace orvane
