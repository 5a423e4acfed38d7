// UTF-8 / UTF-16 <-> GBK conversions: the characters where converters disagree, invalid input and
// the stop at a zero byte.
#include "text/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

using namespace std::string_literals;

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::string gbk;
};

class Utf8ToGbk : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToGbk, Converts)
{
    EXPECT_EQ(utf8ToGbk(GetParam().utf8), GetParam().gbk);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToGbk,
    ::testing::Values(Utf8Case{"Empty", "", ""}, Utf8Case{"Ascii", "abc 123", "abc 123"},
                      Utf8Case{"Chinese", "\xE6\xB5\x8B\xE8\xAF\x95", "\xB2\xE2\xCA\xD4"}, // 测试
                      Utf8Case{"EuroSign", "\xE2\x82\xAC", "\x80"},
                      Utf8Case{"PrivateUseF8F5IsByteFF", "\xEF\xA3\xB5", "\xFF"},
                      Utf8Case{"PrivateUseE000IsUserArea", "\xEE\x80\x80", "\xAA\xA1"},
                      Utf8Case{"PrivateUseE4C6IsUserArea", "\xEE\x93\x86", "\xA1\x40"},
                      Utf8Case{"SoftHyphenIsQuestionMark",
                               "a\xC2\xAD"
                               "b",
                               "a?b"},
                      Utf8Case{"ZeroWidthSpaceIsQuestionMark",
                               "a\xE2\x80\x8B"
                               "b",
                               "a?b"},
                      Utf8Case{"ByteOrderMarkIsQuestionMark",
                               "\xEF\xBB\xBF"
                               "ok",
                               "?ok"},
                      Utf8Case{"MissingCharacterIsQuestionMark", "\xE2\x98\x83", "?"},          // U+2603
                      Utf8Case{"CharacterBeyondBmpIsOneMarkPerUnit", "\xF0\x9F\x98\x80", "??"}, // U+1F600
                      Utf8Case{"StrayContinuationByte",
                               "a\x80"
                               "b",
                               "a?b"},
                      Utf8Case{"TruncatedSequenceIsOneMark",
                               "a\xE6\xB5"
                               "b",
                               "a?b"},
                      Utf8Case{"TruncatedAtEnd", "a\xE6\xB5", "a?"},
                      Utf8Case{"OverlongSlashIsTwoMarks", "\xC0\xAF", "??"},
                      Utf8Case{"EncodedSurrogateIsThreeMarks", "\xED\xA0\x80", "???"},
                      Utf8Case{"BeyondUnicodeIsFourMarks", "\xF4\x90\x80\x80", "????"},
                      Utf8Case{"ByteFFIsMark", "\xFF", "?"}, Utf8Case{"StopsAtZeroByte", "ab\0cd"s, "ab"}),
    [](const ::testing::TestParamInfo<Utf8Case>& param) { return std::string(param.param.name); });

TEST(GbkToUtf8, ConvertsSpecialCodesAndInvalidBytes)
{
    EXPECT_EQ(gbkToUtf8("\xB2\xE2\xCA\xD4"), "\xE6\xB5\x8B\xE8\xAF\x95");
    EXPECT_EQ(gbkToUtf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(gbkToUtf8("\xFF"), "\xEF\xA3\xB5");
    EXPECT_EQ(gbkToUtf8("\xFE\xFE"), "\xEE\x93\x85"); // U+E4C5
    EXPECT_EQ(gbkToUtf8("\x81"), "?");
    EXPECT_EQ(gbkToUtf8("\x81"
                        "a"),
              "\xE4\xB9\xA4"); // 0x81 0x61 is a character
    EXPECT_EQ(gbkToUtf8("\x81 a"), "? a");
    EXPECT_EQ(gbkToUtf8("\x81\xFF"), "?\xEF\xA3\xB5");
    EXPECT_EQ(gbkToUtf8("ab\0\xB2\xE2"s), "ab");
    EXPECT_EQ(gbkToUtf8(""), "");
}

TEST(Utf16ToGbk, LoneSurrogatesAndZeroCharacter)
{
    EXPECT_EQ(utf16ToGbk(u"a\xD800"
                         "b"),
              "a?b");
    EXPECT_EQ(utf16ToGbk(u"a\xDC00"), "a?");
    EXPECT_EQ(utf16ToGbk(u"\x6D4B\0\x8BD5"s), "\xB2\xE2");
    EXPECT_EQ(gbkLength(u"\x6D4B"
                        "a\xD800\x20AC"),
              5u);
    EXPECT_EQ(gbkToUtf16("\xB2\xE2"
                         "a\0b"s),
              u"\x6D4B"
              "a");
}

TEST(GbkCharLength, RecognisesDoubleByteCharactersOnly)
{
    EXPECT_EQ(gbkCharLength("\xB2\xE2", 0), 2u);
    EXPECT_EQ(gbkCharLength("\xB2\xE2", 1), 1u); // taken on its own, the trail byte is one byte
    EXPECT_EQ(gbkCharLength("\xB2", 0), 1u);
    EXPECT_EQ(gbkCharLength("\x81\x7F", 0), 1u);
    EXPECT_EQ(gbkCharLength("\x81\x3F", 0), 1u);
    EXPECT_EQ(gbkCharLength("\x80\x80", 0), 1u); // the euro sign is a single byte
    EXPECT_EQ(gbkCharLength("\xFF\x80", 0), 1u);
}

} // namespace
} // namespace orvane

namespace orvane {

TEST(GbkHoldsAll, TellsWhetherConvertingLosesACharacter)
{
    struct Case {
        const char* name;
        std::u16string text;
        bool held;
    };
    const std::vector<Case> cases = {
        {"letters, digits and Chinese", u"联系卡商 D1-66", true},
        {"an own question mark", u"几点?", true},
        {"empty", u"", true},
        {"an emoji (two UTF-16 units)", u"联系\U0001F642卡商", false},
        {"a Thai letter GBK lacks beside the euro sign it holds", u"\u20AC\u0E01", false},
        {"a lone surrogate", std::u16string(1, char16_t(0xD800)), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gbkHoldsAll(c.text), c.held) << c.name;
        // Exactly when the conversion keeps the text's own question marks only.
        EXPECT_EQ(gbkToUtf16(utf16ToGbk(c.text)) == c.text, c.held) << c.name;
    }
}

} // namespace orvane
