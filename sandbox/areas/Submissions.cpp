// Project submissions: "?u=addshop" in its two variants, receive (sample SMS) and send (send
// content and target numbers). Submissions wait for review; the control endpoint approves them
// into the catalogue.
#include "Auth.h"
#include "Catalogue.h"
#include "Database.h"
#include "SandboxClock.h"
#include "areas/Areas.h"

#include <regex>
#include <string>

namespace orvane::sandbox {

namespace {

// A list of targets: numbers of 11 digits separated by "|"; an empty list has none.
bool isTargetList(const std::string& text)
{
    static const std::regex list("([0-9]{11})(\\|[0-9]{11})*");
    return text.empty() || std::regex_match(text, list);
}

bool hasCode(const std::string& sample)
{
    static const std::regex code("[0-9]{4,}");
    return std::regex_search(sample, code);
}

// Status words, tested by the client in this order: -1 incomplete or wrong, -2 the project exists
// (in the catalogue or waiting for review), -3 no sample SMS, "1|yes" accepted. Anything else
// is shown as it stands.
std::string submit(Sandbox& sandbox, const Call& call)
{
    const Pairs& params = call.params;
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account = findAccount(db, params.text("zh"));
        if (!account || account->status != "active") {
            return "0|账号不存在";
        }
        const std::string kind = params.text("lx");
        const std::string name = params.text("mc");
        const std::string site = params.text("wz");
        const bool receive = kind == kReceiveKind;
        if ((!receive && kind != kSendKind) || name.empty() || site.empty()) {
            return "-1";
        }
        if (db.queryOne("SELECT 1 FROM projects WHERE name = ?1"
                        " UNION SELECT 1 FROM submissions WHERE name = ?1 AND state = 'pending'",
                        {name})) {
            return "-2";
        }
        const std::string now = std::to_string(sandbox.clock.now());
        if (receive) {
            const std::string sample = params.text("dxnr");
            const std::string features = params.lenientText("pd");
            if (sample.empty()) {
                return "-3";
            }
            if (!hasCode(sample) || features.empty() || features == "#") {
                return "-1";
            }
            db.execute(
                "INSERT INTO submissions (account, kind, name, site, sample, features, state, submitted_at)"
                " VALUES (?, ?, ?, ?, ?, ?, 'pending', ?)",
                {account->name, kind, name, site, sample, features, now});
            return "1|yes";
        }
        const std::string content = params.text("fsnr");
        const std::string mobile = params.text("ydfs");
        const std::string unicom = params.text("ltfs");
        const std::string telecom = params.text("dxfs");
        const bool anyTarget = !mobile.empty() || !unicom.empty() || !telecom.empty();
        if (content.empty() || !anyTarget || !isTargetList(mobile) || !isTargetList(unicom) ||
            !isTargetList(telecom)) {
            return "-1";
        }
        db.execute("INSERT INTO submissions (account, kind, name, site, send_content, mobile_targets,"
                   " unicom_targets, telecom_targets, state, submitted_at)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'pending', ?)",
                   {account->name, kind, name, site, content, mobile, unicom, telecom, now});
        return "1|yes";
    });
}

} // namespace

void registerSubmissionsArea(Routes& routes)
{
    routes.add(Family::Form, "u=addshop", submit);
}

} // namespace orvane::sandbox
