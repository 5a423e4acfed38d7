#pragma once
// Keeps the secrets the client holds (the password, the token, codes) inside its own process: no
// core dump of it is written, other processes of the user may not trace it or read its memory,
// and the files it creates are its user's alone. Password buffers the client owns are wiped once
// no longer needed.
#include <memory>
#include <string>

namespace orvane {

// First thing in main, before any thread or secret exists: core dumps off (RLIMIT_CORE 0), the
// process not dumpable (no ptrace attach or /proc/<pid>/mem by the user's other processes, no
// core file), new files 0600 and folders 0700 (umask 077). False when one of them failed.
bool hardenProcess();

// Overwrites every byte the string holds (its whole capacity), then empties it.
void wipeSecret(std::string& secret);

// A copy of secret to hand to workers and callbacks; wiped when the last holder lets go.
std::shared_ptr<const std::string> sharedSecret(std::string secret);

} // namespace orvane
