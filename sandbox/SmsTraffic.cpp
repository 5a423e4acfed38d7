/*
 * Plays the SMS side against the sandbox clock, keeping its progress in the holds table. settle
 * first delivers what has fallen due, composing each text from the project's template, then
 * expires waiting holds left without an SMS. deliver runs settle before it looks for a waiting
 * hold, so a hold past its time is not revived.
 */
#include "SmsTraffic.h"

#include "Bytes.h"
#include "Random.h"
#include "SandboxClock.h"

namespace orvane::sandbox {

Sms composeSms(const std::string& smsTemplate, int codeLength, const std::string& phone, std::int64_t now)
{
    Sms sms;
    // A length of zero or less falls back to six digits.
    sms.code = randomDigits(static_cast<std::size_t>(codeLength > 0 ? codeLength : 6));
    std::string text = replaceBytes(smsTemplate, "{code}", sms.code);
    text = replaceBytes(text, "{phone}", phone);
    text = replaceBytes(text, "{date}", chinaTimeText(now, "%Y-%m-%d"));
    sms.text = replaceBytes(text, "{time}", chinaTimeText(now, "%H:%M"));
    return sms;
}

void SmsTraffic::settle(Connection& db) const
{
    const std::int64_t now = clock_.now();
    const std::string nowText = std::to_string(now);
    const std::string hold = std::to_string(kHoldSeconds);
    const std::vector<Row> due =
        db.query("SELECT h.id, h.phone, h.sms_due_at, p.sms_template, p.code_length FROM holds h"
                 " JOIN projects p ON p.id = h.project_id"
                 " WHERE h.state = 'waiting' AND h.delivered_at IS NULL AND p.sms_template <> ''"
                 " AND h.sms_due_at <= ? AND h.sms_due_at < h.taken_at + ?",
                 {nowText, hold});
    for (const Row& row : due) {
        // The text is stamped with the due time, not now, so a late settle shows the same date and
        // time as a prompt one.
        const Sms sms =
            composeSms(row.text(3), static_cast<int>(row.integer(4)), row.text(1), row.integer(2));
        db.execute("UPDATE holds SET message = ?, code = ?, delivered_at = sms_due_at WHERE id = ?",
                   {sms.text, sms.code, row.text(0)});
    }
    // Must follow the deliveries: after a clock jump of 30 minutes, a hold whose SMS fell due at 5
    // seconds already has delivered_at and is kept.
    db.execute("UPDATE holds SET state = 'expired', ended_at = taken_at + ?"
               " WHERE state = 'waiting' AND delivered_at IS NULL AND taken_at <= CAST(? AS INTEGER) - ?",
               {hold, nowText, hold});
}

std::optional<std::int64_t> SmsTraffic::deliver(Connection& db, const std::string& phone,
                                                const std::string& text) const
{
    settle(db);
    const std::optional<Row> waiting =
        db.queryOne("SELECT id FROM holds WHERE phone = ? AND state = 'waiting'", {phone});
    if (!waiting) {
        return std::nullopt;
    }
    // Setting delivered_at also keeps settle from composing a template SMS over this text.
    db.execute("UPDATE holds SET message = ?, code = '', delivered_at = ? WHERE id = ?",
               {text, std::to_string(clock_.now()), waiting->text(0)});
    return waiting->integer(0);
}

} // namespace orvane::sandbox
