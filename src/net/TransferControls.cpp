#include "net/TransferControls.h"

#include "net/CurlShared.h"
#include "net/Transport.h"

#include <atomic>
#include <mutex>

namespace orvane::transfer {
namespace {

struct Controls {
    std::atomic<bool> reuse{true};
    std::atomic<bool> cancelled{false};
    std::mutex settingsMutex;
    TransportSettings settings;
};

Controls& controls()
{
    static Controls* const instance = new Controls(); // never destroyed: workers may outlive main
    return *instance;
}

} // namespace

std::string caFile()
{
    Controls& set = controls();
    std::lock_guard guard(set.settingsMutex);
    return set.settings.caFile;
}

bool cancelled()
{
    return controls().cancelled.load();
}

bool reuseConnections()
{
    return controls().reuse.load();
}

void setConnectionReuse(bool enabled)
{
    controls().reuse = enabled;
    if (!enabled) {
        curl::dropIdleHandles();
    }
}

} // namespace orvane::transfer

namespace orvane {

void cancelAllTransfers()
{
    transfer::controls().cancelled.store(true);
}

void setTransportSettings(const TransportSettings& settings)
{
    transfer::Controls& set = transfer::controls();
    std::lock_guard guard(set.settingsMutex);
    set.settings = settings;
}

} // namespace orvane
