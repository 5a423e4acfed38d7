#pragma once
// One self-update: download the newer client the server names, check its signature, install it
// next to the running executable and hand over to it. The window drives it from a worker thread.
#include "platform/Restart.h"
#include "update/FileDownload.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace orvane {

// What the server's configuration says about the current client.
struct UpdateOffer {
    std::string version; // version text, exactly as received
    std::string address; // full address of the new executable (GBK)
};

// What the build (or platform.ini) says about where updates may come from.
struct UpdateTrust {
    std::string publicKeyHex; // Ed25519 key the download must be signed with
    std::string caFile;       // extra CA bundle for HTTPS; empty: the system's
};

enum class UpdateOutcome {
    HandedOver,        // installed; the hand-over script runs
    VersionRefused,    // the version text cannot name a file
    SignatureRejected, // signature missing or not matching: nothing installed
    CopyFailed,        // the new executable could not be written
    HandOverFailed,    // installed, but the script could not be written or started
};

class ClientUpdate {
public:
    ClientUpdate(UpdateOffer offer, UpdateTrust trust, ProcessControl process);

    bool versionAccepted() const;
    // False when the key is the sandbox's demo key and the address is not on this machine.
    bool sourceTrusted() const;
    const std::string& downloadAddress() const { return downloadAddress_; }
    // Five random characters + ".temp" in the executable's directory.
    const std::filesystem::path& temporaryFile() const { return temporaryFile_; }
    std::filesystem::path installDirectory() const { return process_.executable.parent_path(); }

    // Worker thread: downloads into the temporary file. False when the download failed (its
    // partial file is removed; it may be run again), or the version or the source was refused
    // (then nothing is requested).
    bool download(const std::function<void(std::int64_t)>& onTotalSize);
    // Worker thread, after a successful download: fetches the signature from the download
    // address + ".sig", checks it, installs the file as "Orvane用户端<version>.exe" beside the
    // executable, deletes the ".temp" files there and starts the hand-over script.
    UpdateOutcome install();

    DownloadProgress progress() const { return download_.progress(); }
    void cancel() { download_.cancel(); }
    // The client ends after every installation attempt, successful or not.
    void end() const { process_.endProcess(0); }

private:
    UpdateOffer offer_;
    UpdateTrust trust_;
    ProcessControl process_;
    std::string downloadAddress_;
    std::filesystem::path temporaryFile_;
    FileDownload download_;
};

} // namespace orvane
