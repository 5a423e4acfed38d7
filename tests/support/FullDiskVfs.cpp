#include "support/FullDiskVfs.h"

#include <sqlite3.h>

#include <cstring>

namespace orvane::test {

namespace {

std::atomic<bool> diskFull{false};
std::atomic<int> refused{0};
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs fullVfs{};

// The real file follows this header in the memory SQLite allocates for a file. Each file keeps
// its own methods: the real file system gives a database file other ones than its journals.
struct ShimFile {
    sqlite3_file base;
    sqlite3_io_methods methods;
    const sqlite3_io_methods* realMethods;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* realOf(sqlite3_file* file)
{
    return reinterpret_cast<ShimFile*>(file)->real();
}

const sqlite3_io_methods* realMethodsOf(sqlite3_file* file)
{
    return reinterpret_cast<ShimFile*>(file)->realMethods;
}

bool refuse()
{
    if (!diskFull) {
        return false;
    }
    ++refused;
    return true;
}

int shimClose(sqlite3_file* f)
{
    return realMethodsOf(f)->xClose(realOf(f));
}
int shimRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return realMethodsOf(f)->xRead(realOf(f), buffer, amount, offset);
}
int shimWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    return refuse() ? SQLITE_FULL : realMethodsOf(f)->xWrite(realOf(f), buffer, amount, offset);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    sqlite3_int64 now = 0;
    if (realMethodsOf(f)->xFileSize(realOf(f), &now) == SQLITE_OK && size > now && refuse()) {
        return SQLITE_IOERR_TRUNCATE;
    }
    return realMethodsOf(f)->xTruncate(realOf(f), size);
}
int shimSync(sqlite3_file* f, int flags)
{
    return realMethodsOf(f)->xSync(realOf(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return realMethodsOf(f)->xFileSize(realOf(f), size);
}
int shimLock(sqlite3_file* f, int level)
{
    return realMethodsOf(f)->xLock(realOf(f), level);
}
int shimUnlock(sqlite3_file* f, int level)
{
    return realMethodsOf(f)->xUnlock(realOf(f), level);
}
int shimCheckReservedLock(sqlite3_file* f, int* out)
{
    return realMethodsOf(f)->xCheckReservedLock(realOf(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg)
{
    return realMethodsOf(f)->xFileControl(realOf(f), op, arg);
}
int shimSectorSize(sqlite3_file* f)
{
    return realMethodsOf(f)->xSectorSize(realOf(f));
}
int shimDeviceCharacteristics(sqlite3_file* f)
{
    return realMethodsOf(f)->xDeviceCharacteristics(realOf(f));
}
int shimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    // The real one grows the -shm file page by page; on a full disk that write fails.
    if (extend != 0 && refuse()) {
        return SQLITE_IOERR_SHMSIZE;
    }
    return realMethodsOf(f)->xShmMap(realOf(f), region, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return realMethodsOf(f)->xShmLock(realOf(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f)
{
    realMethodsOf(f)->xShmBarrier(realOf(f));
}
int shimShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return realMethodsOf(f)->xShmUnmap(realOf(f), deleteFlag);
}
int shimFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    return realMethodsOf(f)->xFetch(realOf(f), offset, amount, out);
}
int shimUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    return realMethodsOf(f)->xUnfetch(realOf(f), offset, page);
}

int shimOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* shim = reinterpret_cast<ShimFile*>(file);
    const int code = realVfs->xOpen(realVfs, name, shim->real(), flags, outFlags);
    if (shim->real()->pMethods == nullptr) {
        file->pMethods = nullptr;
        return code;
    }
    const sqlite3_io_methods* real = shim->real()->pMethods;
    shim->realMethods = real;
    shim->methods = sqlite3_io_methods{real->iVersion,
                                       shimClose,
                                       shimRead,
                                       shimWrite,
                                       shimTruncate,
                                       shimSync,
                                       shimFileSize,
                                       shimLock,
                                       shimUnlock,
                                       shimCheckReservedLock,
                                       shimFileControl,
                                       shimSectorSize,
                                       shimDeviceCharacteristics,
                                       shimShmMap,
                                       shimShmLock,
                                       shimShmBarrier,
                                       shimShmUnmap,
                                       shimFetch,
                                       shimUnfetch};
    // A method the real file lacks stays missing.
    if (real->xShmMap == nullptr) {
        shim->methods.xShmMap = nullptr;
        shim->methods.xShmLock = nullptr;
        shim->methods.xShmBarrier = nullptr;
        shim->methods.xShmUnmap = nullptr;
    }
    if (real->iVersion < 3) {
        shim->methods.xFetch = nullptr;
        shim->methods.xUnfetch = nullptr;
    }
    file->pMethods = &shim->methods;
    return code;
}

} // namespace

FullDiskVfs::FullDiskVfs()
{
    realVfs = sqlite3_vfs_find(nullptr);
    fullVfs = *realVfs;
    fullVfs.zName = "orvane-full-disk";
    fullVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs->szOsFile;
    fullVfs.xOpen = shimOpen;
    fullVfs.pNext = nullptr;
    diskFull = false;
    refused = 0;
    sqlite3_vfs_register(&fullVfs, 1);
}

FullDiskVfs::~FullDiskVfs()
{
    sqlite3_vfs_unregister(&fullVfs);
    sqlite3_vfs_register(realVfs, 1);
    diskFull = false;
}

void FullDiskVfs::setFull(bool full)
{
    diskFull = full;
}

int FullDiskVfs::refusals() const
{
    return refused;
}

} // namespace orvane::test
