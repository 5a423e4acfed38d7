// Adding and deleting extraction rules in a real settings file.
#include "settings/CodeRules.h"

#include "support/ScriptedPlatform.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::gbk;

class CodeRulesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store.prepare()); }

    RuleDraft draft(std::string projectId = "1001") const
    {
        return {std::move(projectId), gbk("【某站】验证码123456，有效期5分钟"), gbk("【某站】验证码"),
                gbk("，")};
    }

    test::TempFolder folder;
    LocalStore store{folder.path().string()};
    ClientSettings settings{store};
};

TEST_F(CodeRulesTest, FirstEmptyBoxRefusesInOrder)
{
    struct Case {
        RuleDraft draft;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"", "", "", ""}, "请输入项目ID"},
        {{"1001", "", "#", "#"}, "请输入完整短信"},
        {{"1001", "sms", "", "x"}, "请输入验证码前，或者进行自动匹配！"},
        {{"1001", "sms", "x", ""}, "请输入验证码后，或者进行自动匹配！"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(addCodeRule(settings, c.draft), (UserMessage{gbk(c.message), MessageIcon::Information}));
    }
    EXPECT_TRUE(store.listRules().empty());
}

TEST_F(CodeRulesTest, UnderivedMarkerAndSecondRuleOfAProjectAreRefused)
{
    RuleDraft unfinished = draft();
    unfinished.after = "#";
    EXPECT_EQ(addCodeRule(settings, unfinished), (UserMessage{gbk("请按要求完成配置")}));

    EXPECT_FALSE(addCodeRule(settings, draft()).has_value());
    EXPECT_EQ(addCodeRule(settings, draft()), (UserMessage{gbk("项目存在，请更换项目或者删除后再添加！")}));
    ASSERT_EQ(store.listRules().size(), 1u);
    const CodeRule rule = store.listRules().front();
    EXPECT_EQ(rule.sid, "1001");
    EXPECT_EQ(rule.front, gbk("【某站】验证码"));
    EXPECT_EQ(rule.after, gbk("，"));
}

TEST_F(CodeRulesTest, DeleteRemovesTheSelectedRuleOnly)
{
    ASSERT_FALSE(addCodeRule(settings, draft("1001")).has_value());
    ASSERT_FALSE(addCodeRule(settings, draft("1002")).has_value());
    deleteCodeRule(settings, "");
    ASSERT_EQ(store.listRules().size(), 2u);
    deleteCodeRule(settings, store.listRules().front().id);
    ASSERT_EQ(store.listRules().size(), 1u);
    EXPECT_EQ(store.listRules().front().sid, "1002");
    EXPECT_EQ(settings.rules(), store.listRules()) << "the polling follows each write";
}

} // namespace
} // namespace orvane
