#include "dockings/DockingRequests.h"

#include "net/Transport.h"
#include "protocol/StatusWords.h"
#include "text/Text.h"

namespace orvane {

namespace {

constexpr std::size_t kDockingFields = 8;
constexpr int kHttpOk = 200;

// Any answer that is no success, an empty one (no answer) too.
Outcome dockingChangeFailure(std::string_view answer)
{
    const UserMessage text{utf8ToGbk("服务器响应超时！可能你收藏项目超过服务器储存！")};
    return trim(answer).empty() ? Outcome::unanswered(text) : Outcome::refused(text);
}

Outcome emptyDockingCodeRefusal()
{
    return Outcome::refused({utf8ToGbk("请输入对接码！")});
}

Outcome dockingRefusal(const char* textUtf8)
{
    return Outcome::refused({utf8ToGbk(textUtf8)});
}

// zh, mm, the pairs, key, then the pairs that follow the key.
Params keyedParams(const PlatformClient& client, Params pairs, Params afterKey = {})
{
    const Credentials& user = client.credentials();
    Params params{{"zh", user.account}, {"mm", user.password}};
    params.insert(params.end(), pairs.begin(), pairs.end());
    params.push_back({"key", client.key()});
    params.insert(params.end(), afterKey.begin(), afterKey.end());
    return params;
}

// Every printable ASCII character except "|" and blanks: a code is never a refusal text.
bool looksLikeCode(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F || c == '|') {
            return false;
        }
    }
    return true;
}

} // namespace

std::string networkFailureText()
{
    return utf8ToGbk("网络连接失败，请检查网络后重试");
}

std::vector<DockingRow> parseDockingList(std::string_view answer)
{
    std::vector<DockingRow> rows;
    for (const std::string& line : splitText(answer, "</br></br>")) {
        std::vector<std::string> f = splitText(line, "</td></td>");
        if (f.size() < kDockingFields) {
            continue;
        }
        rows.push_back({std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]), std::move(f[4]),
                        std::move(f[5]), std::move(f[6]), std::move(f[7])});
    }
    return rows;
}

OutcomeWith<std::vector<DockingRow>> listDockings(const PlatformClient& client)
{
    // With its status: a server that is down must not empty the list.
    const HttpResponse response =
        client.formResponse(RequestKind::ReadOnly, "?u=vip", keyedParams(client, {}));
    if (response.status != kHttpOk) {
        return Outcome::unanswered({networkFailureText()});
    }
    return parseDockingList(formAnswer(response.body));
}

std::string dockingCodePrefix(std::string_view code)
{
    const std::size_t dash = code.find('-');
    return dash == std::string_view::npos ? std::string() : std::string(code.substr(0, dash));
}

Outcome judgeJoinAnswer(std::string_view answer)
{
    if (contains(answer, "-1")) {
        return dockingRefusal("登录超时，请重新登录！");
    }
    if (contains(answer, "-2")) {
        return dockingRefusal("对接码不存在，或者作者已经删除了！");
    }
    if (contains(answer, "-3")) {
        return dockingRefusal("你已经添加了该专属对接，无需再次添加！");
    }
    if (contains(answer, "1")) {
        return Outcome::success();
    }
    return dockingChangeFailure(answer);
}

Outcome joinDocking(const PlatformClient& client, std::string_view code)
{
    if (code.empty()) {
        return emptyDockingCodeRefusal();
    }
    const Credentials& user = client.credentials();
    return judgeJoinAnswer(
        client.form(RequestKind::Changing, "?u=addvip",
                    {{"zh", user.account}, {"mm", user.password}, {"djm", std::string(code)}}));
}

bool pauseDockingsOfPrefix(const PlatformClient& client, std::string_view prefix)
{
    if (prefix.empty()) {
        return false;
    }
    return contains(client.form(RequestKind::Changing, "?u=xg_myvip",
                                keyedParams(client, {{"djm", std::string(prefix)}})),
                    "1");
}

Outcome joinDockingExclusively(const PlatformClient& client, std::string_view code, bool pauseOthers)
{
    if (code.empty()) {
        return emptyDockingCodeRefusal();
    }
    if (pauseOthers) {
        pauseDockingsOfPrefix(client, dockingCodePrefix(code)); // its answer is not used
    }
    return joinDocking(client, code);
}

DockingState nextDockingState(std::string_view currentStateText)
{
    return currentStateText == utf8ToGbk("已对接") ? DockingState::Paused : DockingState::Running;
}

std::string dockingStateText(DockingState state)
{
    return utf8ToGbk(state == DockingState::Running ? "已对接" : "已暂停");
}

Outcome judgeChangeAnswer(std::string_view answer)
{
    if (contains(answer, "1") && !isNegativeCode(answer)) {
        return Outcome::success();
    }
    return dockingChangeFailure(answer);
}

Outcome setDockingState(const PlatformClient& client, std::string_view code, DockingState newState)
{
    if (code.empty()) {
        return emptyDockingCodeRefusal();
    }
    return judgeChangeAnswer(
        client.form(RequestKind::Changing, "?u=xg_vip",
                    keyedParams(client, {{"djm", std::string(code)}},
                                {{"zt", newState == DockingState::Running ? "1" : "0"}})));
}

Outcome deleteDocking(const PlatformClient& client, std::string_view code)
{
    if (code.empty()) {
        return emptyDockingCodeRefusal();
    }
    return judgeChangeAnswer(
        client.form(RequestKind::Changing, "?u=delvip", keyedParams(client, {{"djm", std::string(code)}})));
}

Outcome setDockingRemark(const PlatformClient& client, std::string_view code, std::string_view remark)
{
    if (code.empty()) {
        return emptyDockingCodeRefusal();
    }
    return judgeChangeAnswer(
        client.form(RequestKind::Changing, "?u=bz_vip",
                    keyedParams(client, {{"djm", std::string(code)}}, {{"bz", std::string(remark)}})));
}

std::optional<std::string> parseDockingCode(std::string_view answer)
{
    std::string code = trim(answer);
    // A negative code ("-1") or a refusal text is no docking code either.
    if (!contains(code, "-") || code.starts_with('-') || !looksLikeCode(code)) {
        return std::nullopt;
    }
    return code;
}

OutcomeWith<std::string> findDockingOfNumber(const PlatformClient& client, std::string_view phone)
{
    const std::string answer =
        client.form(RequestKind::ReadOnly, "?u=getvipid", keyedParams(client, {{"sjh", std::string(phone)}}));
    std::optional<std::string> code = parseDockingCode(answer);
    if (!code) {
        const UserMessage none{utf8ToGbk("未查询到")};
        return trim(answer).empty() ? Outcome::unanswered(none) : Outcome::refused(none);
    }
    UserMessage found{utf8ToGbk("查询到你的对接码为：") + *code};
    return {std::move(*code), std::move(found)};
}

Outcome sendTakeCardFlag(const PlatformClient& client, bool takeCard)
{
    const Credentials& user = client.credentials();
    const std::string answer =
        client.form(RequestKind::Changing, "?u=newqx",
                    {{"zh", user.account}, {"mm", user.password}, {"qx", takeCard ? "1" : "0"}});
    if (contains(answer, "1") && !isNegativeCode(answer)) {
        return Outcome::success();
    }
    if (trim(answer).empty()) {
        return Outcome::unanswered({networkFailureText()});
    }
    return dockingRefusal("对接为空平台取号设置失败，请稍后重试");
}

Outcome releaseDockingNumbers(const PlatformClient& client, std::string_view code)
{
    std::string answer =
        client.action(RequestKind::Changing, "cancelAllRecvvip", {tokenSlot(), {"uid", std::string(code)}});
    if (trim(answer).empty()) {
        return Outcome::unanswered({networkFailureText()});
    }
    // The platform's own words, whether it released anything or not.
    return Outcome::success(UserMessage{std::move(answer)});
}

} // namespace orvane
