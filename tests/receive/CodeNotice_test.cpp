// The text of the notification that announces a code, and the project name read from a project
// box item.
#include "receive/CodeNotice.h"

#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::gbk;

TEST(CodeNotice, NamesTheProjectTheNumbersLastDigitsAndTheCode)
{
    struct Case {
        const char* name;
        const char* phone;
        const char* code;
        const char* body;
    };
    const std::vector<Case> cases = {
        {"淘金商城", "13912345678", "583920", "淘金商城 尾号5678：583920"},
        {"", "13912345678", "4711", "项目1001 尾号5678：4711"},
        {"GameHub", "123", "K7M2Q9", "GameHub 尾号123：K7M2Q9"},
        {"淘金商城", "13912345678", "请更换识别方式", "淘金商城 尾号5678：请更换识别方式"},
    };
    for (const Case& c : cases) {
        const CodeNotice notice = codeNotice(gbk(c.name), "1001", c.phone, gbk(c.code));
        EXPECT_EQ(notice.title, gbk("收到验证码"));
        EXPECT_EQ(notice.body, gbk(c.body)) << c.body;
    }
}

TEST(CodeNotice, ProjectNameStandsBetweenTheIdAndThePrice)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"[1001]淘金商城(0.5)", "淘金商城"},
        {"[1005]Game(Hub)(1.2)", "Game(Hub)"},
        {"您共收藏了（4)个项目", ""},
        {"[1001]no price", ""},
        {"", ""},
    };
    for (const auto& [choice, name] : cases) {
        EXPECT_EQ(projectNameOfChoice(gbk(choice)), gbk(name)) << choice;
    }
}

} // namespace
} // namespace orvane
