#include "OpenIds.h"

#include "Random.h"

#include <algorithm>

namespace orvane::sandbox {

void requestBinding(Connection& db, const std::string& account, std::int64_t now)
{
    db.execute("INSERT INTO openids (account, requested_at, confirmed) VALUES (?, ?, 0)"
               " ON CONFLICT (account) DO UPDATE SET requested_at = excluded.requested_at, confirmed = 0",
               {account, std::to_string(now)});
}

void bindOpenId(Connection& db, const std::string& account, const std::string& openid, std::int64_t now)
{
    db.execute("INSERT INTO openids (account, openid, bound_at, confirmed) VALUES (?, ?, ?, 1)"
               " ON CONFLICT (account) DO UPDATE SET openid = excluded.openid, bound_at = excluded.bound_at,"
               " confirmed = 1",
               {account, openid, std::to_string(now)});
}

std::optional<std::string> boundOpenId(Connection& db, const std::string& account)
{
    const std::optional<Row> row =
        db.queryOne("SELECT openid FROM openids WHERE account = ? AND openid IS NOT NULL", {account});
    return row ? std::optional<std::string>(row->text(0)) : std::nullopt;
}

bool bindingConfirmed(Connection& db, const std::string& account)
{
    return db
        .queryOne("SELECT 1 FROM openids WHERE account = ? AND openid IS NOT NULL AND confirmed = 1",
                  {account})
        .has_value();
}

bool isOpenId(std::string_view text)
{
    return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
               c == '_';
    });
}

std::string newOpenId()
{
    return "o" + randomAlphanumeric(27);
}

} // namespace orvane::sandbox
