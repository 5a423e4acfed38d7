// Splitting, searching, percent/hex/escape codecs, digests and date texts.
#include "text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using namespace std::string_literals;
using Pieces = std::vector<std::string>;

std::string gbk(const char* utf8)
{
    return utf8ToGbk(utf8);
}

struct SplitCase {
    std::string text;
    std::string sep;
    Pieces pieces;
};

// How a case shows in the test list and in a failure: the text and where it is split.
void PrintTo(const SplitCase& split, std::ostream* out)
{
    *out << ::testing::PrintToString(split.text) << " at " << ::testing::PrintToString(split.sep);
}

class SplitText : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitText, Splits)
{
    EXPECT_EQ(splitText(GetParam().text, GetParam().sep), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitText,
    ::testing::Values(SplitCase{"", ",", {}}, SplitCase{"abc", "", {"abc"}},
                      SplitCase{"a,,b", ",", {"a", "", "b"}}, SplitCase{"a,b,", ",", {"a", "b"}},
                      SplitCase{",a", ",", {"", "a"}}, SplitCase{",", ",", {""}},
                      SplitCase{"x</td>y</td>", "</td>", {"x", "y"}}, SplitCase{"</td>", "</td>", {""}},
                      SplitCase{"a</br></br>b", "</br>", {"a", "", "b"}},
                      // The trail byte of 0x81 0x7C is "|": the character is not split.
                      SplitCase{"\x81|a|\x81|", "|", {"\x81|a", "\x81|"}},
                      // ...nor when the separator starts with a trail byte value ("\\" is 0x5C).
                      SplitCase{"\x95\\n\\n", "\\n", {"\x95\\n"}},
                      // A lead byte before a byte that is no trail byte is a character of its own.
                      SplitCase{"\x81,a", ",", {"\x81", "a"}},
                      // The euro sign 0x80 is a single-byte character.
                      SplitCase{"\x80,a", ",", {"\x80", "a"}}));

TEST(TextSearch, MatchesOnlyAtCharacterBoundaries)
{
    const std::string text = "\x81"
                             "abc"; // 0x81 0x61 is one character, then "bc"
    EXPECT_FALSE(contains(text, "abc"));
    EXPECT_TRUE(contains(text, "bc"));
    EXPECT_TRUE(contains(text, ""));
    EXPECT_EQ(findText(text, "bc"), 2u);
    EXPECT_EQ(findText("a,b,c", ",", 2), 3u);
    EXPECT_EQ(findText("abc", "x"), std::string_view::npos);
    // The first byte match is the second byte of a character; the next one counts.
    EXPECT_EQ(findText("\x81"
                       "axa",
                       "a"),
              3u);
    EXPECT_EQ(findText("\x81"
                       "a",
                       "a"),
              std::string_view::npos);
    EXPECT_EQ(findText("ab", "", 1), 1u);
    EXPECT_EQ(findText("ab", "", 2), std::string_view::npos);
    EXPECT_EQ(replaceAll(text, "a", "x"), text);
    EXPECT_EQ(replaceAll("aXbXc", "X", "--"), "a--b--c");
    EXPECT_EQ(replaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(removeAll(gbk("[2020年]"), "]"), gbk("[2020年"));
    EXPECT_EQ(removeAll("\x81]]", "]"), "\x81]"); // 0x81 0x5D is a character
}

TEST(Trim, RemovesAsciiBlanksAtBothEnds)
{
    EXPECT_EQ(trim(" \t\r\nab c\r\n \t"), "ab c");
    EXPECT_EQ(trim(" \r\n"), "");
    EXPECT_EQ(trim(""), "");
    EXPECT_EQ(trim("\x0B"
                   "a\f"),
              "\x0B"
              "a\f");
    EXPECT_EQ(trim(gbk("　测试　")), gbk("　测试　")); // full-width spaces stay
}

TEST(UrlEncode, EncodesBytesAsUppercaseEscapes)
{
    EXPECT_EQ(urlEncode(gbk("测试 a-b.c_d"), UrlSafe::KeepSafe, UrlBytes::Utf8),
              "%E6%B5%8B%E8%AF%95%20a-b.c%5Fd");
    EXPECT_EQ(urlEncode(gbk("测试"), UrlSafe::KeepSafe, UrlBytes::AsIs), "%B2%E2%CA%D4");
    EXPECT_EQ(urlEncode("ab", UrlSafe::EncodeAll, UrlBytes::AsIs), "%61%62");
    EXPECT_EQ(urlEncode("AZaz09-.", UrlSafe::KeepSafe, UrlBytes::AsIs), "AZaz09-.");
    EXPECT_EQ(urlEncode("/~_+*'", UrlSafe::KeepSafe, UrlBytes::AsIs), "%2F%7E%5F%2B%2A%27");
    EXPECT_EQ(urlEncode("", UrlSafe::KeepSafe, UrlBytes::Utf8), "");
    EXPECT_EQ(urlEncode("\x80", UrlSafe::KeepSafe, UrlBytes::Utf8), "%E2%82%AC");
}

TEST(UrlDecode, DecodesEscapesAndLeavesTheRest)
{
    EXPECT_EQ(urlDecode("%E6%B5%8B", UrlBytes::Utf8), gbk("测"));
    EXPECT_EQ(urlDecode("%e6%b5%8b", UrlBytes::Utf8), gbk("测"));
    EXPECT_EQ(urlDecode("%B2%E2", UrlBytes::AsIs), gbk("测"));
    EXPECT_EQ(urlDecode("a+b%20c", UrlBytes::AsIs), "a+b c");
    EXPECT_EQ(urlDecode("100%", UrlBytes::AsIs), "100%");
    EXPECT_EQ(urlDecode("%4", UrlBytes::AsIs), "%4");
    EXPECT_EQ(urlDecode("%zz%4g%41", UrlBytes::AsIs), "%zz%4gA");
    EXPECT_EQ(urlDecode("%%41", UrlBytes::AsIs), "%A");
    EXPECT_EQ(urlDecode("a%00b", UrlBytes::AsIs), "a\0b"s);
    EXPECT_EQ(urlDecode("a%00b", UrlBytes::Utf8), "a");
    EXPECT_EQ(urlDecode("%EF%BB%BFyes", UrlBytes::Utf8), "?yes");
}

TEST(Md5Hex, MatchesReferenceDigests)
{
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(md5Hex("a\0b"s), "70350f6027bce3713f6b76473084309b");
    EXPECT_EQ(md5Hex("abc", HexCase::Upper), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(md5Hex("abc", HexCase::Lower, Md5Length::Middle16), "3cd24fb0d6963f7d");
    EXPECT_EQ(md5Hex("abc", HexCase::Upper, Md5Length::Middle16), "3CD24FB0D6963F7D");
}

TEST(Md5Hex, MatchesReferenceDigestsAtEveryBlockBoundary)
{
    // Texts whose padding falls on either side of the 56- and 64-byte marks, over one to many blocks.
    const std::vector<std::pair<std::size_t, const char*>> cases = {
        {55, "c9e512626618c9980ef21a96597af94c"},  {56, "ecde7caa08e9f5657c863df107cac60a"},
        {57, "b17b1a018dd6a4d1edda8aca15f17846"},  {63, "2f0301069e1c40af7f6c8f843b1b13f2"},
        {64, "b6bf87c24b1bc334e2541387a92b981b"},  {65, "f168246f08b6134d66bd2a10343fa9f1"},
        {119, "d5dc3d8264de3aa24dee105910ee27fe"}, {120, "bcc139b3848923904860d1eefd6e5923"},
        {127, "27670172396247fa5f68637f13f8933d"}, {128, "3e85b70ffc8df5c735ecf2a8f14f1bee"},
        {129, "e45ecac9930fe93de302f98ba673ba36"}, {1000, "2b1e78d5765de9e10495a01412a1cf22"},
    };
    for (const auto& [size, digest] : cases) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<char>((i * 31 + 7) % 256);
        }
        EXPECT_EQ(md5Hex(bytes), digest) << size << " bytes";
    }
    EXPECT_EQ(md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
              "57edf4a22be3c955ac49da2e2107b67a");
    EXPECT_EQ(md5Hex(std::string(1000000, 'a')), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(Hex, EncodesAndDecodes)
{
    EXPECT_EQ(hexEncode("\0\xAB"s), "00AB");
    EXPECT_EQ(hexEncode(""), "");
    EXPECT_EQ(hexEncode("\xFF\x10z"), "FF107A");
    EXPECT_EQ(hexDecode("00ab"), "\0\xAB"s);
    EXPECT_EQ(hexDecode("00AB"), "\0\xAB"s);
    EXPECT_EQ(hexDecode("414"), "A");          // a lone last digit is ignored
    EXPECT_EQ(hexDecode("g1zZ"), "\x01\x00"s); // other characters count as 0
    EXPECT_EQ(hexDecode(""), "");
}

TEST(NormalizeDateText, WritesYearMonthDay)
{
    EXPECT_EQ(normalizeDateText(gbk("2020年2月1日")), "2020-02-01");
    EXPECT_EQ(normalizeDateText(gbk("[2020年12月5日]")), "2020-12-05");
    EXPECT_EQ(normalizeDateText("2020-12-31"), "2020-12-31");
    EXPECT_EQ(normalizeDateText("2020-1-2-extra"), "2020-01-02");
    EXPECT_EQ(normalizeDateText(gbk("2020年2月")), gbk("2020年2月")); // "2020-2-": two pieces
    EXPECT_EQ(normalizeDateText("2020-12"), "2020-12");
    EXPECT_EQ(normalizeDateText(""), "");
}

TEST(UnescapeText, DecodesJavaScriptEscapes)
{
    EXPECT_EQ(unescapeText("%u6D4B%u8BD5"), gbk("测试"));
    EXPECT_EQ(unescapeText("\\u6D4b\\u8bd5"), gbk("测试"));
    EXPECT_EQ(unescapeText("%41%62c"), "Abc");
    EXPECT_EQ(unescapeText("%B7"), gbk("·"));          // "%XX" is the character U+00XX
    EXPECT_EQ(unescapeText("%E6"), "?");               // U+00E6 is not in GBK
    EXPECT_EQ(unescapeText("%uD83D%uDE00"), "??");     // a character beyond the BMP
    EXPECT_EQ(unescapeText("%zz%u12%4"), "%zz%u12%4"); // incomplete escapes stay
    EXPECT_EQ(unescapeText(gbk("版本%u6D4B")), gbk("版本测"));
    EXPECT_EQ(unescapeText(""), "");
}

TEST(UnescapeText, KeepsLineBreaksAndQuotes)
{
    EXPECT_EQ(unescapeText("a'b"), "a'b");
    EXPECT_EQ(unescapeText(gbk("a’b")), "a'b");
    EXPECT_EQ(unescapeText("%u2019"), "'");
    EXPECT_EQ(unescapeText("line1\r\nline2"), "line1\r\nline2");
    EXPECT_EQ(unescapeText("a%0D%0Ab"), "a\r\nb");
    EXPECT_EQ(unescapeText("{$}"), "\r\n");
    EXPECT_EQ(unescapeText("a\rb"), "a\rb");
    EXPECT_EQ(unescapeText("\ra\rb\r\nc"), "ab\r\nc"); // a leading CR drops every lone CR
}

TEST(UnescapeText, LeavesTrailBytesAlone)
{
    // 0x81 0x5C is one character whose trail byte is "\": "\u" must not be found inside it.
    EXPECT_EQ(unescapeText("\x81\\u6D4B"), "\x81\\u6D4B");
}

} // namespace
} // namespace orvane
