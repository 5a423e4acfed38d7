// Reading the JSON answers of the recharge services: dotted paths, exact number texts, GBK.
#include "text/JsonReader.h"

#include "text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(JsonReader, ReadsMembersByDottedPath)
{
    JsonReader reader;
    ASSERT_TRUE(reader.parse(R"({"code":1,"data":{"nonce_str":"ab12","code_url":"http://q/a?x=1&y=2"},)"
                             R"("list":[{"id":"first"},{"id":"second"}],"ok":true,"none":null})"));
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"code", "1"},
        {"data.nonce_str", "ab12"},
        {"data.code_url", "http://q/a?x=1&y=2"},
        {"list.1.id", "second"},
        {"ok", "true"},
        {"none", ""},
        {"data", ""}, // an object has no text
        {"missing", ""},
        {"data.missing.deeper", ""}, // missing at any level
        {"code.deeper", ""},         // a number has no members
        {"list.2.id", ""},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(reader.text(item.path), item.expected) << item.path;
    }
    EXPECT_TRUE(reader.has("none"));
    EXPECT_FALSE(reader.has("data.missing"));
}

TEST(JsonReader, NumbersKeepTheirExactText)
{
    JsonReader reader;
    ASSERT_TRUE(reader.parse(R"({"orderid":2024031514053312345678901,"big":18446744073709551615,)"
                             R"("negative":-42,"money":10.50,"tiny":0.1})"));
    EXPECT_EQ(reader.text("orderid"), "2024031514053312345678901");
    EXPECT_EQ(reader.text("big"), "18446744073709551615");
    EXPECT_EQ(reader.text("negative"), "-42");
    EXPECT_EQ(reader.text("money"), "10.50");
    EXPECT_EQ(reader.text("tiny"), "0.1");
}

TEST(JsonReader, TextsComeBackAsGbk)
{
    JsonReader reader;
    // An escaped and a raw Chinese text (the answer arrives in GBK).
    ASSERT_TRUE(reader.parse(utf8ToGbk(R"({"msg":"\u4e0b\u5355\u6210\u529f","raw":"二维码"})")));
    EXPECT_EQ(reader.text("msg"), utf8ToGbk("下单成功"));
    EXPECT_EQ(reader.text("raw"), utf8ToGbk("二维码"));
}

TEST(JsonReader, RefusesWhatIsNotAValue)
{
    for (const char* text : {"", "null", "{", "{\"a\":1,}", "<html>503</html>", "{\"a\":1} trailing"}) {
        JsonReader reader;
        EXPECT_FALSE(reader.parse(text)) << text;
        EXPECT_FALSE(reader.parsed());
        EXPECT_EQ(reader.text("a"), "") << text;
    }
    JsonReader reader;
    ASSERT_TRUE(reader.parse(R"({"a":"1"})"));
    EXPECT_FALSE(reader.parse("not json")); // a failed parse forgets the previous document
    EXPECT_EQ(reader.text("a"), "");
}

} // namespace
} // namespace orvane
