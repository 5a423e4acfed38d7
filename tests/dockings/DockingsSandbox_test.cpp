// The docking requests against the running sandbox: joining steers which numbers the account
// gets, pause and resume, remark, lookup and release through the docking, and the public side
// (pages, markup rule signed over the base in use, project search, docking request).
#include "../sandbox/SandboxControl.h"
#include "dockings/DockingRequests.h"
#include "dockings/PublicDockings.h"
#include "receive/NumberRequests.h"
#include "support/SandboxProcess.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using support::SandboxProcess;

// Expected texts are written as UTF-8 literals, while the row fields and failure texts they are
// compared with hold GBK bytes, so the Chinese ones go through here first.
std::string gbk(std::string_view utf8)
{
    return utf8ToGbk(utf8);
}

// One sandbox process serves the whole suite and is replaced only when the suite ends, so what a
// test joins, pauses or requests is still there for the next one. The tests that name a docking
// code therefore use different ones. The client, in contrast, logs in anew for each test.
class DockingsSandbox : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sandbox_ = new SandboxProcess(); }
    static void TearDownTestSuite()
    {
        delete sandbox_;
        sandbox_ = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // client that never logged in.
        ASSERT_TRUE(sandbox_->started()) << sandbox_->error();
        demo_ = sandbox_->loggedIn("demo01", "demo123456");
    }

    // Returns a pointer into the caller's vector, or null when the code is not listed. The calls
    // that pass listDockings(...).value() directly may use the pointer only within the same full
    // expression, because the temporary list dies at its end.
    const DockingRow* rowOf(const std::vector<DockingRow>& rows, const std::string& code)
    {
        for (const DockingRow& row : rows) {
            if (row.code == code) {
                return &row;
            }
        }
        return nullptr;
    }

    // Sets nothing but the project. Which dealer the number comes from is thus decided by the
    // account's dockings and not by the query.
    PhoneAnswer takeNumber(const std::string& projectId)
    {
        PhoneQuery query;
        query.projectId = projectId;
        return requestPhone(demo_, query);
    }

    static SandboxProcess* sandbox_;
    PlatformClient demo_;
};

SandboxProcess* DockingsSandbox::sandbox_ = nullptr;

TEST_F(DockingsSandbox, JoinedDockingGivesItsDealersNumbersUntilPaused)
{
    ASSERT_TRUE(joinDockingExclusively(demo_, "1005-EXC003", true).succeeded());
    const std::vector<DockingRow> rows = listDockings(demo_).value.value();
    const DockingRow* row = rowOf(rows, "1005-EXC003");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->state, gbk("已对接"));

    const PhoneAnswer dealer = takeNumber("1005");
    ASSERT_TRUE(dealer.hasNumber) << dealer.numberOrMessage;
    EXPECT_TRUE(dealer.numberOrMessage.substr(3, 2) == "83")
        << "dealer03's number: " << dealer.numberOrMessage;
    EXPECT_EQ(findDockingOfNumber(demo_, dealer.numberOrMessage).value, "1005-EXC003");
    EXPECT_TRUE(contains(releaseDockingNumbers(demo_, "1005-EXC003").message->text, "1"));

    EXPECT_TRUE(setDockingState(demo_, "1005-EXC003", nextDockingState(row->state)).succeeded());
    EXPECT_EQ(rowOf(listDockings(demo_).value.value(), "1005-EXC003")->state, gbk("已暂停"));
    const PhoneAnswer platform = takeNumber("1005");
    ASSERT_TRUE(platform.hasNumber) << platform.numberOrMessage;
    EXPECT_NE(platform.numberOrMessage.substr(3, 2), "83");

    EXPECT_TRUE(setDockingState(demo_, "1005-EXC003", DockingState::Running).succeeded());
    EXPECT_EQ(rowOf(listDockings(demo_).value.value(), "1005-EXC003")->state, gbk("已对接"));
    EXPECT_EQ(joinDocking(demo_, "1005-EXC003").message->text, gbk("你已经添加了该专属对接，无需再次添加！"));
}

TEST_F(DockingsSandbox, JoiningWithPauseLeavesOnlyTheNewDockingOfTheProjectRunning)
{
    ASSERT_TRUE(joinDocking(demo_, "1001-EXA001").succeeded());
    ASSERT_TRUE(joinDockingExclusively(demo_, "1001-EXB004", true).succeeded());
    const std::vector<DockingRow> rows = listDockings(demo_).value.value();
    EXPECT_EQ(rowOf(rows, "1001-EXA001")->state, gbk("已暂停"));
    EXPECT_EQ(rowOf(rows, "1001-EXB004")->state, gbk("已对接"));

    // The pause goes first, so a refused join leaves the earlier dockings paused, as the
    // question before it said.
    ASSERT_TRUE(setDockingState(demo_, "1001-EXA001", DockingState::Running).succeeded());
    EXPECT_EQ(joinDockingExclusively(demo_, "1001-NOSUCH", true).message->text,
              gbk("对接码不存在，或者作者已经删除了！"));
    EXPECT_EQ(rowOf(listDockings(demo_).value.value(), "1001-EXA001")->state, gbk("已暂停"));
}

TEST_F(DockingsSandbox, RemarkDeleteAndRefusals)
{
    ASSERT_TRUE(joinDocking(demo_, "1003-EXB002").succeeded());
    const std::string remark = gbk("卡商QQ 123&x=1 %20");
    ASSERT_TRUE(setDockingRemark(demo_, "1003-EXB002", remark).succeeded());
    EXPECT_EQ(rowOf(listDockings(demo_).value.value(), "1003-EXB002")->remark, remark);
    EXPECT_TRUE(deleteDocking(demo_, "1003-EXB002").succeeded());
    EXPECT_EQ(rowOf(listDockings(demo_).value.value(), "1003-EXB002"), nullptr);
    EXPECT_FALSE(deleteDocking(demo_, "1003-EXB002").succeeded());
    EXPECT_FALSE(setDockingState(demo_, "1003-EXB002", DockingState::Running).succeeded());
    EXPECT_EQ(findDockingOfNumber(demo_, "13800000000").value, std::nullopt);
    EXPECT_EQ(joinDocking(sandbox_->client("demo01", "wrong"), "1003-EXB002").message->text,
              gbk("登录超时，请重新登录！"));
    EXPECT_EQ(releaseDockingNumbers(demo_, "1003-EXB002").message->text, gbk("0|该对接不存在"));
}

TEST_F(DockingsSandbox, PublicListHasThreePagesOfTen)
{
    const PublicPage third = requestPublicList(demo_, "", "3");
    EXPECT_FALSE(third.empty);
    EXPECT_EQ(third.rows.size(), 10u);
    EXPECT_TRUE(requestPublicList(demo_, "", "4").empty);
    const PublicPage project = requestPublicList(demo_, "1001", "1");
    ASSERT_FALSE(project.rows.empty());
    for (const PublicDockingRow& row : project.rows) {
        EXPECT_EQ(row.projectId, "1001");
    }
    EXPECT_TRUE(joinDocking(demo_, project.rows.front().code).succeeded());
}

TEST_F(DockingsSandbox, MarkupSearchAndDockingRequest)
{
    const PlatformConfig& config = sandbox_->platform();
    const SignatureRule rule = signatureRuleOf(config);
    EXPECT_EQ(requestMarkupRule(demo_, rule, config.publicSignatureKey),
              (MarkupRule{MarkupMode::FromThreshold, Money::fromYuan(1), Money::fromYuan(20),
                          Money::fromYuan(10)}));
    EXPECT_EQ(requestMarkupRule(demo_, SignatureRule{"WrongSalt1234567", 5, 12}, config.publicSignatureKey),
              std::nullopt);

    const ProjectSearch search = searchProjects(demo_, rule, config.publicSignatureKey, "1001");
    ASSERT_GE(search.value.value().size(), 2u);
    EXPECT_EQ(search.value.value()[0], gbk("找到相关项目(1)个"));
    EXPECT_TRUE(search.value.value()[1].starts_with("[1001]"));

    EXPECT_EQ(requestPublicDocking(demo_, "0.5", "1002").message->text, gbk("申请成功"));
    EXPECT_EQ(requestPublicDocking(demo_, "0.5", "1002").message->text,
              gbk("该项目10分钟内已更新过，请等待卡商查看！"));
    EXPECT_EQ(requestPublicDocking(demo_, "0.5", "999999").message->text, gbk("项目ID不存在"));
}

TEST_F(DockingsSandbox, SignatureFollowsTheBaseALoginHandsOut)
{
    // The port is the sandbox's own, so requests still reach the same server, but the base is a
    // different text and so gives a different signature.
    const std::string moved = "http://localhost:" + std::to_string(sandbox_->port()) + "/api/";
    ASSERT_EQ(sandboxtest::control(*sandbox_, "login-base", {{"base", moved}}).status, 200);
    const PlatformClient client = sandbox_->loggedIn("normal01", "normal123456");
    // Sent before the fatal check below, so a failure there cannot skip it.
    sandboxtest::control(*sandbox_, "login-base", {{"base", ""}});
    // Without this the last check could pass on a base that had not moved.
    ASSERT_EQ(client.endpoints().accountBase, moved);
    const PlatformConfig& config = sandbox_->platform();
    EXPECT_TRUE(requestMarkupRule(client, signatureRuleOf(config), config.publicSignatureKey).has_value());
}

} // namespace
} // namespace orvane
