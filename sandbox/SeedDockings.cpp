// The demo dockings: three dealers with numbers of their own, a few exclusive dockings whose
// codes sandbox/README.md lists for demo01 to join, and thirty public dockings, exactly three
// pages of the public list.
#include "SandboxClock.h"
#include "Seed.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace orvane::sandbox {

namespace {

struct SeedDealer {
    const char* account;
    const char* province;
    const char* city;
};

constexpr SeedDealer kDealers[] = {
    {"dealer01", "广东", "深圳"},
    {"dealer02", "浙江", "杭州"},
    {"dealer03", "四川", "成都"},
};

struct SeedDealerOperator {
    const char* name;
    const char* prefix;
};

constexpr SeedDealerOperator kDealerOperators[] = {{"移动", "147"}, {"联通", "166"}, {"电信", "173"}};
constexpr int kNumbersPerOperator = 2;

// The part of code before "-" repeats projectId; pauseProjectDockings matches on that prefix, so
// the two must agree.
struct SeedDocking {
    const char* code;
    std::size_t dealer; // index into kDealers
    int projectId;
    int priceCents;
};

constexpr SeedDocking kExclusiveDockings[] = {
    {"1001-EXA001", 0, 1001, 40},
    {"1001-EXB004", 1, 1001, 45},
    {"1003-EXB002", 1, 1003, 30},
    {"1005-EXC003", 2, 1005, 60},
};

constexpr int kPublicDockings = 30;
constexpr int kFirstReceiveProject = 1001;
constexpr int kReceiveProjectCount = 14;

// "14780100001": the operator's prefix, 8, the dealer's digit and a serial.
std::string dealerNumber(const char* prefix, std::size_t dealer, int serial)
{
    // The number has 11 digits as long as the prefix has three, the dealer digit is one and the
    // serial stays within six: prefix 147, dealer 0 and serial 1 give 14781000001.
    char tail[16];
    std::snprintf(tail, sizeof tail, "%06d", serial);
    return std::string(prefix) + "8" + std::to_string(dealer + 1) + tail;
}

void insertDocking(Connection& db, const std::string& code, std::size_t dealer, int projectId,
                   const char* kind, int priceCents, std::int64_t createdAt)
{
    // The index is stored as the dealer's account name, so dealer must be below the size of
    // kDealers.
    db.execute("INSERT INTO dockings (code, dealer, project_id, kind, price_cents, created_at)"
               " VALUES (?, ?, ?, ?, ?, ?)",
               {code, kDealers[dealer].account, std::to_string(projectId), kind, std::to_string(priceCents),
                std::to_string(createdAt)});
}

} // namespace

// Dockings refer to projects by id and listDockings joins on projects, so ids 1001 to 1014 have to
// exist for a joined docking to show there.
void seedDockings(Connection& db)
{
    const std::int64_t now = SandboxClock().now();
    // Counts on across dealers and operators, 1 to 18 for three dealers, three operators and two
    // numbers each, so dealer02 starts at serial 7 with 14782000007.
    int serial = 0;
    for (std::size_t d = 0; d < std::size(kDealers); ++d) {
        const SeedDealer& dealer = kDealers[d];
        db.execute("INSERT INTO dealers (account, supplying) VALUES (?, 1)", {dealer.account});
        for (const SeedDealerOperator& op : kDealerOperators) {
            for (int i = 0; i < kNumbersPerOperator; ++i) {
                const std::string phone = dealerNumber(op.prefix, d, ++serial);
                db.execute(
                    "INSERT INTO numbers (phone, operator, virtual, province, city) VALUES (?, ?, 0, ?, ?)",
                    {phone, op.name, dealer.province, dealer.city});
                db.execute("INSERT INTO dealer_numbers (phone, dealer) VALUES (?, ?)",
                           {phone, dealer.account});
            }
        }
    }
    for (const SeedDocking& docking : kExclusiveDockings) {
        insertDocking(db, docking.code, docking.dealer, docking.projectId, "exclusive", docking.priceCents,
                      now - 86400);
    }
    // Newest first in the list: PUB01 on top of page 1, PUB30 at the bottom of page 3.
    for (int i = 0; i < kPublicDockings; ++i) {
        // Projects wrap after 14: i = 0, 14 and 28 all get 1001, and the PUB counter keeps their
        // codes apart as 1001-PUB01, 1001-PUB15 and 1001-PUB29.
        const int projectId = kFirstReceiveProject + i % kReceiveProjectCount;
        char code[32];
        std::snprintf(code, sizeof code, "%d-PUB%02d", projectId, i + 1);
        // Dealers rotate by three and prices run from 30 to 50 cents in steps of 5; the last
        // docking, i = 29, goes to dealer03 at 50 cents and is 30 hours old.
        insertDocking(db, code, static_cast<std::size_t>(i) % std::size(kDealers), projectId, "public",
                      30 + 5 * (i % 5), now - 3600LL * (i + 1));
    }
}

} // namespace orvane::sandbox
