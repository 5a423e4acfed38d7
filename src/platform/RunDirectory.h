#pragma once
// Where the client keeps its files. Paths are the file system's own bytes (UTF-8 on Linux).
#include <string>

namespace orvane {

// The folder that holds the settings file: the executable's folder when the user may write there,
// otherwise $XDG_DATA_HOME/orvane (default ~/.local/share/orvane), created when missing.
std::string runDirectory(const std::string& executableDir);

// The client's folder under a per-user base directory: $<xdgVariable>/orvane when that variable
// holds an absolute path, else ~/<homeFallback>/orvane. Not created here.
std::string userDirectory(const char* xdgVariable, const char* homeFallback);

} // namespace orvane
