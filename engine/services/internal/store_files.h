#pragma once

// The files of the store on disk, apart from what SQLite does with them:
// the lock on the store file, and moving a damaged file aside with its
// companions. Internal to the store.

#include <filesystem>
#include <string>

#include "engine/services/file_identity.h"

namespace engine::store_files {

/// The shared-memory index SQLite keeps beside a store in WAL mode.
constexpr const char* kIndexCompanion = "-shm";

/// Something is at `p` (anything, a dangling link too), or its status
/// cannot be read: never risk the name.
bool pathTaken(const std::filesystem::path& p);

std::filesystem::path withSuffix(const std::filesystem::path& p, const char* suffix);

enum class Lock { Taken, Busy, Impossible };

/// An exclusive flock on `fd` without waiting, tried again when a signal
/// interrupts it. 0, or the errno value (EWOULDBLOCK: another holds it).
int flockWithoutWaiting(int fd);
enum class Create { IfMissing, Exclusive };

/// Opens `file` (created empty when missing; only created when `create` is
/// Exclusive) and takes an exclusive flock on it, which SQLite's own locks
/// (POSIX record locks) do not meet. The lock belongs to the file, whatever
/// name or link reaches it. On Taken, `fd` holds it and `id` says which file
/// it is; on Impossible, `why` says why not. Close `fd` only after SQLite
/// has closed the file: closing any descriptor of a file drops the process's
/// record locks on it.
Lock lockStoreFile(const std::filesystem::path& file, Create create, int& fd, FileId& id, std::string& why);

/// Closes a lock taken by lockStoreFile (nothing when `fd` is -1) and sets it to -1.
void unlock(int& fd);

/// Renames `file` to `<file>.corrupt-N` and its companions to
/// `<file>.corrupt-N-wal` etc., in an order a kill at any step leaves
/// recoverable. Empty on success, else why not.
std::string moveAside(const std::filesystem::path& file, std::filesystem::path& movedTo);

/// Beside a store file that is missing or empty, removes what a move-aside
/// killed after its rename left: second names of the moved file's log and
/// journal.
void clearLeftovers(const std::filesystem::path& file);

}  // namespace engine::store_files
