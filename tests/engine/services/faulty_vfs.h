#pragma once

// A SQLite VFS over the default one whose writes can be made to fail as on
// a full disk, for tests of what a failed Save keeps. Installed as the
// default VFS for the life of the object, so SavedState uses it unchanged.
// It also counts what a power loss would take: the store's writes (to the
// database, its write-ahead log or its journal) not yet followed by a sync
// of their file. A killed process loses none of those, the page cache
// keeps them; only this count tells a store that syncs its commits from one
// that leaves them to the kernel.

#include <sqlite3.h>

#include <cstring>

namespace test_support {

class FaultyVfs {
 public:
  /// After this many more successful writes, every write fails with
  /// SQLITE_FULL; negative: writes never fail.
  static inline int writesBeforeFailure = -1;
  static inline int failedWrites = 0;
  /// Writes to the store's durable files not yet synced, over all files.
  static inline int unsyncedWrites = 0;
  /// Syncs of the store's durable files.
  static inline int syncs = 0;

  FaultyVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "liftsiege-faulty";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &open;
    vfs_.pAppData = real_;
    writesBeforeFailure = -1;
    failedWrites = 0;
    unsyncedWrites = 0;
    syncs = 0;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultyVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
    writesBeforeFailure = -1;
  }
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool durable;  // the database, its log or its journal, not a temporary file
    int unsynced;  // this file's writes since its last sync
  };

  static File* wrapped(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* realVfs = static_cast<sqlite3_vfs*>(vfs->pAppData);
    auto* ours = reinterpret_cast<File*>(file);
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    std::memset(ours->real, 0, static_cast<std::size_t>(realVfs->szOsFile));
    ours->durable = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    ours->unsynced = 0;
    int rc = realVfs->xOpen(realVfs, name, ours->real, flags, outFlags);
    ours->base.pMethods = ours->real->pMethods ? &kMethods : nullptr;
    return rc;
  }

  static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (writesBeforeFailure == 0) {
      ++failedWrites;
      return SQLITE_FULL;
    }
    if (writesBeforeFailure > 0) --writesBeforeFailure;
    const int rc = real(f)->pMethods->xWrite(real(f), data, amount, offset);
    if (rc == SQLITE_OK && wrapped(f)->durable) {
      ++wrapped(f)->unsynced;
      ++unsyncedWrites;
    }
    return rc;
  }

  static int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
  static int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), data, amount, offset);
  }
  static int truncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
  static int sync(sqlite3_file* f, int flags) {
    const int rc = real(f)->pMethods->xSync(real(f), flags);
    if (rc == SQLITE_OK && wrapped(f)->durable) {
      ++syncs;
      unsyncedWrites -= wrapped(f)->unsynced;
      wrapped(f)->unsynced = 0;
    }
    return rc;
  }
  static int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
  static int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
  static int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
  static int checkReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
  }
  static int fileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
  }
  static int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
  static int deviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
  static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
  }
  static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
  }
  static void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
  static int shmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
  // No memory-mapped reads: every page goes through read.
  static int fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
  }
  static int unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

  // Filled by position, so the order must match SQLite's struct. Version 3 announces the
  // shared-memory methods, which a write-ahead log uses, and the fetch pair.
  static constexpr sqlite3_io_methods kMethods = {
      3,
      &close,
      &read,
      &write,
      &truncate,
      &sync,
      &fileSize,
      &lock,
      &unlock,
      &checkReservedLock,
      &fileControl,
      &sectorSize,
      &deviceCharacteristics,
      &shmMap,
      &shmLock,
      &shmBarrier,
      &shmUnmap,
      &fetch,
      &unfetch,
  };

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

}  // namespace test_support
