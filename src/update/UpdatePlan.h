#pragma once
// What the start-up does with an offered update before any byte is downloaded.
#include "update/ClientUpdate.h"

#include <filesystem>

namespace orvane {

enum class UpdateStart {
    Download,          // the update window downloads and installs it
    VersionRefused,    // the version text cannot name a file: the login goes on without it
    InstalledBySystem, // the executable's folder is not ours to write: the package manager updates
    SourceUntrusted,   // the demo key cannot vouch for an address off this machine: the client ends
};

// In that order: a version text that names no file, a folder this process may not write into,
// an untrusted source; else the download.
UpdateStart planUpdate(const UpdateOffer& offer, const UpdateTrust& trust,
                       const std::filesystem::path& installDirectory);

// Whether this process may create and replace files in the folder.
bool canWriteInto(const std::filesystem::path& directory);

} // namespace orvane
