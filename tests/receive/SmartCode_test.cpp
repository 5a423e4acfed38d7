// Smart extraction against a table of real-looking SMS, compared with the automatic pattern.
#include "receive/SmartCode.h"

#include "receive/CodeExtraction.h"
#include "support/ScriptedPlatform.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

namespace orvane {
namespace {

using test::gbk;

struct SmsCase {
    // The source is UTF-8 while the extraction works on GBK, so each test converts the text before
    // the call.
    const char* text; // UTF-8
    // Holds the code as it is to be typed, without separators: 482-913 and 482 913 in a message
    // are both expected as 482913, and G-583920 as 583920. Letters stay, as in K7M2Q9.
    const char* code;
};

// Each text with the code a person would type from it.
const std::vector<SmsCase>& smsTable()
{
    static const std::vector<SmsCase> cases = {
        // Code after its word.
        {"【美团】您的验证码是583920，请在5分钟内完成验证。", "583920"},
        {"【京东】验证码：738201，您正在登录京东账号，切勿告知他人。", "738201"},
        {"【淘宝】您于2024-03-15申请注册，验证码为583920，10分钟内有效。", "583920"},
        {"【中国银行】您尾号6688的借记卡正在进行快捷支付绑定，校验码：204816，请勿泄露。", "204816"},
        {"【支付宝】校验码836201，您正在向尾号8848的账户转账1200.00元，如非本人操作请忽略。", "836201"},
        {"【拼多多】您的订单20240315887已发货，如需修改地址请输入动态码：4471", "4471"},
        {"【滴滴出行】您的动态码为 5521 ，5分钟内有效，打死也不要告诉别人哦！", "5521"},
        {"【网易】您的激活码为K7M2Q9，请在24小时内完成激活。", "K7M2Q9"},
        {"【小米账号】确认码：660142。您正在修改绑定手机13812345678，如非本人操作请忽略。", "660142"},
        {"【工商银行】您于03月15日14:32在尾号5821的卡上消费人民币1,280.00元，动态密码为893302，请勿泄露。",
         "893302"},
        {"【招商银行】您正在申请手机银行登录，验证码481127，有效期2分钟。客服95555", "481127"},
        {"【腾讯科技】你正在登录微信，验证码375912。转给他人将导致微信被盗。", "375912"},
        {"【抖音】验证码9527，用于手机号138****6621登录，5分钟内有效。", "9527"},
        {"【12306】您的订单E123456789已支付成功，验证码：3316，请妥善保管。", "3316"},
        {"【顺丰速运】您的快件SF1234567890已到达，验证码：8826，请及时领取。", "8826"},
        {"【携程】您的验证码为：904417。您预订的2024年05月01日上海至北京航班已出票。", "904417"},
        {"【携程旅行】您预订的2024年05月01日航班，值机验证码为904417。", "904417"},
        {"【饿了么】您的订单已支付￥3580，验证码7712，请勿泄露。", "7712"},
        {"【中国移动】您本月已消费58.60元，余额1024.35元。验证码：5530", "5530"},
        {"【中国联通】验证码860012，您正在办理流量包业务，费用10元/月，如非本人操作请拨打10010。", "860012"},
        {"【平安银行】您尾号0032的账户于2024-03-15 10:21:08转入人民币5,000.00元。本次验证码：771204",
         "771204"},
        {"【Apple】您的 Apple ID 验证码是：392817。请勿与他人共享。", "392817"},
        {"【微博】验证码：1357，请在页面中输入完成验证。如有疑问请致电4000960960。", "1357"},
        {"【唯品会】尊敬的会员，您的验证码是8462，请于10分钟内输入。退订回T", "8462"},
        {"【国家政务服务平台】您正在进行实名认证，验证码为304981，有效期5分钟。", "304981"},
        {"【交通银行】您尾号9966的信用卡于03月15日消费1,999.00元。如需分期，回复验证码6613确认。", "6613"},
        {"【华为】验证码：428876（华为帐号：138****1234），5分钟内有效。", "428876"},
        {"【中国电信】客服电话10000，您的验证码是902213，请勿泄露。", "902213"},
        {"【快手】您的手机号13912345678正在登录，验证码为 2024 ，5分钟内有效。", "2024"},
        {"【Steam】您的 Steam 令牌验证码为：F7K2M", "F7K2M"},
        {"【优酷】订单号：88102234，验证码1866，有效期3分钟。", "1866"},
        {"【盒马】您的提货验证码是6C9F2A，请凭此码到门店提货。", "6C9F2A"},
        {"【美团外卖】您的订单（尾号3321）已送达。评价验证码：6049", "6049"},
        {"【百度】验证码：612008 （百度工作人员不会向您索取，请勿泄露）", "612008"},
        {"【中国建设银行】您的动态口令为：309512，有效时间2分钟，请勿向任何人提供。", "309512"},
        {"【小红书】您正在注册小红书，验证码：2589，请于2分钟内输入。", "2589"},
        {"【闲鱼】您的宝贝已被拍下，订单号 3698741025366，买家留言：请尽快发货。验证码8852", "8852"},
        {"【12306】验证码：4413。您正在使用手机号码186****5566办理业务，如非本人操作，请忽略本短信。",
         "4413"},
        {"【喜马拉雅】感谢您使用喜马拉雅，本次验证码7096，5分钟内有效", "7096"},
        {"【得物】您于2024年3月15日下单的商品已发货，收货验证码为7733，请在签收时出示。", "7733"},
        {"【腾讯云】尊敬的用户：您的账号（ID：100012345678）正在进行敏感操作，验证码：506722，10分钟内有效。",
         "506722"},
        {"【微众银行】您于14:05申请修改交易密码，验证码：8842，切勿告知他人。", "8842"},
        {"【建设银行】您尾号5678的储蓄卡3月15日14时32分支出(消费)256.00元，活期余额18832."
         "50元。【验证码462281】",
         "462281"},
        {"您好，您在2024/03/15 09:30提交的申请已受理，短信验证码是 602431 ，请在30分钟内完成认证。",
         "602431"},
        {"【招商银行】您账户1234于03月15日转出3000.00元，验证码是7019", "7019"},
        {"【京东金融】您正在申请白条分期，金额6000元，分12期，验证码：774410。", "774410"},
        {"【同程旅行】您的航班MU5137于03月15日08:30起飞，值机验证码：3920", "3920"},
        {"【12306】订单EA12345678,张三,3月15日G1234次1车2A号,北京南08:00开。取票验证码550918", "550918"},
        {"您的验证码为：583920【某某科技】", "583920"},
        {"【蝦皮購物】驗證碼553901，請勿將驗證碼提供給他人。", "553901"},
        {"【B站】3分钟内有效，您的验证码：8853。", "8853"},
        {"【易车】尊敬的用户，您于2024年04月02日 16:20 申请找回密码，验证码 330716，10分钟内有效。",
         "330716"},
        {"【国航】尊敬的旅客，航班CA1831于04月02日19:30起飞，登机口C12。验证码：2290", "2290"},
        {"【苏宁易购】订单号：10011223344，提货验证码：8620，请凭提货码到门店取货。", "8620"},
        {"【银联】您尾号1234的卡于04月02日消费RMB 3999.00，验证码：664012", "664012"},
        {"【民生银行】您的交易验证码为440218，交易金额5600.00元，收款方尾号6677，请核对。", "440218"},
        {"【起点读书】验证码：7788。您于2024-04-02 12:00:00申请注册起点账号。", "7788"},
        {"【中国人寿】您的保单2024031500088续期保费1200元已扣款成功。验证码：71920", "71920"},
        // Code before its word.
        {"【哔哩哔哩】583920为您的登录验证码，请于5分钟内填写。", "583920"},
        {"【知乎】276419（知乎验证码），请勿转发。", "276419"},
        {"583920（登录验证码）。工作人员不会索取，请勿泄露。【网易】", "583920"},
        {"【菜鸟】您的包裹已到站，8817是您的取件验证码，订单号78823190。", "8817"},
        {"【丰巢】您的快递已存入A区3301格口，8817是您本次的取件验证码，请及时取件。", "8817"},
        {"Hi Sam, your ticket 4471 was updated. Enter 902211 on the sign in page as your verification code.",
         "902211"},
        // English.
        {"Your verification code is 583920. It expires in 10 minutes.", "583920"},
        {"G-583920 is your Google verification code.", "583920"},
        {"Your Microsoft account security code is 7395. Don't share it.", "7395"},
        {"Your Uber code: 4455. Never share this code. Reply STOP ALL to 89203 to unsubscribe.", "4455"},
        {"Amazon: Your OTP is 883102. Do not share it with anyone.", "883102"},
        {"Your WhatsApp code: 482-913. Don't share this code with others", "482913"},
        {"Your Instagram code is 482 913. Don't share it.", "482913"},
        {"Telegram code: 51234\n\nYou can also tap on this link to log in:\nhttps://t.me/login/51234",
         "51234"},
        {"Your Amazon order #40212345 has shipped. Your delivery OTP is 7781.", "7781"},
        {"Use 902211 as your login code for Acme. It expires on 2024-03-15.", "902211"},
        {"On 03/15/2024 you requested a password reset. Your verification code is 5521.", "5521"},
        {"$25.00 was charged to your card ending 4432. Verification code: 906153", "906153"},
        {"Your one-time password (OTP) for login is 440913. Valid for 5 mins.", "440913"},
        {"Your Discord verification code is: AB12CD", "AB12CD"},
        {"Netflix: Your sign-in code is 6183. Call 1-866-579-7172 if you didn't request it.", "6183"},
        {"Your bank OTP for txn of INR 12500.00 at Flipkart is 771203. Do not share.", "771203"},
        {"Your Facebook confirmation code is 583920 and expires in 15 minutes.", "583920"},
        {"583920 is your Amazon verification code", "583920"},
        {"Your ticket 88231004 is confirmed. Boarding code: 5F3K9Q", "5F3K9Q"},
        {"Your PayPal code is 336712. Your code expires in 10 minutes.", "336712"},
        {"【Binance】您的验证码是：339821。Your verification code is 339821.", "339821"},
        {"Your Steam Guard code is 9XQ4K", "9XQ4K"},
        {"Snapchat code: 504 117. Happy Snapping!", "504117"},
        {"Your Tinder code is 281903 @tinder.com #281903", "281903"},
        {"[Twitter] Your confirmation code is 771624.", "771624"},
        // No code word: the first number that is none of the others.
        {"【某某科技】您于2024-03-15申请注册，请输入583920完成注册。", "583920"},
        {"【中国邮政】您的邮件1196388827101已由XX投递，取件码5512，咨询电话11183。", "5512"},
        {"【某某科技】您于2024年3月15日申请注册，请输入583920完成注册。", "583920"},
        {"【某某商城】您20240315的订单已发货，收货时请出示583920。", "583920"},
        {"【某平台】您正在为账号186****5566绑定新设备，请输入5503完成绑定。", "5503"},
        {"【12306】订单EA12345678已支付，请输入5503完成确认。", "5503"},
        {"【某银行】您本次消费￥3580，请回复6612确认。", "6612"},
        {"Call 95588 or enter 6612 to confirm.", "6612"},
        // A token that holds its code word is not the code.
        {"Your verification code1234 expires in 10 minutes.", "1234"},
        // A code written with spaces inside it.
        {"【淘金商城】验证码是 4829 13，请勿泄露。", "482913"},
        {"【某某科技】您的验证码为：8 8 2 1 5 3，5分钟内有效。", "882153"},
        {"Your verification code is 58 39 20. Do not share it.", "583920"},
        {"【招联金融】动态码 7 7 1 2 ，10分钟内有效", "7712"},
        {"您的校验码：3316 82（请勿告诉他人）", "331682"},
        {"Your login code: 90 44 17", "904417"},
        // A masked reference (an account or card) between the code word and the code.
        {"OTP for XXXXXX (XX1245) is 811739", "811739"},
        {"Your OTP for card XXXX XXXX XXXX 5521 is 770913. Valid 5 min.", "770913"},
        {"Dear customer, OTP for a/c xxxxxx2231 is 448120, valid for 3 mins.", "448120"},
        {"OTP to confirm txn on A/c XX7788 is 330215", "330215"},
        {"【某银行】您账户XX0032本次验证码为661204，请勿泄露", "661204"},
        // No code word of a language we know: a shorter number stands before the code.
        {"OTP cua the 21312 la 7121312", "7121312"},
        {"OTP cua the 4455 la 810273, het han sau 5 phut", "810273"},
        {"Ma xac nhan cua tai khoan 8812 la 55103921", "55103921"},
        {"Kode akun 4471 adalah 902215", "902215"},
        {"Codigo de la cuenta 3321 es 66120945", "66120945"},
    };
    return cases;
}

// Gives the answer of the fixed pattern for a UTF-8 text, as the yardstick for the smart
// extraction. No rules are passed. The message is a named local because extractCode changes the
// text it is given, taking out the spaces.
std::string automatic(const char* utf8)
{
    std::string message = gbk(utf8);
    return extractCode(ExtractionMode::Automatic, {}, "", message).code;
}

// Holds the smart extraction to three demands for each row: it finds the code, it still finds a
// digit code once the spaces are gone, and it is never worse than the automatic pattern. The two
// counters only feed the report; no check depends on how often the automatic pattern is right.
TEST(SmartExtractCode, FindsTheCodeOfEveryMessageInTheTable)
{
    int smartRight = 0;
    int automaticRight = 0;
    for (const SmsCase& c : smsTable()) {
        const std::string expected = gbk(c.code);
        const std::string smart = smartExtractCode(gbk(c.text));
        const bool automaticIsRight = automatic(c.text) == expected;
        // Compared in UTF-8 so that a failure prints readable text next to the message.
        EXPECT_EQ(gbkToUtf8(smart), c.code) << c.text;
        // Codes with letters are left out because without spaces they can run into the word before
        // them: code is 9XQ4K turns into codeis9XQ4K, where the start of the code can no longer be
        // seen. Digits still stand out from letters, so 504 117 must be found as 504117 either
        // way.
        if (expected.find_first_not_of("0123456789") == std::string::npos) {
            // A digit code is found as well in the text extractCode leaves, without spaces.
            EXPECT_EQ(smartExtractCode(removeAll(gbk(c.text), " ")), expected)
                << "without spaces: " << c.text;
        }
        // Reads as an implication: if the automatic pattern is right, the smart answer must be
        // right too. A row the automatic pattern misses passes here whatever the smart answer is.
        // This names the rows where switching to smart extraction would lose a code that was found
        // before.
        EXPECT_TRUE(!automaticIsRight || smart == expected)
            << "the automatic pattern gets this one: " << c.text;
        smartRight += smart == expected ? 1 : 0;
        automaticRight += automaticIsRight ? 1 : 0;
    }
    // The recorded properties go into the XML report of the test run, so the figures can be
    // followed there without reading the console output.
    RecordProperty("messages", static_cast<int>(smsTable().size()));
    RecordProperty("smart_right", smartRight);
    RecordProperty("automatic_right", automaticRight);
    std::cout << "of " << smsTable().size() << " messages, smart extraction gets " << smartRight
              << ", the automatic pattern " << automaticRight << '\n';
    // Keeps the comparison meaningful: taking rows out until fewer than 60 are left fails the
    // test, even if all the remaining ones pass.
    EXPECT_GE(smsTable().size(), 60U);
}

TEST(SmartExtractCode, FallsBackToTheAutomaticPatternWhenNoNumberQualifies)
{
    // Every run is a card tail, an amount or a date: the automatic answer stands.
    const std::vector<SmsCase> cases = {
        {"【某银行】您尾号1234的卡消费5000元。", "1234"},
        {"您于2024-03-15登录。", "2024"},
        {"您的验证码123，有效。", ""},
        {"您好，欢迎使用。", ""},
        {"", ""},
    };
    // Each expected text is checked twice, first against the automatic pattern and then against
    // the smart extraction, so the test shows that the fallback hands on the same answer. With
    // card tail 1234 and amount 5000, neither number qualifies and the first run, 1234, is
    // returned. The date gives its year, 2024. The three digits of 123 are too few even right
    // after the code word, so the result is empty, as it is for a text without digits and for an
    // empty one.
    for (const SmsCase& c : cases) {
        EXPECT_EQ(automatic(c.text), gbk(c.code)) << c.text;
        EXPECT_EQ(smartExtractCode(gbk(c.text)), gbk(c.code)) << c.text;
    }
}

TEST(SmartExtractCode, NearMissesOfSpacedMaskedAndLinkedCodes)
{
    const std::vector<SmsCase> cases = {
        // The group after the space is a duration, not the rest of the code.
        {"【某某出行】验证码 5521 10分钟内有效", "5521"},
        // A sentence break ends the groups.
        {"验证码 4829，13分钟后失效", "4829"},
        // Too few digits in all for a code.
        {"Your code is 7 7 1", ""},
        // A shorter number after a link word is no code that the first one named.
        {"Your code is 583920 at 1234", "583920"},
        {"OTP is 583920 la 1234", "583920"},
        // One letter X is no mask.
        {"Your code is X4821, valid 5 min", "X4821"},
    };
    for (const SmsCase& c : cases) {
        EXPECT_EQ(gbkToUtf8(smartExtractCode(gbk(c.text))), c.code) << c.text;
    }
}

TEST(SmartExtractCode, TakesAWholeMessageThatIsOnlyTheCode)
{
    // Here the digits touch both ends of the text, so there is no character before or after them
    // to judge by. In the next case the code word begins the message and the code still ends it.
    EXPECT_EQ(smartExtractCode("583920"), "583920");
    EXPECT_EQ(smartExtractCode(gbk("验证码583920")), "583920");
}

} // namespace
} // namespace orvane
