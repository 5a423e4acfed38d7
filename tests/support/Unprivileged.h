#pragma once
// Runs a check in a child process without root's right to write into any folder, so that tests of
// read-only folders mean the same as root (CI) and as a normal user.
#include <functional>
#include <string>

namespace orvane::test {

// Forks; the child, when running as root, gives up root for "nobody" (uid and gid 65534) after
// opening up folder (and the folders above it) for others, then runs check and ends with its
// result. Returns the check's result, false when the child could not run it.
bool runUnprivileged(const std::string& folder, const std::function<bool()>& check);

} // namespace orvane::test
