#pragma once
// The client's own files by name: read only when a regular file stands there (a FIFO or a device
// under a known name would block the client or feed it without end), written whole through a
// temporary file beside the target, and kept to the user alone (files 0600, folders 0700), since
// they hold phone numbers, codes and the remembered login.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr mode_t kOwnFileMode = 0600;
inline constexpr mode_t kOwnFolderMode = 0700;

enum class FileKind { Missing, Regular, Other };

// What stands at path, symbolic links followed; a link to nothing counts as Other. Does not open
// the file.
FileKind fileKind(const std::filesystem::path& path);

struct FileRead {
    enum class Outcome { Read, Missing, NotRegular, TooLarge, Failed };
    Outcome outcome = Outcome::Failed;
    std::string bytes; // when Read
};

// The whole file, opened without blocking and read only when it is a regular file of at most
// maxBytes.
FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// Writes bytes to a uniquely named temporary file in target's folder (mode 0600), flushes it to
// the disk and renames it over target, so that target is the old file or the new one, never a
// part. False when any step failed; target is then unchanged and no temporary file is left.
bool writeFileWhole(const std::filesystem::path& target, std::string_view bytes);

// Creates folder and the missing folders above it, each new one with mode 0700. True when a folder
// stands there afterwards.
bool createOwnFolders(const std::filesystem::path& folder);

// Makes sure a regular file of ours, readable by the user alone, stands at path: creates it empty
// (0600) when missing, and takes group and others' rights from a file of ours found more open.
// False when something else stands there or the file cannot be made.
bool ensurePrivateFile(const std::filesystem::path& path);

// Takes group and others' rights from the file at path when it is a regular file of ours; nothing
// when it is missing. False only when it stands there and could not be narrowed.
bool restrictToOwner(const std::filesystem::path& path);

} // namespace orvane
