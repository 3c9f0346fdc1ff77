#pragma once

// The persistent key/value store of the game, over one SQLite file.
//
// Every read and write goes to memory and is seen at once by every later
// read; Save() writes the keys changed since the last Save in one
// transaction. A key holds exactly one value of one kind (int, float or
// string); writing another kind replaces it. No key is ever deleted.
//
// Main thread only. No function throws: a failure never reaches the game.

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What Open found and did. `message` is one human-readable line when
/// something notable happened (a corrupt file moved aside, a file that
/// could not be opened), and empty otherwise.
struct OpenReport {
  enum class Outcome {
    Loaded,             ///< an existing store was read
    Created,            ///< no file, or an empty one: a fresh store
    MovedAsideCorrupt,  ///< the file was damaged; it is now at `movedTo`, and the store starts with the values
                        ///< that were intact in it (none when the file as a whole was not a usable store)
    Newer,              ///< a newer game's store: left untouched, do not play
    InUse,              ///< another game holds the store file, under this name or another: do not play
    Failed,             ///< no store can be kept there (cannot be opened, written or replaced): do not play
  };

  Outcome outcome = Outcome::Failed;
  std::filesystem::path file;
  std::filesystem::path movedTo;  ///< empty unless outcome is MovedAsideCorrupt
  std::size_t keysLoaded = 0;
  std::string message;
};

/// One key of the store with its value, exactly as held (Dump's JSON cannot
/// hold every float or byte).
struct StoredValue {
  enum class Kind { Int, Float, String };
  std::string key;
  Kind kind = Kind::Int;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};

/// The store's file left its path while the store had it open: it was
/// deleted, or another file (a backup put back) took its name.
struct LostStoreFile {
  std::filesystem::path file;    ///< the path the store was opened at
  std::filesystem::path keptIn;  ///< the new file beside it that holds every value; empty when none could be made
  std::string message;           ///< one line: what happened, and where the values are
};

class SavedState {
 public:
  SavedState() = delete;

  /// Reading a missing key, or a key holding another kind, returns `defaultValue`.
  static int GetInt(std::string_view key, int defaultValue = 0) noexcept;
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) noexcept;
  static std::string GetString(std::string_view key, std::string_view defaultValue = {}) noexcept;

  /// Create or replace; a value of another kind under the same key is replaced.
  static void SetInt(std::string_view key, int value) noexcept;
  static void SetFloat(std::string_view key, float value) noexcept;
  static void SetString(std::string_view key, std::string_view value) noexcept;

  /// The key holds a value of any kind.
  static bool HasKey(std::string_view key) noexcept;

  /// Makes every value written so far durable before returning (one
  /// transaction, synchronous=FULL). Does nothing durable while no file is
  /// open. A failure is reported once on std::cerr and retried by the
  /// next Save. When the file is no longer the one opened at its path
  /// (LostFile), nothing is written there: every value goes to a new file
  /// beside it, where the later Saves go too.
  static void Save() noexcept;

  // Lifecycle, for the app and for tests.

  /// Closes any open store (saving it), then opens or creates `file` and
  /// loads every key. Values written while no store was open are dropped.
  /// A file that is not a usable store, or has damaged rows, is renamed to
  /// `<file>.corrupt-N` (first N whose names are all free; -wal/-journal/-shm
  /// companions go along), never deleted or overwritten; the rows that were
  /// intact are kept in the new store. The file stays locked until Close.
  static OpenReport Open(const std::filesystem::path& file) noexcept;

  /// Closes any open store (saving it), then starts an empty store backed
  /// by an in-memory database: Save works but nothing reaches a file.
  static void OpenInMemory() noexcept;

  /// Saves, then closes. Afterwards the store is empty and not open; it can
  /// still be used (harmlessly, in memory) until the next Open.
  static void Close() noexcept;

  static bool IsOpen() noexcept;

  /// Set when the last opened file was lost while open (see Save), until the
  /// next Open.
  static std::optional<LostStoreFile> LostFile() noexcept;

  /// Keys whose current value has not reached the file: changed since the
  /// last Save that succeeded (all of them while no file is open), sorted.
  static std::vector<std::string> UnsavedKeys() noexcept;

  /// Every key with its kind and value, sorted by key:
  /// {"coins": {"kind": "int", "value": 550}, ...}; kinds "int", "float",
  /// "string". A float that is NaN or infinite dumps as null (JSON has no
  /// such numbers); bytes of a string that are not UTF-8 dump as U+FFFD.
  /// A value that is not on disk (see UnsavedKeys) has "unsaved": true.
  static nlohmann::json Dump() noexcept;
  /// Every key with its value, sorted by key.
  static std::vector<StoredValue> Entries() noexcept;
};

}  // namespace engine
