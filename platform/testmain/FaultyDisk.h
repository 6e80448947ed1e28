#pragma once

// A disk that fills up, for tests: while a FaultyDisk lives and is full,
// every SQLite connection opened in the process after it was made writes
// nothing. Writes and growing a file answer SQLITE_FULL, and mapping more
// shared memory for the write-ahead log answers SQLITE_IOERR_SHMSIZE ("disk
// I/O error"), as the unix files do on a disk without room. Reads go on,
// unless the disk is made unreadable too.
// It wraps SQLite's default file system and is made the default in its
// place; the old default is put back when it goes, so the connections opened
// while it lived must be closed before.

#include <sqlite3.h>

#include <atomic>
#include <cstring>

class FaultyDisk
{
public:
    FaultyDisk()
    {
        sqlite3_initialize();
        real() = sqlite3_vfs_find(nullptr);
        std::memset(&m_vfs, 0, sizeof m_vfs);
        m_vfs.iVersion = 1;
        m_vfs.szOsFile = int(sizeof(File)) + real()->szOsFile;
        m_vfs.mxPathname = real()->mxPathname;
        m_vfs.zName = "pelmora-faulty-disk";
        m_vfs.xOpen = &open;
        m_vfs.xDelete = [](sqlite3_vfs *, const char *name, int syncDir) {
            return real()->xDelete(real(), name, syncDir);
        };
        m_vfs.xAccess = [](sqlite3_vfs *, const char *name, int flags, int *out) {
            return real()->xAccess(real(), name, flags, out);
        };
        m_vfs.xFullPathname = [](sqlite3_vfs *, const char *name, int size, char *out) {
            return real()->xFullPathname(real(), name, size, out);
        };
        m_vfs.xDlOpen = [](sqlite3_vfs *, const char *name) { return real()->xDlOpen(real(), name); };
        m_vfs.xDlError = [](sqlite3_vfs *, int size, char *out) { real()->xDlError(real(), size, out); };
        m_vfs.xDlSym = [](sqlite3_vfs *, void *handle, const char *name) {
            return real()->xDlSym(real(), handle, name);
        };
        m_vfs.xDlClose = [](sqlite3_vfs *, void *handle) { real()->xDlClose(real(), handle); };
        m_vfs.xRandomness = [](sqlite3_vfs *, int size, char *out) {
            return real()->xRandomness(real(), size, out);
        };
        m_vfs.xSleep = [](sqlite3_vfs *, int micros) { return real()->xSleep(real(), micros); };
        m_vfs.xCurrentTime = [](sqlite3_vfs *, double *out) { return real()->xCurrentTime(real(), out); };
        m_vfs.xGetLastError = [](sqlite3_vfs *, int size, char *out) {
            return real()->xGetLastError(real(), size, out);
        };
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~FaultyDisk()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(real(), 1);
        full() = false;
        unreadable() = false;
    }
    FaultyDisk(const FaultyDisk &) = delete;
    FaultyDisk &operator=(const FaultyDisk &) = delete;

    void setFull(bool isFull) { full() = isFull; }
    // While unreadable, every read of a file answers SQLITE_IOERR_READ, as a
    // failing disk does.
    void setUnreadable(bool isUnreadable) { unreadable() = isUnreadable; }

private:
    struct File
    {
        sqlite3_file base;
        sqlite3_file *inner; // the real file, just after this one
    };

    static sqlite3_vfs *&real()
    {
        static sqlite3_vfs *vfs = nullptr;
        return vfs;
    }
    static std::atomic<bool> &full()
    {
        static std::atomic<bool> flag{false};
        return flag;
    }
    static std::atomic<bool> &unreadable()
    {
        static std::atomic<bool> flag{false};
        return flag;
    }
    static sqlite3_file *inner(sqlite3_file *file) { return reinterpret_cast<File *>(file)->inner; }

    static int open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        auto *self = reinterpret_cast<File *>(file);
        self->inner = reinterpret_cast<sqlite3_file *>(self + 1);
        self->base.pMethods = nullptr;
        const int rc = real()->xOpen(real(), name, self->inner, flags, outFlags);
        if (self->inner->pMethods)
            self->base.pMethods = &methods();
        return rc;
    }

    static const sqlite3_io_methods &methods()
    {
        static const sqlite3_io_methods io = [] {
            sqlite3_io_methods m;
            std::memset(&m, 0, sizeof m);
            m.iVersion = 2; // with shared memory, without memory mapping
            m.xClose = [](sqlite3_file *f) { return inner(f)->pMethods->xClose(inner(f)); };
            m.xRead = [](sqlite3_file *f, void *out, int amount, sqlite3_int64 offset) {
                return unreadable() ? SQLITE_IOERR_READ : inner(f)->pMethods->xRead(inner(f), out, amount, offset);
            };
            m.xWrite = [](sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset) {
                return full() ? SQLITE_FULL : inner(f)->pMethods->xWrite(inner(f), data, amount, offset);
            };
            m.xTruncate = [](sqlite3_file *f, sqlite3_int64 size) {
                sqlite3_int64 now = 0;
                if (full() && inner(f)->pMethods->xFileSize(inner(f), &now) == SQLITE_OK && size > now)
                    return SQLITE_FULL;
                return inner(f)->pMethods->xTruncate(inner(f), size);
            };
            m.xSync = [](sqlite3_file *f, int flags) { return inner(f)->pMethods->xSync(inner(f), flags); };
            m.xFileSize = [](sqlite3_file *f, sqlite3_int64 *size) {
                return inner(f)->pMethods->xFileSize(inner(f), size);
            };
            m.xLock = [](sqlite3_file *f, int level) { return inner(f)->pMethods->xLock(inner(f), level); };
            m.xUnlock = [](sqlite3_file *f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); };
            m.xCheckReservedLock = [](sqlite3_file *f, int *out) {
                return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
            };
            m.xFileControl = [](sqlite3_file *f, int op, void *arg) {
                return inner(f)->pMethods->xFileControl(inner(f), op, arg);
            };
            m.xSectorSize = [](sqlite3_file *f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file *f) {
                return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
            };
            // A region of the shared memory not yet there is made by growing
            // its file, which a full disk refuses.
            m.xShmMap = [](sqlite3_file *f, int region, int size, int extend, void volatile **out) {
                if (full() && extend) {
                    *out = nullptr;
                    return SQLITE_IOERR_SHMSIZE;
                }
                return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, out);
            };
            m.xShmLock = [](sqlite3_file *f, int offset, int n, int flags) {
                return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
            };
            m.xShmBarrier = [](sqlite3_file *f) { inner(f)->pMethods->xShmBarrier(inner(f)); };
            m.xShmUnmap = [](sqlite3_file *f, int deleteFlag) {
                return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
            };
            return m;
        }();
        return io;
    }

    sqlite3_vfs m_vfs;
};
