#pragma once
// The member centre's two requests: the account's standing (type, balance, level with its
// discount, numbers at once, contact data) and the table of member levels. Texts are GBK.
#include "protocol/Outcome.h"
#include "protocol/PlatformClient.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct MemberInfo {
    std::string userType;
    std::string balance;
    std::string levelText; // the level with its discount suffix
    std::string numbersAtOnce;
    std::string qq;
    std::string email;
};

// The level with "(无折扣)" when the discount is exactly "10" (the full price), else with
// "(当前:" discount "折)".
std::string levelWithDiscount(std::string_view level, std::string_view discount);

// What the page does with a member answer: the labels' texts, or a message and labels unchanged.
using MemberInfoOutcome = OutcomeWith<MemberInfo>;
// Fields 1 to 7 split at "|", missing ones empty. A refusal ("0|..." with fewer than seven
// fields), an answer whose balance is no amount (malformed) and a transport failure change no
// label and are reported instead.
MemberInfoOutcome parseMemberInfo(std::string_view answer);
MemberInfoOutcome requestMemberInfo(const PlatformClient& client);

// One row of the level table; an empty row stands above each level as its separator.
struct LevelRow {
    std::string level;
    std::string discount;
    std::string numbersAtOnce;
    std::string totalRecharge; // empty when the level has no fourth field
};
// Levels split at "#", fields at "|"; a level with fewer than three fields is skipped.
std::vector<LevelRow> parseLevelTable(std::string_view answer);
std::vector<LevelRow> requestLevelTable(const PlatformClient& client);

} // namespace orvane
