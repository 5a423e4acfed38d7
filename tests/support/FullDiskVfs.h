#pragma once
// A disk that fills up on request, for SQLite: while installed it is SQLite's default file system
// and passes every call to the real one, except that, while full, writes, growing a file and
// mapping a new shared-memory region fail the way the real one fails on a full disk.
#include <atomic>

namespace orvane::test {

class FullDiskVfs {
public:
    FullDiskVfs();  // installs it as the default for connections opened from now on
    ~FullDiskVfs(); // the real file system is the default again
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    void setFull(bool full);
    // Calls refused since installed.
    int refusals() const;
};

} // namespace orvane::test
