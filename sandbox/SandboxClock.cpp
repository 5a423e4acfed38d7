#include "SandboxClock.h"

#include <chrono>

namespace orvane::sandbox {

std::int64_t SandboxClock::now() const
{
    const auto real = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(real).count() + offset_.load();
}

std::int64_t SandboxClock::advance(std::int64_t seconds)
{
    if (seconds <= 0) {
        return offset_.load();
    }
    return offset_.fetch_add(seconds) + seconds;
}

} // namespace orvane::sandbox
