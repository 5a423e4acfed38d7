// Security area: registration, the security-question check, and the password and security-question
// changes. None of these requests carries a key; the changes are proven by the security question
// and answer alone, as the client sends no password with them.
#include "Auth.h"
#include "Database.h"
#include "Passwords.h"
#include "Profiles.h"
#include "Random.h"
#include "SandboxClock.h"
#include "Schema.h"
#include "Settings.h"
#include "areas/Areas.h"
#include "text/Text.h"

#include <algorithm>
#include <string>

namespace orvane::sandbox {

namespace {

constexpr std::size_t kShortestAccount = 6, kLongestAccount = 20;
constexpr std::size_t kShortestPassword = 6, kLongestPassword = 32;
constexpr std::size_t kShortestSecurityText = 2, kLongestSecurityText = 64;
constexpr std::size_t kLongestFreeText = 64; // e-mail and bank fields
constexpr std::size_t kApiAccountLength = 14;

// Registration answers: the client reads "-0", "-1", "-2", "-3" and then "1", in that order, and
// shows any other answer as it stands; these texts therefore hold no digits.
constexpr const char* kRegistrationClosed = "-0|注册已关闭";
constexpr const char* kAccountTaken = "-1|账号已存在";
constexpr const char* kEmailTaken = "-2|邮箱已存在";
constexpr const char* kQqTaken = "-3|QQ号码已存在";
constexpr const char* kRegistered = "1|开通成功";
// The change requests: "-1" for wrong or unusable data, "1" for success.
constexpr const char* kChangeRefused = "-1|密保问题或答案错误";
constexpr const char* kChangeInvalid = "-1|新资料格式错误";
constexpr const char* kChanged = "1|修改成功";

bool isDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 6 to 20 GBK bytes of ASCII letters, digits, "_" and double-byte characters: nothing that would
// break an answer's markers or a URL the name is put into.
bool isAccountName(std::string_view gbk)
{
    if (gbk.size() < kShortestAccount || gbk.size() > kLongestAccount) {
        return false;
    }
    for (std::size_t i = 0; i < gbk.size();) {
        const std::size_t length = gbkCharLength(gbk, i);
        const char c = gbk[i];
        const bool plain =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (length == 1 && !plain) {
            return false;
        }
        i += length;
    }
    return true;
}

// One "@" with something before it, and a domain with a dot that is neither first nor last.
bool isEmail(std::string_view text)
{
    const std::size_t at = text.find('@');
    if (text.empty() || text.size() > kLongestFreeText || at == 0 || at == std::string_view::npos ||
        text.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return c > ' ' && c < 0x7f && c != '|' && c != '<' && c != '>' && c != '#';
    });
    const std::string_view domain = text.substr(at + 1);
    const std::size_t dot = domain.find('.');
    return plain && dot != std::string_view::npos && dot > 0 && domain.back() != '.';
}

bool isSecurityText(std::string_view utf8)
{
    const std::size_t length = utf8ToGbk(utf8).size();
    return length >= kShortestSecurityText && length <= kLongestSecurityText;
}

bool isPassword(std::string_view password)
{
    return password.size() >= kShortestPassword && password.size() <= kLongestPassword;
}

bool registrationClosed(Connection& db)
{
    return readMeta(db, "registration_closed").value_or("0") == "1";
}

// "?t=reg": zh, mm, mm1, qq, yx, mbwt, mbda, lx, zfbzh, zfbxm, yzm, kaihu, yinhang.
std::string registerAccount(Sandbox& sandbox, const Call& call)
{
    const Pairs& p = call.params;
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        if (registrationClosed(db)) {
            return kRegistrationClosed;
        }
        if (p.raw("yzm") != sandbox.settings.platform.registrationCode) {
            return "验证码错误";
        }
        if (!isAccountName(p.raw("zh"))) {
            return "账号须为六到二十位字母、数字、下划线或汉字";
        }
        const std::string account = p.text("zh");
        if (findAccount(db, account)) {
            return kAccountTaken;
        }
        if (!isPassword(p.raw("mm"))) {
            return "密码须为六到三十二位";
        }
        if (p.raw("mm") != p.raw("mm1")) {
            return "两次的密码不一致";
        }
        const std::string qq = p.raw("qq");
        if (qq.size() < 5 || qq.size() > 11 || !isDigits(qq) || qq.front() == '0') {
            return "QQ号码格式错误";
        }
        const std::string email = p.raw("yx");
        if (!isEmail(email)) {
            return "邮箱格式错误";
        }
        if (!isSecurityText(p.text("mbwt"))) {
            return "密保问题格式错误";
        }
        if (!isSecurityText(p.text("mbda"))) {
            return "密保答案格式错误";
        }
        const std::string type = p.text("lx");
        if (type != "普通用户" && type != "开发用户") {
            return "账号类型错误";
        }
        for (const char* bankField : {"zfbzh", "zfbxm", "kaihu", "yinhang"}) {
            if (p.raw(bankField).size() > kLongestFreeText) {
                return "银行资料过长";
            }
        }
        if (db.queryOne("SELECT 1 FROM profiles WHERE lower(email) = lower(?)", {email})) {
            return kEmailTaken;
        }
        if (db.queryOne("SELECT 1 FROM profiles WHERE qq = ?", {qq})) {
            return kQqTaken;
        }
        std::string apiAccount;
        do {
            apiAccount = randomAlphanumeric(kApiAccountLength);
        } while (db.queryOne("SELECT 1 FROM accounts WHERE api_account = ?", {apiAccount}));
        db.execute("INSERT INTO accounts (name, password_hash, api_account, user_type, status, balance_cents,"
                   " level, take_card) VALUES (?, ?, ?, ?, 'active', 0, '普通会员', 0)",
                   {account, hashPassword(p.text("mm")), apiAccount, type});
        db.execute(
            "INSERT INTO profiles (account, qq, email, question, answer_hash, bank, card, payee, branch,"
            " registered_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {account, qq, email, p.text("mbwt"), hashPassword(p.text("mbda")), p.text("yinhang"),
             p.text("zfbzh"), p.text("zfbxm"), p.text("kaihu"), std::to_string(sandbox.clock.now())});
        return kRegistered;
    });
}

std::optional<Account> activeAccountNamed(Connection& db, const std::string& name)
{
    std::optional<Account> account = findAccount(db, name);
    return account && account->status == "active" ? account : std::nullopt;
}

// "?t=Securityvalidation": zh, mm, mbwt, mbda. The client counts an answer holding "yes" as passed.
std::string securityValidation(Sandbox& sandbox, const Call& call)
{
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account = accountByPasswordOnly(db, call.params);
        if (!account) {
            return "no|账号或密码错误";
        }
        // The check sends what the user entered encoded through UTF-8.
        const std::string question = call.params.raw("mbwt");
        const std::string answer = call.params.raw("mbda");
        const bool matches = isValidUtf8(question) && isValidUtf8(answer) &&
                             securityMatches(db, account->name, question, answer);
        return matches ? "yes|验证成功" : "no|密保问题或答案错误";
    });
}

// "?t=Modifysecurity": zh, mbwt, mbda (the current ones), xmbwt, xmbda (the new ones, GBK).
std::string modifySecurity(Sandbox& sandbox, const Call& call)
{
    const Pairs& p = call.params;
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account = activeAccountNamed(db, p.text("zh"));
        if (!account || !securityProofMatches(db, account->name, p)) {
            return kChangeRefused;
        }
        const std::string question = p.text("xmbwt"); // as typed, GBK
        const std::string answer = p.text("xmbda");
        if (!isSecurityText(question) || !isSecurityText(answer)) {
            return kChangeInvalid;
        }
        db.execute("UPDATE profiles SET question = ?, answer_hash = ? WHERE account = ?",
                   {question, hashPassword(answer), account->name});
        return kChanged;
    });
}

// "?t=Modifypassword": zh, mbwt, mbda, mm (the new password), mm1 (its confirmation). Tokens
// issued earlier stay valid; keyed requests need the new password from now on.
std::string modifyPassword(Sandbox& sandbox, const Call& call)
{
    const Pairs& p = call.params;
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account = activeAccountNamed(db, p.text("zh"));
        if (!account || !securityProofMatches(db, account->name, p)) {
            return kChangeRefused;
        }
        if (!isPassword(p.raw("mm")) || p.raw("mm") != p.raw("mm1")) {
            return kChangeInvalid;
        }
        db.execute("UPDATE accounts SET password_hash = ? WHERE name = ?",
                   {hashPassword(p.text("mm")), account->name});
        return kChanged;
    });
}

} // namespace

void registerSecurityArea(Routes& routes)
{
    routes.add(Family::Form, "t=reg", registerAccount);
    routes.add(Family::Form, "t=Securityvalidation", securityValidation);
    routes.add(Family::Form, "t=Modifysecurity", modifySecurity);
    routes.add(Family::Form, "t=Modifypassword", modifyPassword);
}

} // namespace orvane::sandbox
