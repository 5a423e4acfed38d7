// The number, message, release and blacklist requests: their URLs and how answers are read.
#include "receive/NumberRequests.h"

#include "receive/AcquisitionChoices.h"
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::gbk;

const PlatformClient kClient({"http://127.0.0.1:1/api/", "http://127.0.0.1:1/api/cv1/"}, "582716",
                             Credentials{"user01", "secret", "tok123"});

std::string phoneUrl(const PhoneQuery& query)
{
    const std::string url = kClient.actionUrl("getPhone", phoneRequestParams(query));
    return url.substr(url.find('?'));
}

PhoneQuery queryFor(const char* operatorText, const char* mode, const char* level, const char* location)
{
    const OperatorChoice choice = operatorChoice(gbk(operatorText));
    const RegionFilter region = regionFilter(gbk(mode), gbk(level), gbk(location));
    return {"1001",          choice.phoneType, choice.label,    choice.vno,
            region.matching, region.level,     region.location, {}};
}

TEST(PhoneRequest, UrlCarriesItsPairsInOrder)
{
    struct Case {
        PhoneQuery query;
        std::string url;
    };
    const std::string base = "?action=getPhone&sid=1001&token=tok123&qx=1";
    const std::vector<Case> cases = {
        {queryFor("不限运营商", "不限地区", "按省筛选", ""), base},
        {queryFor("不限运营商", "不限地区", "按市筛选", "深圳"), base},
        {queryFor("中国移动", "不限地区", "按省筛选", ""),
         base + "&phoneType=CMCC&phonetope=%5B%E7%A7%BB%E5%8A%A8%5D"},
        {queryFor("中国联通", "不限地区", "按省筛选", ""),
         base + "&phoneType=UNICOM&phonetope=%5B%E8%81%94%E9%80%9A%5D"},
        {queryFor("中国电信", "不限地区", "按省筛选", ""),
         base + "&phoneType=TELECOM&phonetope=%5B%E7%94%B5%E4%BF%A1%5D"},
        {queryFor("指定虚拟运营商", "不限地区", "按省筛选", ""), base + "&vno=1"},
        {queryFor("不含虚拟运营商", "不限地区", "按省筛选", ""), base + "&vno=0"},
        {queryFor("不限运营商", "包含地区", "按市筛选", "深圳"),
         base + "&locationMatching=include&locationLevel=c&location=%E6%B7%B1%E5%9C%B3"},
        {queryFor("中国移动", "不含地区", "按省筛选", "广东"),
         base + "&phoneType=CMCC&phonetope=%5B%E7%A7%BB%E5%8A%A8%5D"
                "&locationMatching=exclude&locationLevel=p&location=%E5%B9%BF%E4%B8%9C"},
        // The placeholder item is an ordinary location.
        {queryFor("不限运营商", "包含地区", "按省筛选", "<选择区域>"),
         base +
             "&locationMatching=include&locationLevel=p&location=%3C%E9%80%89%E6%8B%A9%E5%8C%BA%E5%9F%9F%3E"},
        // No region without all three of mode, level and location.
        {queryFor("不限运营商", "包含地区", "", "深圳"), base},
        {queryFor("不限运营商", "包含地区", "按省筛选", ""), base},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(phoneUrl(c.query), c.url);
    }

    PhoneQuery particular;
    particular.projectId = "1001";
    particular.phone = "13900000001";
    EXPECT_EQ(phoneUrl(particular), base + "&phone=13900000001");

    // A vno other than "1" sends 0; a project id that is not plain text cannot add pairs.
    PhoneQuery odd;
    odd.projectId = "1&phone=1";
    odd.vno = "x";
    EXPECT_EQ(phoneUrl(odd), "?action=getPhone&sid=1%26phone%3D1&token=tok123&qx=1&vno=0");
}

TEST(PhoneRequest, AnswerGivesTheNumberOrTheWholeRefusal)
{
    struct Case {
        std::string answer;
        PhoneAnswer expected;
    };
    const std::vector<Case> cases = {
        {gbk("1|13900000001|广东 深圳|17"), {"1", "13900000001", gbk("广东 深圳"), "17", true}},
        {"1|13900000001", {"1", "13900000001", "", "", true}},
        {gbk("0|暂无可用号码"), {"0", gbk("0|暂无可用号码"), "", "", false}},
        {gbk("10|13900000001|x|y"), {"10", gbk("10|13900000001|x|y"), "", "", false}},
        {"1|", {"1", "1|", "", "", false}},
        {gbk("\"余额不足"), {gbk("\"余额不足"), gbk("余额不足"), "", "", false}},
        {"", {"", "", "", "", false}},
    };
    for (const Case& c : cases) {
        const PhoneAnswer parsed = parsePhoneAnswer(c.answer);
        EXPECT_EQ(parsed.status, c.expected.status) << gbkToUtf8(c.answer);
        EXPECT_EQ(parsed.numberOrMessage, c.expected.numberOrMessage) << gbkToUtf8(c.answer);
        EXPECT_EQ(parsed.location, c.expected.location) << gbkToUtf8(c.answer);
        EXPECT_EQ(parsed.fourth, c.expected.fourth) << gbkToUtf8(c.answer);
        EXPECT_EQ(parsed.hasNumber, c.expected.hasNumber) << gbkToUtf8(c.answer);
    }
}

TEST(MessageRequest, AnswerGivesTheMessageOrTheWholeAnswer)
{
    struct Case {
        std::string answer;
        bool received;
        std::string message;
    };
    const std::vector<Case> cases = {
        {gbk("1|您的验证码是123456，请勿泄露"), true, gbk("您的验证码是123456，请勿泄露")},
        {gbk("1|a|b"), true, "a"},
        {gbk("0|尚未收到短信"), false, ""},
        {"1|", false, ""},
        {gbk("-1|x"), true, "x"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        const SmsAnswer parsed = parseMessageAnswer(c.answer);
        EXPECT_EQ(parsed.received, c.received) << gbkToUtf8(c.answer);
        EXPECT_EQ(parsed.message, c.message) << gbkToUtf8(c.answer);
        EXPECT_EQ(parsed.answer, c.received ? std::string() : c.answer) << gbkToUtf8(c.answer);
    }
    const std::string url = kClient.actionUrl("getMessage", messageRequestParams("1001", "13900000001"));
    EXPECT_EQ(url.substr(url.find('?')),
              "?action=getMessage&sid=1001&phone=13900000001&token=tok123&author=");
}

TEST(NumberRequests, ReachThePlatformAndDropStatusPrefixes)
{
    test::ScriptedPlatform platform([](const test::PlatformCall& call) -> std::string {
        if (call.name == "getPhone") {
            return "1|13900000001|广东 深圳|5";
        }
        if (call.name == "getMessage") {
            return "1|验证码%3A 1234"; // percent escapes in answers are decoded
        }
        if (call.name == "cancelRecv") {
            return "1|释放成功0|";
        }
        if (call.name == "addBlacklist") {
            return "0|该号码不存在";
        }
        return "1|操作成功";
    });
    const PlatformClient client = platform.client();
    PhoneQuery query;
    query.projectId = "1001";
    const PhoneAnswer phone = requestPhone(client, query);
    EXPECT_EQ(phone.numberOrMessage, "13900000001");
    EXPECT_EQ(phone.location, gbk("广东 深圳"));
    EXPECT_EQ(requestMessage(client, "1001", "13900000001").message, gbk("验证码: 1234"));
    EXPECT_EQ(releaseNumber(client, "13900000001", "1001"), gbk("释放成功"));
    EXPECT_EQ(blacklistNumber(client, "1001", "13900000001"), gbk("该号码不存在"));
    EXPECT_EQ(releaseAllNumbers(client), gbk("操作成功"));

    const std::vector<test::PlatformCall> calls = platform.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[2].query, "action=cancelRecv&token=tok123&phone=13900000001&sid=1001");
    EXPECT_EQ(calls[3].query, "action=addBlacklist&sid=1001&phone=13900000001&token=tok123");
    EXPECT_EQ(calls[4].query, "action=cancelAllRecv&token=tok123");
}

TEST(NumberRequests, FailedTransportLooksLikeARefusal)
{
    const PlatformClient client({"http://127.0.0.1:" + std::to_string(support::closedPort()) + "/api/", ""},
                                "582716", Credentials{"user01", "secret", "tok"});
    PhoneQuery query;
    query.projectId = "1001";
    const PhoneAnswer phone = requestPhone(client, query);
    EXPECT_EQ(phone.status, "");
    EXPECT_EQ(phone.numberOrMessage, "");
    EXPECT_FALSE(requestMessage(client, "1001", "13900000001").received);
    EXPECT_EQ(releaseAllNumbers(client), "");
}

} // namespace
} // namespace orvane
