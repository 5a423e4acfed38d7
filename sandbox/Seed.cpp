/*
 * Fills a fresh database with a fixed demo world: constant tables hold the rows and seedDemoWorld
 * writes them with plain INSERTs. Rows that others point at go in first, following the REFERENCES
 * clauses of the schema. Phone numbers are not listed but computed from a prefix and a running
 * serial, so they come out the same at each seeding. A second run on the same database collides
 * with the primary keys already there.
 */
#include "Seed.h"

#include "Catalogue.h"
#include "Passwords.h"

#include <cstdio>
#include <string>
#include <vector>

namespace orvane::sandbox {

namespace {

// The password is plain text here and reaches the accounts table only through hashPassword. status
// has to be a value that the table's CHECK allows. level repeats a name from kLevels, but the
// column has no REFERENCES clause, so the schema does not catch a misspelling.
struct SeedAccount {
    const char* name;
    const char* password;
    const char* userType;
    const char* status;
    // Whole fen: 10000 is 100.00 yuan.
    int balanceCents;
    const char* level;
    int takeCard;
};

constexpr SeedAccount kAccounts[] = {
    {"demo01", "demo123456", "开发用户", "active", 10000, "VIP2", 0},
    {"normal01", "normal123456", "普通用户", "active", 2000, "普通会员", 1},
    {"dealer01", "dealer123456", "卡商用户", "active", 5000, "卡商会员", 0},
    {"dealer02", "dealer123456", "卡商用户", "active", 5000, "卡商会员", 0},
    {"dealer03", "dealer123456", "卡商用户", "active", 5000, "卡商会员", 0},
    {"lowfund01", "lowfund123456", "开发用户", "active", 100, "普通会员", 0},
    {"frozen01", "frozen123456", "开发用户", "frozen", 300, "普通会员", 0},
    {"review01", "review123456", "普通用户", "review", 0, "普通会员", 0},
};

// The array a project stands in decides its kind, not its id: seedProjects writes kReceiveKind for
// one array and kSendKind for the other. Both share one table, so an id must be unique across the
// two.
struct SeedProject {
    int id;
    const char* name;
    int priceCents;
    int codeLength;
    const char* smsTemplate; // empty for projects that send
    const char* description;
};

// The templates cover what code extraction meets: the code in the middle of the text, full-width
// punctuation, brackets, the receiving number, a date or an order number before the code, spaces
// around it, codes of 4 to 8 digits.
constexpr SeedProject kReceiveProjects[] = {
    {1001, "淘金商城", 50, 6, "【淘金商城】您的验证码是{code}，5分钟内有效，请勿泄露给他人。",
     "电商平台注册与登录"},
    {1002, "Shop海淘", 60, 6, "【Shop】验证码：{code}（请勿告诉他人），如有疑问请致电客服13800138000。",
     "跨境购物账号验证"},
    {1003, "快聊", 40, 4, "您正在登录快聊，验证码{code}，{time}前有效，如非本人操作请忽略。", "即时通讯登录"},
    {1004, "云盘存储", 30, 6, "您于{date}申请注册云盘账号，验证码为{code}，10分钟内有效【云盘】", "网盘注册"},
    {1005, "GameHub", 80, 6, "[GameHub] Your verification code is {code}. It expires in 10 minutes.",
     "Game account sign-up"},
    {1006, "小鹿出行", 50, 4, "您的订单8823已确认，验证码{code}，请告知司机。【小鹿出行】", "出行订单确认"},
    {1007, "美食外卖", 35, 6, "【美食外卖】{code}是您的登录验证码，请于5分钟内完成验证。", "外卖平台登录"},
    {1008, "学而网校", 45, 5, "验证码：{code}。您正在注册学而网校账号，客服电话400-812-3456。",
     "在线教育注册"},
    {1009, "光速下载", 25, 6, "【光速下载】手机{phone}的验证码为{code}，请勿泄露。", "下载工具绑定手机"},
    {1010, "银杏支付", 120, 6, "【银杏支付】校验码 {code} ，用于身份验证，请在{time}前使用。",
     "支付账户实名"},
    {1011, "TikLive", 70, 6, "TikLive验证码：{code}，有效期为15分钟；如非本人操作，请忽略本短信。",
     "直播平台注册"},
    {1012, "邮箱助手", 30, 8, "【邮箱助手】您的动态密码为{code}（{date}当日有效），请妥善保管。",
     "邮箱安全登录"},
    {1013, "健康打卡", 20, 4, "健康打卡提醒：您的验证码为{code}，切勿转发。", "健康码绑定"},
    {1014, "优品团购", 55, 6, "【优品团购】您于{date} {time}登录，验证码{code}，非本人操作请修改密码。",
     "团购账号登录"},
};

// The 0 and the empty template are placeholders: seedProjects writes '' and 0 as literals for
// these rows, so changing them here does not reach the table.
constexpr SeedProject kSendProjects[] = {
    {2001, "短信群发通知", 5, 0, "", "群发通知短信"}, {2002, "会员营销推送", 8, 0, "", "会员营销短信"},
    {2003, "物流到货提醒", 6, 0, "", "快递到货提醒"}, {2004, "系统告警通知", 10, 0, "", "服务器告警短信"},
    {2005, "活动邀约短信", 7, 0, "", "活动邀请短信"}, {2006, "账单提醒服务", 9, 0, "", "月度账单提醒"},
};

struct SeedFavourite {
    const char* account;
    int projectId;
};

// Array order becomes the order of seq, an autoincrement key. UNIQUE (account, project_id) allows
// each pair once.
constexpr SeedFavourite kFavourites[] = {
    {"demo01", 1001}, {"demo01", 1002},   {"demo01", 1005},   {"demo01", 1006},
    {"demo01", 2001}, {"normal01", 1001}, {"normal01", 1003}, {"lowfund01", 1005},
};

// The position of a place in kPlaces matters: it selects the ordinary prefix and decides whether
// the place gets virtual numbers. Moving or inserting a row therefore changes the phone numbers of
// the places after it.
struct SeedPlace {
    const char* province;
    const char* city;
};

// Names as the client's region table writes them; 朝阳 stands under two provinces.
constexpr SeedPlace kPlaces[] = {
    {"广东", "深圳"},   {"广东", "广州"}, {"广东", "东莞"}, {"北京", "朝阳"}, {"北京", "海淀"},
    {"上海", "浦东新"}, {"上海", "徐汇"}, {"浙江", "杭州"}, {"浙江", "宁波"}, {"江苏", "南京"},
    {"江苏", "苏州"},   {"四川", "成都"}, {"湖北", "武汉"}, {"山东", "青岛"}, {"辽宁", "朝阳"},
    {"河南", "郑州"},   {"福建", "厦门"}, {"湖南", "长沙"},
};

struct SeedOperator {
    // Has to be one of the three names in the CHECK on numbers.operator.
    const char* name;
    const char* prefixes[3];   // ordinary numbers
    const char* virtualPrefix; // numbers of the operator's virtual resellers
};

constexpr SeedOperator kOperators[] = {
    {"移动", {"139", "150", "188"}, "1705"},
    {"联通", {"130", "156", "186"}, "1709"},
    {"电信", {"133", "153", "189"}, "1700"},
};

// Virtual numbers sit in the first few places only.
constexpr std::size_t kVirtualPlaces = 3;

// Builds an 11-digit number by filling up the prefix with digits derived from the serial. Serial 1
// with "139" gives 7919 + 2468013 = 2475932, padded to eight digits: 13902475932. Serial 2 with
// "1705" gives 2483851, which fills the seven digits left: 17052483851.
std::string phoneNumber(const std::string& prefix, std::size_t serial)
{
    const std::size_t digits = 11 - prefix.size();
    // The modulus keeps the value within seven digits, the room a four-digit prefix leaves. 7919
    // shares no factor with 10000000, so serials below that modulus give distinct values.
    unsigned long long value = (serial * 7919ULL + 2468013ULL) % 10000000ULL;
    char text[16];
    std::snprintf(text, sizeof text, "%0*llu", static_cast<int>(digits), value);
    return prefix + text;
}

void seedProjects(Connection& db)
{
    for (const SeedProject& project : kReceiveProjects) {
        db.execute(
            "INSERT INTO projects (id, name, price_cents, kind, description, sms_template, code_length)"
            " VALUES (?, ?, ?, ?, ?, ?, ?)",
            {std::to_string(project.id), project.name, std::to_string(project.priceCents),
             std::string(kReceiveKind), project.description, project.smsTemplate,
             std::to_string(project.codeLength)});
    }
    for (const SeedProject& project : kSendProjects) {
        db.execute(
            "INSERT INTO projects (id, name, price_cents, kind, description, sms_template, code_length)"
            " VALUES (?, ?, ?, ?, ?, '', 0)",
            {std::to_string(project.id), project.name, std::to_string(project.priceCents),
             std::string(kSendKind), project.description});
    }
}

// Each place gets one ordinary number per operator, and the first three places one virtual number
// per operator as well: 18 * 3 + 3 * 3 = 63 rows.
void seedNumbers(Connection& db)
{
    // Shared by all inserts and raised before each one, so it starts at 1 and no serial is used
    // twice, whatever the prefix.
    std::size_t serial = 0;
    const auto insert = [&](const SeedOperator& op, const std::string& prefix, bool isVirtual,
                            const SeedPlace& place) {
        db.execute(
            "INSERT INTO numbers (phone, operator, virtual, province, city) VALUES (?, ?, ?, ?, ?)",
            {phoneNumber(prefix, ++serial), op.name, isVirtual ? "1" : "0", place.province, place.city});
    };
    for (std::size_t p = 0; p < std::size(kPlaces); ++p) {
        for (const SeedOperator& op : kOperators) {
            // Prefixes rotate with the place: 移动 has 139 in the first, 150 in the second, 188 in
            // the third and 139 again in the fourth. The 3 is the length of prefixes and has to
            // change with it.
            insert(op, op.prefixes[p % 3], false, kPlaces[p]);
            if (p < kVirtualPlaces) {
                insert(op, op.virtualPrefix, true, kPlaces[p]);
            }
        }
    }
}

// Member levels: discount in tenths of the price, numbers held at once, total recharge.
struct SeedLevel {
    const char* name;
    const char* discount;
    int mostNumbers;
    int thresholdCents;
};

// Array order becomes the position column, counted from 1. The discount stays text because it can
// hold a fraction, such as "9.5"; thresholds are fen, so VIP1 starts at 10000, or 100 yuan.
constexpr SeedLevel kLevels[] = {
    {"普通会员", "10", 20, 0},   {"VIP1", "9.5", 30, 10000}, {"VIP2", "9", 50, 50000},
    {"VIP3", "8.5", 80, 200000}, {"卡商会员", "8", 100, 0},
};

// What the demo accounts registered besides name and password.
struct SeedProfile {
    const char* account;
    const char* qq;
    const char* email;
    const char* question;
    // Plain text here; like the passwords, it is stored only as a hash.
    const char* answer;
    const char* bank;
    const char* card;
    const char* payee;
    const char* referrer; // empty: none
};

// Where they are not empty, qq and email must differ between rows, email also without regard to
// case, or the unique indexes on profiles refuse the row. dealer02 and dealer03 have no profile.
constexpr SeedProfile kProfiles[] = {
    {"demo01", "20240001", "demo01@orvane.test", "你喜欢的颜色是什么", "蓝色", "招商银行", "6225880000000001",
     "张三", ""},
    {"normal01", "20240002", "normal01@orvane.test", "你小学老师名字是什么", "王老师", "", "", "",
     "dealer01"},
    {"dealer01", "20240003", "dealer01@orvane.test", "你喜欢的音乐叫什么", "茉莉花", "工商银行",
     "6222020000000003", "李四", ""},
    {"lowfund01", "20240004", "lowfund01@orvane.test", "你的偶像名字是什么", "周杰伦", "", "", "", ""},
    {"frozen01", "20240005", "frozen01@orvane.test", "你喜欢的颜色是什么", "红色", "", "", "", ""},
    {"review01", "20240006", "review01@orvane.test", "你喜欢的颜色是什么", "绿色", "", "", "", ""},
};

// dealer01 can withdraw at once; the others bind through the broker or the control endpoint.
constexpr const char* kDealerOpenId = "oSandboxDealer01WithdrawTo00";

// Needs the accounts in place: profiles and openids both refer to them, and a profile's referrer
// is an account too.
void seedAccountMoney(Connection& db)
{
    for (std::size_t i = 0; i < std::size(kLevels); ++i) {
        const SeedLevel& level = kLevels[i];
        db.execute("INSERT INTO levels (position, name, discount, most_numbers, threshold_cents) VALUES (?, "
                   "?, ?, ?, ?)",
                   {std::to_string(i + 1), level.name, level.discount, std::to_string(level.mostNumbers),
                    std::to_string(level.thresholdCents)});
    }
    // NULLIF stores an empty referrer as NULL, since '' would count as a reference to an account
    // of that name. registered_at is left at its default of 0.
    for (const SeedProfile& profile : kProfiles) {
        db.execute(
            "INSERT INTO profiles (account, qq, email, question, answer_hash, bank, card, payee, referrer)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULLIF(?, ''))",
            {profile.account, profile.qq, profile.email, profile.question, hashPassword(profile.answer),
             profile.bank, profile.card, profile.payee, profile.referrer});
    }
    db.execute("INSERT INTO openids (account, openid, bound_at, confirmed) VALUES ('dealer01', ?, 0, 1)",
               {kDealerOpenId});
}

} // namespace

// Accounts come first because favourites, profiles and dealers refer to them. Projects precede the
// favourites that name them, and numbers precede seedDockings, as dealer_numbers refers to
// numbers.
void seedDemoWorld(Connection& db)
{
    for (const SeedAccount& account : kAccounts) {
        db.execute(
            "INSERT INTO accounts (name, password_hash, api_account, user_type, status, balance_cents, level,"
            " take_card) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {account.name, hashPassword(account.password), std::string("api_") + account.name,
             account.userType, account.status, std::to_string(account.balanceCents), account.level,
             std::to_string(account.takeCard)});
    }
    seedProjects(db);
    for (const SeedFavourite& favourite : kFavourites) {
        db.execute("INSERT INTO favourites (account, project_id) VALUES (?, ?)",
                   {favourite.account, std::to_string(favourite.projectId)});
    }
    seedNumbers(db);
    seedDockings(db);
    seedAccountMoney(db);
}

} // namespace orvane::sandbox
