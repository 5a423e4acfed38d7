#pragma once
// The calendar time as the core reads it: a function the caller passes (the client's clock in the
// windows, a fixed time in tests), so that nothing dated reads the system time on its own.
#include <cstdint>
#include <functional>

namespace orvane {

// Seconds since 1970 (UTC).
using WallClock = std::function<std::int64_t()>;

} // namespace orvane
