#pragma once
// Options of ours that the settings file Ke.data has no column for live in a small text file
// beside it ("Orvane.prefs"): one "key=value" per line. A missing, unreadable or damaged file
// reads as the defaults, line by line, so one bad line costs only its own option; a save writes
// a temporary file and renames it over the old one, so a killed writer leaves the old file or
// the new one, never half of each. GUI thread only, like the settings file.
#include <string>

namespace orvane {

struct OwnOptions {
    bool smartExtraction = false; // "智能提取" chosen instead of the mode code_setup holds (a
                                  // new user without the file starts in it: ClientSettings)
    bool notifyCodes = true;      // a desktop notification when a code arrives behind other windows
    bool scriptControl = false;   // local scripts may drive the client over the session bus
    bool clearCopiedCode = false; // a copied code leaves the clipboard after 60 s if still there

    bool operator==(const OwnOptions&) const = default;
};

class OwnPreferences {
public:
    static constexpr const char* kFileName = "Orvane.prefs";

    // folder: the run directory that holds Ke.data.
    explicit OwnPreferences(std::string folder);

    std::string path() const;
    // Whether the file is there at all: a user without it has chosen none of its options.
    bool exists() const;

    // The options in the file; the defaults for every option it does not hold readably.
    OwnOptions load() const;
    // False when the file could not be written (the old one then stays as it was).
    bool save(const OwnOptions& options) const;

private:
    std::string folder_;
};

// The file's text for options, and options from a text (exposed for tests).
std::string ownOptionsText(const OwnOptions& options);
OwnOptions parseOwnOptions(const std::string& text);

} // namespace orvane
