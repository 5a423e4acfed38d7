#pragma once
// The calendar time for journals whose dates a test does not look at.
#include <cstdint>

namespace orvane::support {

// 2026-01-01 00:00 UTC.
inline std::int64_t fixedJournalSeconds()
{
    return 1767225600;
}

} // namespace orvane::support
