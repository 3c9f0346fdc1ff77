/*
 * Reads single values straight out of the game's SQLite store and writes integers into it through
 * engine::SavedState. The integer reader goes through the text reader, which opens the file
 * read-only and closes it again on every call, holding nothing between calls. A failed open, a
 * missing row and a null value all come back as an empty optional.
 */
#include "store_on_disk.h"

#include <sqlite3.h>

#include "engine/services/saved_state.h"

namespace e2e {

std::optional<std::string> storedTextOnDisk(const std::filesystem::path& file, const std::string& key,
                                            const char* kind) {
  sqlite3* db = nullptr;
  std::optional<std::string> value;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1 AND kind = ?2", -1, &query, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(query, 2, kind, -1, SQLITE_TRANSIENT);
      if (sqlite3_step(query) == SQLITE_ROW)
        if (const unsigned char* text = sqlite3_column_text(query, 0)) value = reinterpret_cast<const char*>(text);
    }
    // A statement still open would keep sqlite3_close from closing the connection.
    sqlite3_finalize(query);
  }
  // Reached after a failed open too, since SQLite usually hands back a handle even then; closing
  // null does nothing.
  sqlite3_close(db);
  return value;
}

std::optional<int> storedIntOnDisk(const std::filesystem::path& file, const std::string& key) {
  const std::optional<std::string> text = storedTextOnDisk(file, key, "int");
  return text ? std::optional<int>(std::stoi(*text)) : std::nullopt;
}

bool storeIntsOnDisk(const std::filesystem::path& file, const std::map<std::string, int>& values) {
  // through the game's own store, so the rows carry their checksums
  if (engine::SavedState::Open(file).outcome == engine::OpenReport::Outcome::Failed) return false;
  for (const auto& [key, value] : values) engine::SavedState::SetInt(key, value);
  engine::SavedState::Save();
  // Asked before Close, while the store still knows which keys did not reach the disk.
  const bool stored = engine::SavedState::UnsavedKeys().empty();
  engine::SavedState::Close();
  return stored;
}

}  // namespace e2e
