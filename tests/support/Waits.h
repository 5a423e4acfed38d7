#pragma once
// Bound of every wait in the tests for a worker, a window or a server: long enough for a loaded
// sanitizer build, short enough that a hang fails the test instead of the whole run.

namespace orvane::test {

inline constexpr int kWaitMs = 15000;

} // namespace orvane::test
