// The GBK conversions over the whole of code page 936, against the reference tables in tests/data
// (made with ICU's uconv, see tests/data/README.md).
#include "text/Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace orvane {
namespace {

struct ReferenceLine {
    std::string code;          // the GBK bytes
    std::u16string characters; // what they convert to; U+FFFD where a substitution happened
};

std::vector<ReferenceLine> readReference(const std::string& name)
{
    std::ifstream file(std::string(ORVANE_TEST_DATA_DIR) + "/" + name);
    std::vector<ReferenceLine> lines;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string hex;
        fields >> hex;
        ReferenceLine ref;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
            ref.code += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        }
        for (std::string unit; fields >> unit;) {
            ref.characters += static_cast<char16_t>(std::stoi(unit.substr(2), nullptr, 16));
        }
        lines.push_back(std::move(ref));
    }
    return lines;
}

std::string utf8Of(char16_t u)
{
    std::string out;
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

std::string hexOf(std::string_view bytes)
{
    std::ostringstream out;
    out << std::hex << std::uppercase;
    for (const unsigned char c : bytes) {
        out << (c < 0x10 ? "0" : "") << static_cast<int>(c);
    }
    return out.str();
}

// gbk936.txt in both directions; each code and each character occurs once.
struct MappingTable {
    std::map<std::string, char16_t> toUnicode;
    std::map<char16_t, std::string> fromUnicode;
};

const MappingTable& mappingTable()
{
    static const MappingTable table = [] {
        MappingTable t;
        for (const ReferenceLine& ref : readReference("gbk936.txt")) {
            if (ref.characters.size() == 1) {
                t.toUnicode.emplace(ref.code, ref.characters[0]);
                t.fromUnicode.emplace(ref.characters[0], ref.code);
            }
        }
        return t;
    }();
    return table;
}

class GbkTable : public ::testing::Test {
protected:
    // What a byte read on its own converts to: its mapping, or "?" for a lone lead byte.
    char16_t singleByte(unsigned char b) const
    {
        const auto it = toUnicode_.find(std::string(1, static_cast<char>(b)));
        return it == toUnicode_.end() ? u'?' : it->second;
    }

    const std::map<std::string, char16_t>& toUnicode_ = mappingTable().toUnicode;
    const std::map<char16_t, std::string>& fromUnicode_ = mappingTable().fromUnicode;
};

TEST_F(GbkTable, ReferenceCoversTheWholeCodePage)
{
    // 127 ASCII codes, 0x80, 0xFF and 126 lead bytes x 190 trail bytes.
    EXPECT_EQ(readReference("gbk936.txt").size(), 127u + 2u + 126u * 190u);
    EXPECT_EQ(toUnicode_.size(), 127u + 2u + 126u * 190u);
    EXPECT_EQ(fromUnicode_.size(), toUnicode_.size());
}

TEST_F(GbkTable, EveryMappedCodeConvertsToItsCharacterAndBack)
{
    for (const auto& [code, u] : toUnicode_) {
        SCOPED_TRACE(hexOf(code));
        EXPECT_EQ(gbkToUtf16(code), std::u16string(1, u));
        EXPECT_EQ(gbkToUtf8(code), utf8Of(u));
        EXPECT_EQ(gbkCharLength(code, 0), code.size());
        EXPECT_EQ(utf16ToGbk(std::u16string(1, u)), code);
        EXPECT_EQ(utf8ToGbk(utf8Of(u)), code);
        EXPECT_EQ(gbkLength(std::u16string(1, u)), code.size());
    }
}

TEST_F(GbkTable, EveryBmpCharacterGbkLacksBecomesOneQuestionMark)
{
    for (unsigned c = 1; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const auto u = static_cast<char16_t>(c);
        const auto it = fromUnicode_.find(u);
        const std::string expected = it == fromUnicode_.end() ? "?" : it->second;
        ASSERT_EQ(utf16ToGbk(std::u16string(1, u)), expected) << std::hex << c;
        ASSERT_EQ(utf8ToGbk(utf8Of(u)), expected) << std::hex << c;
        ASSERT_EQ(gbkLength(std::u16string(1, u)), expected.size()) << std::hex << c;
    }
}

TEST_F(GbkTable, EveryUnmappedDoubleByteSequenceGivesQuestionMarkThenItsSecondByte)
{
    // A lead byte without a trail byte is one invalid character; the next byte is read again.
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        const std::string alone(1, static_cast<char>(lead));
        ASSERT_EQ(gbkToUtf16(alone), u"?");
        for (unsigned second = 1; second <= 0xFF; ++second) {
            const std::string code{static_cast<char>(lead), static_cast<char>(second)};
            if (toUnicode_.count(code) != 0) {
                continue;
            }
            SCOPED_TRACE(hexOf(code));
            const std::u16string expected =
                u"?" + std::u16string(1, singleByte(static_cast<unsigned char>(second)));
            ASSERT_EQ(gbkToUtf16(code), expected);
            ASSERT_EQ(gbkCharLength(code, 0), 1u);
        }
    }
}

TEST_F(GbkTable, InvalidSequencesConvertAsTheReferenceConverterDoes)
{
    const std::vector<ReferenceLine> lines = readReference("gbk936-invalid.txt");
    ASSERT_FALSE(lines.empty());
    for (const ReferenceLine& ref : lines) {
        std::u16string expected = ref.characters;
        for (char16_t& u : expected) {
            if (u == 0xFFFD) {
                u = u'?';
            }
        }
        EXPECT_EQ(gbkToUtf16(ref.code), expected) << hexOf(ref.code);
    }
}

} // namespace
} // namespace orvane
