#include "member/MemberInfo.h"

#include "member/NetworkFailure.h"
#include "text/Money.h"
#include "text/Text.h"

namespace orvane {

namespace {

constexpr std::size_t kMemberFields = 7;

Params memberParams(const PlatformClient& client, const char* type)
{
    const Credentials& credentials = client.credentials();
    return {{"t", "vipinfo"},
            {"type", type},
            {"zh", credentials.account},
            {"mm", credentials.password},
            {"key", client.key()}};
}

} // namespace

std::string levelWithDiscount(std::string_view level, std::string_view discount)
{
    if (discount == "10") {
        return std::string(level) + utf8ToGbk("(无折扣)");
    }
    return std::string(level) + utf8ToGbk("(当前:") + std::string(discount) + utf8ToGbk("折)");
}

MemberInfoOutcome parseMemberInfo(std::string_view answer)
{
    if (trim(answer).empty()) {
        return memberRequestUnanswered();
    }
    std::vector<std::string> fields = splitText(answer, "|");
    if (fields.size() < kMemberFields && !fields.empty() && fields.front() == "0") {
        const std::size_t bar = answer.find('|');
        return Outcome::refused({std::string(answer.substr(bar + 1))});
    }
    // Text whose balance is no amount (an answer that did not decipher) fills no label.
    if (fields.size() < 2 || !parseSignedMoney(fields[1])) {
        return Outcome::malformed();
    }
    fields.resize(kMemberFields);
    return MemberInfo{fields[0], fields[1], levelWithDiscount(fields[2], fields[6]),
                      fields[3], fields[4], fields[5]};
}

MemberInfoOutcome requestMemberInfo(const PlatformClient& client)
{
    return parseMemberInfo(client.sealed(RequestKind::ReadOnly, memberParams(client, "my")));
}

std::vector<LevelRow> parseLevelTable(std::string_view answer)
{
    std::vector<LevelRow> rows;
    for (const std::string& piece : splitText(answer, "#")) {
        std::vector<std::string> fields = splitText(piece, "|");
        if (fields.size() < 3) {
            continue;
        }
        fields.resize(4);
        rows.emplace_back();
        rows.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return rows;
}

std::vector<LevelRow> requestLevelTable(const PlatformClient& client)
{
    return parseLevelTable(client.sealed(RequestKind::ReadOnly, memberParams(client, "list")));
}

} // namespace orvane
