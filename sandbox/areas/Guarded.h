#pragma once
// Handlers run their work in one transaction for the account that sent the request; a request
// whose sender is not proven gets its family's refusal and changes nothing.
#include "Auth.h"
#include "Database.h"
#include "Routes.h"
#include "Settings.h"
#include "SmsTraffic.h"

#include <optional>
#include <string>

namespace orvane::sandbox {

// Action requests: the account of the token, with the holds brought up to the sandbox clock.
template <typename Work> std::string withTokenAccount(Sandbox& sandbox, const Call& call, Work work)
{
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account = accountByToken(db, call.params);
        if (!account) {
            return std::string(kRefusedToken);
        }
        sandbox.sms.settle(db);
        return work(db, *account);
    });
}

// Keyed requests: the account of "zh", "mm" and "key", with the holds brought up to date.
template <typename Work> std::string withKeyedAccount(Sandbox& sandbox, const Call& call, Work work)
{
    return sandbox.db.transaction([&](Connection& db) -> std::string {
        const std::optional<Account> account =
            accountByKey(db, call.params, sandbox.settings.platform.requestSalt);
        if (!account) {
            return std::string(kRefusedKey);
        }
        sandbox.sms.settle(db);
        return work(db, *account);
    });
}

} // namespace orvane::sandbox
