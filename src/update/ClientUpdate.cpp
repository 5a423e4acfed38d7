#include "update/ClientUpdate.h"

#include "net/Transport.h"
#include "update/UpdateNames.h"
#include "update/UpdateSignature.h"
#include "update/UpdateSource.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

// About two seconds for this process to end before the old executable is removed.
constexpr int kHandOverPauseSeconds = 2;

std::string fetchSignature(const std::string& address, std::stop_token stop)
{
    HttpRequest request;
    request.url = address;
    request.kind = RequestKind::ReadOnly;
    request.stop = std::move(stop); // closing the window ends it at once
    const HttpResponse response = requestObjectTransport(request);
    return response.status == 200 ? response.body : std::string();
}

// "*.temp" in directory itself, not in subdirectories; directories are left alone.
void removeTemporaryFiles(const fs::path& directory)
{
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (it->path().filename().string().ends_with(kTemporarySuffix) && !it->is_directory(entryError)) {
            fs::remove(it->path(), entryError);
        }
    }
}

// The download already lies in the target's directory: making it executable and renaming it
// over the target replaces a file of that name in one step, even one that is running.
bool installExecutable(const fs::path& download, const fs::path& target)
{
    std::error_code error;
    fs::permissions(download,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    error);
    if (!error) {
        fs::rename(download, target, error);
    }
    return !error;
}

} // namespace

ClientUpdate::ClientUpdate(UpdateOffer offer, UpdateTrust trust, ProcessControl process)
    : offer_(std::move(offer)), trust_(std::move(trust)), process_(std::move(process)),
      downloadAddress_(downloadAddressOf(offer_.address)),
      temporaryFile_(installDirectory() / (randomAlphanumeric(5) + std::string(kTemporarySuffix))),
      download_(trust_.caFile)
{
}

bool ClientUpdate::versionAccepted() const
{
    return isSafeVersionText(offer_.version);
}

bool ClientUpdate::sourceTrusted() const
{
    return updateSourceTrusted(trust_.publicKeyHex, downloadAddress_);
}

bool ClientUpdate::download(const std::function<void(std::int64_t)>& onTotalSize)
{
    if (!versionAccepted() || !sourceTrusted()) {
        return false;
    }
    if (download_.run(downloadAddress_, temporaryFile_, onTotalSize)) {
        return true;
    }
    std::error_code error;
    fs::remove(temporaryFile_, error); // a partial file is of no use to a later attempt
    return false;
}

UpdateOutcome ClientUpdate::install()
{
    if (!versionAccepted()) {
        return UpdateOutcome::VersionRefused;
    }
    const std::string signature =
        fetchSignature(downloadAddress_ + std::string(kSignatureSuffix), download_.stopToken());
    if (!verifyFileSignature(temporaryFile_, signature, trust_.publicKeyHex)) {
        std::error_code error;
        fs::remove(temporaryFile_, error);
        return UpdateOutcome::SignatureRejected;
    }

    const fs::path directory = installDirectory();
    const std::string newName = installedFileName(offer_.version);
    if (!installExecutable(temporaryFile_, directory / newName)) {
        return UpdateOutcome::CopyFailed;
    }
    removeTemporaryFiles(directory);

    const std::string oldName = process_.executable.filename().string();
    const HandOver handOver{kHandOverPauseSeconds, randomAlphanumeric(8) + ".sh",
                            oldName == newName ? std::string() : oldName, newName};
    return startHandOver(handOver, directory, process_) ? UpdateOutcome::HandedOver
                                                        : UpdateOutcome::HandOverFailed;
}

} // namespace orvane
