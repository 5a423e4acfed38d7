#pragma once
// The SMS side of the platform. Every taken number receives one SMS, built from its project's
// template with a fresh code, once the sandbox clock has passed the number's due time. Delivery
// is worked out when the holds are next looked at (settle), so it follows the sandbox clock
// exactly and needs no thread of its own.
#include "Database.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orvane::sandbox {

class SandboxClock;

// A waiting number without any SMS goes back to the pool this long after it was taken.
inline constexpr std::int64_t kHoldSeconds = 20 * 60;

struct Sms {
    std::string text; // UTF-8
    std::string code;
};

// Fills a template: "{code}" a fresh code of codeLength digits, "{phone}" the receiving number,
// "{date}" and "{time}" the sandbox date ("2024-03-15") and time ("14:05", China time).
Sms composeSms(const std::string& smsTemplate, int codeLength, const std::string& phone, std::int64_t now);

class SmsTraffic {
public:
    SmsTraffic(const SandboxClock& clock, int delaySeconds) : clock_(clock), delaySeconds_(delaySeconds) {}

    std::int64_t dueAt(std::int64_t takenAt) const { return takenAt + delaySeconds_; }
    // Delivers every SMS that is due and expires waiting numbers that never got one.
    void settle(Connection& db) const;
    // Delivers text to the number's waiting hold now, in place of any SMS it had not yet handed
    // out. Returns the hold's id; nullopt when no one is waiting on the number.
    std::optional<std::int64_t> deliver(Connection& db, const std::string& phone,
                                        const std::string& text) const;

private:
    const SandboxClock& clock_;
    int delaySeconds_;
};

} // namespace orvane::sandbox
