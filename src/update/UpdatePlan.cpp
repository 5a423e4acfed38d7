#include "update/UpdatePlan.h"

#include "update/UpdateNames.h"
#include "update/UpdateSource.h"

#include <unistd.h>

namespace orvane {

UpdateStart planUpdate(const UpdateOffer& offer, const UpdateTrust& trust,
                       const std::filesystem::path& installDirectory)
{
    if (!isSafeVersionText(offer.version)) {
        return UpdateStart::VersionRefused;
    }
    if (!canWriteInto(installDirectory)) {
        return UpdateStart::InstalledBySystem;
    }
    if (!updateSourceTrusted(trust.publicKeyHex, downloadAddressOf(offer.address))) {
        return UpdateStart::SourceUntrusted;
    }
    return UpdateStart::Download;
}

bool canWriteInto(const std::filesystem::path& directory)
{
    return ::access(directory.c_str(), W_OK | X_OK) == 0;
}

} // namespace orvane
