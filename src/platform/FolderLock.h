#pragma once
// One client per run directory: the first to start holds an exclusive lock on "Orvane.lock" in
// it for as long as it runs (flock, released by the system when the process ends, killed or not).
// Two clients on one folder would both write Ke.data, the prefs and the journal, and both bring
// back the same waiting numbers.
#include <chrono>
#include <string>

namespace orvane {

class FolderLock {
public:
    static constexpr const char* kFileName = "Orvane.lock";

    enum class Outcome {
        Taken,         // this process is the folder's client
        HeldElsewhere, // another process holds it
        Unavailable,   // no lock file can be made (a read-only folder): nothing to hold
    };

    // Tries for at most patience: a client restarting itself starts its successor while it
    // still ends.
    FolderLock(const std::string& folder, std::chrono::milliseconds patience);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Outcome outcome() const { return outcome_; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::Unavailable;
};

} // namespace orvane
