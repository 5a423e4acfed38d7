#include "platform/ProcessHardening.h"

#include <sodium.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace orvane {

bool hardenProcess()
{
    ::umask(077);
    const rlimit noCore{0, 0};
    const bool coreOff = ::setrlimit(RLIMIT_CORE, &noCore) == 0;
    const bool hidden = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return coreOff && hidden;
}

void wipeSecret(std::string& secret)
{
    // The whole capacity: a shorter text written over a longer one leaves the rest behind it.
    secret.resize(secret.capacity());
    sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

std::shared_ptr<const std::string> sharedSecret(std::string secret)
{
    return std::shared_ptr<std::string>(new std::string(std::move(secret)), [](std::string* held) {
        wipeSecret(*held);
        delete held;
    });
}

} // namespace orvane
