#pragma once
// The exclusive dockings of the account on the platform: the list, joining, pausing and resuming,
// the remark, leaving, the docking of a phone number, the take-card flag and the release of every
// number taken through a docking. Wrappers send one request each with the client's account and
// return what the command needs; texts are GBK.
#include "protocol/Outcome.h"
#include "protocol/PlatformClient.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// One line of the docking list 超级列表框3, as the platform lists it.
struct DockingRow {
    std::string code;
    std::string project;
    std::string projectPrice;
    std::string dealerPrice;
    std::string supply;
    std::string state; // "已对接" (running) or "已暂停"
    std::string kind;  // the docking's own state ("专属对接" / "公开对接")
    std::string remark;

    bool operator==(const DockingRow&) const = default;
};

// Form "?u=vip": rows separated by "</br></br>", fields by "</td></td>"; rows of fewer than 8
// fields are skipped.
std::vector<DockingRow> parseDockingList(std::string_view answer);
// The list (an account without dockings gets an empty answer, which is an empty list); without an
// answer the network failure text, without an icon.
OutcomeWith<std::vector<DockingRow>> listDockings(const PlatformClient& client);

// The part of a code before its first "-"; empty when the code has no "-".
std::string dockingCodePrefix(std::string_view code);

// The changes below succeed silently; a failure's box has no icon.

// The join answer: "-1", "-2", "-3" refuse with their texts, then a "1" succeeds.
Outcome judgeJoinAnswer(std::string_view answer);
// Form "?u=addvip". An empty code fails at once with "请输入对接码！" and sends nothing.
Outcome joinDocking(const PlatformClient& client, std::string_view code);
// Form "?u=xg_myvip" with the code's prefix: pauses every docking of the account whose code starts
// with it. An empty prefix sends nothing and fails.
bool pauseDockingsOfPrefix(const PlatformClient& client, std::string_view prefix);
// When pauseOthers is set, first pauses the account's earlier dockings of the code's project
// (nothing is sent for a code without "-"), then joins. A refused join leaves them paused, as
// the user was told before choosing.
Outcome joinDockingExclusively(const PlatformClient& client, std::string_view code, bool pauseOthers);

// The state a docking is set to; the platform is sent "1" for Running, "0" for Paused.
enum class DockingState { Running, Paused };

// A row that shows "已对接" is paused, any other resumed.
DockingState nextDockingState(std::string_view currentStateText);
// The state column after a successful change: "已对接" or "已暂停".
std::string dockingStateText(DockingState state);

// The answer rule of "?u=xg_vip", "?u=delvip" and "?u=bz_vip": a "1" succeeds unless the answer is
// a negative code; the failure text, for no answer too, is "服务器响应超时！可能你收藏项目超过服务器储存！".
Outcome judgeChangeAnswer(std::string_view answer);
Outcome setDockingState(const PlatformClient& client, std::string_view code, DockingState newState);
Outcome deleteDocking(const PlatformClient& client, std::string_view code);
Outcome setDockingRemark(const PlatformClient& client, std::string_view code, std::string_view remark);

// "?u=getvipid": the code of the docking through which the account took the number; nullopt
// when the answer is no code (no "-", a negative code, a refusal text).
std::optional<std::string> parseDockingCode(std::string_view answer);
// The code with "查询到你的对接码为：" and it; "未查询到" for no code and for no answer.
OutcomeWith<std::string> findDockingOfNumber(const PlatformClient& client, std::string_view phone);

// "?u=newqx": the account flag "对接为空平台取号". Set when the answer contains "1" outside a
// negative code; else "对接为空平台取号设置失败，请稍后重试", or the network failure for no answer.
Outcome sendTakeCardFlag(const PlatformClient& client, bool takeCard);

// Action "cancelAllRecvvip": the answer to show as it is, or the network failure text when none
// came; neither with an icon.
Outcome releaseDockingNumbers(const PlatformClient& client, std::string_view code);

// "网络连接失败，请检查网络后重试".
std::string networkFailureText();

} // namespace orvane
