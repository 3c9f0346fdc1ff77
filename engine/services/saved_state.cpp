#include "engine/services/saved_state.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>  // renameat2, RENAME_NOREPLACE
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <utility>
#include <variant>

// File format (user_version 1):
//   CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL) WITHOUT ROWID
//   kind 'int'    value INTEGER, a signed 32-bit number
//   kind 'float'  value INTEGER, the float's 32 bits (0 .. 2^32-1), so every
//                 float, -0 and NaN payloads included, comes back bit for bit
//   kind 'string' value TEXT, the bytes as written (any bytes, NULs included)
// PRAGMA application_id marks the file as ours; a SQLite file without it is
// foreign unless it is completely empty.
// Journal: WAL (rollback journal where WAL is unavailable), synchronous=FULL.

namespace engine {
namespace {

constexpr std::int32_t kApplicationId = 0x4C534947;  // "LSIG"
constexpr std::int32_t kSchemaVersion = 1;

using Value = std::variant<std::int32_t, float, std::string>;  // index = kind

constexpr const char* kKindNames[] = {"int", "float", "string"};

struct DbCloser {
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const noexcept { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

struct State {
  std::map<std::string, Value, std::less<>> values;
  std::set<std::string, std::less<>> dirty;  ///< keys changed since the last Save
  DbPtr db;                                  ///< null while no store is open, or after a failed Open
  bool open = false;
  bool saveFailureReported = false;
  bool exitHookInstalled = false;
};

// Never destroyed: components may touch the store from their destructors at
// program end. A normal end saves through the atexit hook installed by Open.
State& state() noexcept {
  static State* s = new State;
  return *s;
}

bool sameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

void write(std::string_view key, Value value) noexcept {
  try {
    State& st = state();
    auto it = st.values.find(key);
    if (it != st.values.end()) {
      if (sameValue(it->second, value)) return;  // some keys are written every frame
      it->second = std::move(value);
    } else {
      it = st.values.emplace(std::string(key), std::move(value)).first;
    }
    st.dirty.insert(it->first);
  } catch (...) {
    // Out of memory: the write is lost, the game goes on.
  }
}

template <typename T>
const T* read(std::string_view key) noexcept {
  const State& st = state();
  auto it = st.values.find(key);
  if (it == st.values.end()) return nullptr;
  return std::get_if<T>(&it->second);
}

std::string sqliteMessage(sqlite3* db, int rc) {
  if (db != nullptr && sqlite3_errcode(db) == rc) return sqlite3_errmsg(db);
  return sqlite3_errstr(rc);
}

// Runs statements that take no parameters and return nothing we need.
int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

int prepare(sqlite3* db, const char* sql, StmtPtr& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  out.reset(raw);
  return rc;
}

// The single integer a pragma or query returns.
int queryInt(sqlite3* db, const char* sql, std::int64_t& out) {
  StmtPtr stmt;
  int rc = prepare(db, sql, stmt);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_ROW) {
    out = sqlite3_column_int64(stmt.get(), 0);
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
}

bool isDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// ---- inspecting a file ---------------------------------------------------

struct Inspection {
  enum class Verdict { Ours, Fresh, Bad, Failed };
  Verdict verdict = Verdict::Failed;
  std::string reason;  ///< for Bad and Failed: what is wrong, in a few words
  DbPtr db;            ///< open for Ours and Fresh
  std::map<std::string, Value, std::less<>> values;
};

// Reasons end up in a one-line message: SQLite's own texts may span lines.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

Inspection bad(std::string reason) {
  Inspection r;
  r.verdict = Inspection::Verdict::Bad;
  r.reason = oneLine(std::move(reason));
  return r;
}

Inspection failed(std::string reason) {
  Inspection r;
  r.verdict = Inspection::Verdict::Failed;
  r.reason = oneLine(std::move(reason));
  return r;
}

Inspection fromSqliteError(sqlite3* db, int rc, const char* what) {
  std::string msg = std::string(what) + ": " + sqliteMessage(db, rc);
  if (isDamage(rc)) return bad(std::move(msg));
  return failed(std::move(msg));
}

// Text from a damaged file as a message shows it: short, every byte that is
// not printable ASCII as \xNN, so that no control byte reaches the terminal.
std::string shown(std::string_view text) {
  constexpr std::size_t kMostShown = 40;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "'";
  for (std::size_t i = 0; i < text.size() && i < kMostShown; ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte >= 0x7f) {
      out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
    } else {
      out += text[i];
    }
  }
  out += '\'';
  if (text.size() > kMostShown) out += "...";
  return out;
}

// Reads every row of our table; Bad when any row is not a valid entry.
Inspection loadRows(sqlite3* db, Inspection result) {
  StmtPtr stmt;
  int rc = prepare(db, "SELECT key, kind, value FROM entries", stmt);
  if (rc != SQLITE_OK) {
    if (isDamage(rc)) return fromSqliteError(db, rc, "reading the store failed");
    return bad("its table does not have the store's columns (" + sqliteMessage(db, rc) + ")");
  }
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = stmt.get();
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_TEXT) {
      return bad("a row has a key or kind that is not text");
    }
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    const char* kindText = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    std::string_view kind(kindText, static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    int valueType = sqlite3_column_type(s, 2);
    Value value;
    if (kind == "int") {
      std::int64_t v = sqlite3_column_int64(s, 2);
      if (valueType != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
          v > std::numeric_limits<std::int32_t>::max()) {
        return bad("the int value of a key is not a 32-bit integer");
      }
      value = static_cast<std::int32_t>(v);
    } else if (kind == "float") {
      std::int64_t v = sqlite3_column_int64(s, 2);
      if (valueType != SQLITE_INTEGER || v < 0 || v > std::numeric_limits<std::uint32_t>::max()) {
        return bad("the float value of a key is not 32 float bits");
      }
      value = std::bit_cast<float>(static_cast<std::uint32_t>(v));
    } else if (kind == "string") {
      if (valueType != SQLITE_TEXT && valueType != SQLITE_BLOB) return bad("the string value of a key is not text");
      const void* bytes =
          valueType == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(s, 2)) : sqlite3_column_blob(s, 2);
      std::size_t size = static_cast<std::size_t>(sqlite3_column_bytes(s, 2));
      value = std::string(static_cast<const char*>(bytes), size);  // a zero-length blob gives null bytes, size 0
    } else {
      return bad("a key has the unknown kind " + shown(kind));
    }
    if (!result.values.emplace(std::move(key), std::move(value)).second) return bad("a key appears twice");
  }
  if (rc != SQLITE_DONE) return fromSqliteError(db, rc, "reading the store failed");
  return result;
}

enum class Header { Sqlite, NotSqlite, Damaged, Unreadable };

// The magic string, and the write and read format versions (bytes 18 and
// 19): SQLite opens a file with a write version above 2 read-only, which
// would make every later save fail.
Header readHeader(const std::filesystem::path& file) {
  static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  std::ifstream in(file, std::ios::binary);
  if (!in) return Header::Unreadable;
  char header[20] = {};
  in.read(header, sizeof header);
  if (in.gcount() < 16 || std::memcmp(header, kMagic, sizeof kMagic) != 0) return Header::NotSqlite;
  if (in.gcount() < static_cast<std::streamsize>(sizeof header)) return Header::Damaged;
  for (int i : {18, 19}) {
    if (header[i] != 1 && header[i] != 2) return Header::Damaged;
  }
  return Header::Sqlite;
}

// Opens `file` and decides whether it is our store, a fresh one, or not a
// usable store. Nothing is written to a file found Bad: its WAL is never
// checkpointed into it (NO_CKPT_ON_CLOSE) and no journal mode is set.
Inspection inspect(const std::filesystem::path& file) {
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  bool exists = !ec && std::filesystem::exists(status);
  if (exists) {
    if (!std::filesystem::is_regular_file(status)) return failed("it is not a regular file");
    auto size = std::filesystem::file_size(file, ec);
    if (ec) return failed("its size cannot be read (" + ec.message() + ")");
    if (size > 0) {
      switch (readHeader(file)) {
        case Header::Sqlite:
          break;
        case Header::NotSqlite:
          return bad("it is not a SQLite database");
        case Header::Damaged:
          return bad("its header is damaged");
        case Header::Unreadable:
          return failed("it cannot be read (" + std::string(std::strerror(errno)) + ")");
      }
    }
  }

  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DbPtr db(raw);
  if (rc != SQLITE_OK) return fromSqliteError(db.get(), rc, "opening failed");
  // SQLite falls back to read-only when it may not write the file (its mode,
  // a read-only mount): every save would fail, so the run must not start.
  if (sqlite3_db_readonly(db.get(), "main") == 1) return failed("it can be read but not written");
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db.get(), 300);  // the instance lock keeps other writers away

  std::int64_t appId = 0, version = 0, objects = 0;
  if ((rc = queryInt(db.get(), "PRAGMA application_id", appId)) != SQLITE_OK)
    return fromSqliteError(db.get(), rc, "reading its header failed");
  if ((rc = queryInt(db.get(), "PRAGMA user_version", version)) != SQLITE_OK)
    return fromSqliteError(db.get(), rc, "reading its header failed");
  if ((rc = queryInt(db.get(), "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK) {
    return fromSqliteError(db.get(), rc, "reading its schema failed");
  }

  Inspection result;
  if (appId == 0 && version == 0 && objects == 0) {
    result.verdict = Inspection::Verdict::Fresh;
    result.db = std::move(db);
    return result;
  }
  if (appId != kApplicationId) return bad("it is a SQLite database of another program");
  if (version > kSchemaVersion)
    return bad("it was written by a newer version of the game (format " + std::to_string(version) + ")");
  if (version != kSchemaVersion) return bad("its format version " + std::to_string(version) + " is unknown");

  // The full check, not quick_check: only it compares the index with the
  // rows, and flipped bytes that leave every page well-formed show there
  // ("row not in PRIMARY KEY order"). The store is small; the cost on a
  // large one is measured in bench/store_open.
  {
    StmtPtr check;
    rc = prepare(db.get(), "PRAGMA integrity_check(1)", check);
    if (rc != SQLITE_OK) return fromSqliteError(db.get(), rc, "checking it failed");
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return fromSqliteError(db.get(), rc, "checking it failed");
    const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (verdict == nullptr || std::strcmp(verdict, "ok") != 0) {
      return bad(std::string("it failed SQLite's integrity check (") + (verdict ? verdict : "no answer") + ")");
    }
  }

  std::int64_t ourTables = 0;
  rc = queryInt(db.get(), "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'entries'", ourTables);
  if (rc != SQLITE_OK) return fromSqliteError(db.get(), rc, "reading its schema failed");
  if (ourTables != 1 || objects != 1) return bad("its tables are not the store's");

  result.verdict = Inspection::Verdict::Ours;
  result = loadRows(db.get(), std::move(result));
  if (result.verdict == Inspection::Verdict::Ours) result.db = std::move(db);
  return result;
}

// Journal and schema for a file found Ours or Fresh. Empty on success, else
// why not; `damaged` tells that SQLite found the file damaged on the way.
std::string prepareForUse(sqlite3* db, bool fresh, bool& damaged) {
  damaged = false;
  int rc = SQLITE_OK;
  {
    StmtPtr stmt;
    rc = prepare(db, "PRAGMA journal_mode = WAL", stmt);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) return "setting the journal mode failed: " + sqliteMessage(db, rc);
    // A file system without shared memory keeps the rollback journal:
    // with synchronous=FULL it is just as durable.
  }
  if ((rc = exec(db, "PRAGMA synchronous = FULL")) != SQLITE_OK)
    return "setting synchronous mode failed: " + sqliteMessage(db, rc);
  if (fresh) {
    std::string schema =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL) WITHOUT ROWID;"
        "PRAGMA application_id = " +
        std::to_string(kApplicationId) +
        ";"
        "PRAGMA user_version = " +
        std::to_string(kSchemaVersion) +
        ";"
        "COMMIT;";
    if ((rc = exec(db, schema.c_str())) != SQLITE_OK) {
      std::string why = "creating the store failed: " + sqliteMessage(db, rc);
      exec(db, "ROLLBACK");
      return why;
    }
  }
  // A test write, committed and synced like every Save: a store that opens
  // but cannot take a write (full disk, a folder that refuses the log file,
  // a log file that is not one) shows now, before the player plays, and not
  // at the first Save when the run is already lost.
  std::string probe = "BEGIN IMMEDIATE; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
  if ((rc = exec(db, probe.c_str())) != SQLITE_OK) {
    std::string why = "a test write failed: " + sqliteMessage(db, rc);
    damaged = isDamage(rc);
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    return why;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {};
}

// inspect, then prepareForUse on a usable file: the verdict after both.
Inspection inspectAndPrepare(const std::filesystem::path& file) {
  Inspection found = inspect(file);
  if (found.verdict != Inspection::Verdict::Ours && found.verdict != Inspection::Verdict::Fresh) return found;
  bool damaged = false;
  std::string why = prepareForUse(found.db.get(), found.verdict == Inspection::Verdict::Fresh, damaged);
  if (why.empty()) return found;
  found.db.reset();
  return damaged ? bad(why) : failed(why);  // both make it one line
}

// ---- moving a bad file aside ---------------------------------------------

constexpr const char* kCompanions[] = {"-wal", "-journal", "-shm"};

bool pathTaken(const std::filesystem::path& p) {
  std::error_code ec;
  // An unreadable status (type none) counts as taken: never risk a name.
  return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

// rename that never replaces an existing file. 0, or an errno value.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  if (err != EINVAL && err != ENOSYS) return err;
#endif
  // File system without RENAME_NOREPLACE: link fails on an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) return errno;
  return 0;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, const char* suffix) {
  std::filesystem::path r = p;
  r += suffix;
  return r;
}

// Renames `file` to `<file>.corrupt-N` and its companions to
// `<file>.corrupt-N-wal` etc. Empty on success, else why not.
std::string moveAside(const std::filesystem::path& file, std::filesystem::path& movedTo) {
  for (int n = 1; n < 100000; ++n) {
    std::filesystem::path target = withSuffix(file, (".corrupt-" + std::to_string(n)).c_str());
    bool taken = pathTaken(target);
    for (const char* c : kCompanions) taken = taken || pathTaken(withSuffix(target, c));
    if (taken) continue;
    int err = renameNoReplace(file, target);
    if (err == EEXIST) continue;
    if (err != 0) return "moving it to " + target.string() + " failed: " + std::strerror(err);
    movedTo = target;
    std::string stuck;
    for (const char* c : kCompanions) {
      std::filesystem::path companion = withSuffix(file, c);
      if (!pathTaken(companion)) continue;
      if (int e = renameNoReplace(companion, withSuffix(target, c)); e != 0) {
        stuck += (stuck.empty() ? "" : ", ") + companion.string() + " (" + std::strerror(e) + ")";
      }
    }
    // A journal left behind would be replayed into the new store.
    if (!stuck.empty()) return "it was moved to " + target.string() + " but its companion files could not be: " + stuck;
    return {};
  }
  return "no free name to move it to";
}

// ---- saving ----------------------------------------------------------------

void reportSaveFailure(State& st, const std::string& why) {
  if (st.saveFailureReported) return;
  st.saveFailureReported = true;
  std::cerr << "liftsiege: saving the store failed (will retry on the next save): " << why << '\n';
}

void save(State& st) {
  if (!st.db || st.dirty.empty()) return;
  sqlite3* db = st.db.get();
  int rc = exec(db, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return reportSaveFailure(st, sqliteMessage(db, rc));

  StmtPtr stmt;
  rc = prepare(db, "INSERT OR REPLACE INTO entries(key, kind, value) VALUES(?1, ?2, ?3)", stmt);
  for (auto it = st.dirty.begin(); rc == SQLITE_OK && it != st.dirty.end(); ++it) {
    const std::string& key = *it;
    const Value& value = st.values.at(key);
    sqlite3_stmt* s = stmt.get();
    rc = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 2, kKindNames[value.index()], -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) {
      if (const auto* i = std::get_if<std::int32_t>(&value)) {
        rc = sqlite3_bind_int64(s, 3, *i);
      } else if (const auto* f = std::get_if<float>(&value)) {
        rc = sqlite3_bind_int64(s, 3, std::bit_cast<std::uint32_t>(*f));
      } else {
        const std::string& text = std::get<std::string>(value);
        // A non-null pointer even for "", so the value is '' and not NULL.
        rc = sqlite3_bind_text64(s, 3, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(s);
      rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
  if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
  if (rc != SQLITE_OK) {
    std::string why = sqliteMessage(db, rc);
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    return reportSaveFailure(st, why);
  }
  st.dirty.clear();
  st.saveFailureReported = false;
}

void closeStore(State& st) {
  save(st);
  st.db.reset();
  st.values.clear();
  st.dirty.clear();
  st.open = false;
  st.saveFailureReported = false;
}

void saveAtExit() { SavedState::Close(); }

// ---- dumping ---------------------------------------------------------------

// `s` with every byte that does not belong to a well-formed UTF-8 sequence
// replaced by U+FFFD.
std::string validUtf8(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  while (i < s.size()) {
    unsigned char c = byte(i);
    std::size_t len = c < 0x80                   ? 1
                      : (c >= 0xC2 && c <= 0xDF) ? 2
                      : (c >= 0xE0 && c <= 0xEF) ? 3
                      : (c >= 0xF0 && c <= 0xF4) ? 4
                                                 : 0;
    bool ok = len > 0 && i + len <= s.size();
    for (std::size_t k = 1; ok && k < len; ++k) ok = (byte(i + k) & 0xC0) == 0x80;
    if (ok && len == 3) {
      unsigned char c1 = byte(i + 1);
      ok = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 > 0x9F);  // overlong, surrogates
    }
    if (ok && len == 4) {
      unsigned char c1 = byte(i + 1);
      ok = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 > 0x8F);  // overlong, above U+10FFFF
    }
    if (ok) {
      out.append(s, i, len);
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

}  // namespace

int SavedState::GetInt(std::string_view key, int defaultValue) noexcept {
  const auto* v = read<std::int32_t>(key);
  return v ? *v : defaultValue;
}

float SavedState::GetFloat(std::string_view key, float defaultValue) noexcept {
  const auto* v = read<float>(key);
  return v ? *v : defaultValue;
}

std::string SavedState::GetString(std::string_view key, std::string_view defaultValue) noexcept {
  try {
    const auto* v = read<std::string>(key);
    return v ? *v : std::string(defaultValue);
  } catch (...) {
    return {};
  }
}

void SavedState::SetInt(std::string_view key, int value) noexcept { write(key, Value(std::in_place_index<0>, value)); }

void SavedState::SetFloat(std::string_view key, float value) noexcept {
  write(key, Value(std::in_place_index<1>, value));
}

void SavedState::SetString(std::string_view key, std::string_view value) noexcept {
  try {
    write(key, Value(std::in_place_index<2>, value));
  } catch (...) {
  }
}

bool SavedState::HasKey(std::string_view key) noexcept {
  const State& st = state();
  return st.values.find(key) != st.values.end();
}

void SavedState::Save() noexcept {
  try {
    save(state());
  } catch (const std::exception& e) {
    reportSaveFailure(state(), e.what());
  } catch (...) {
    reportSaveFailure(state(), "unknown error");
  }
}

OpenReport SavedState::Open(const std::filesystem::path& file) noexcept {
  OpenReport report;
  try {
    State& st = state();
    closeStore(st);
    report.file = file;
    if (!st.exitHookInstalled) st.exitHookInstalled = std::atexit(saveAtExit) == 0;

    std::error_code ec;
    if (file.has_parent_path())
      std::filesystem::create_directories(file.parent_path(), ec);  // a failure shows when opening

    Inspection found = inspectAndPrepare(file);
    if (found.verdict == Inspection::Verdict::Bad) {
      std::string why = found.reason;
      found.db.reset();
      std::string moveFailure = oneLine(moveAside(file, report.movedTo));
      if (!moveFailure.empty()) {
        report.outcome = OpenReport::Outcome::Failed;
        report.message = "The saved data in " + file.string() + " is corrupt (" + why +
                         ") and could not be moved aside (" + moveFailure + ").";
        return report;
      }
      found = inspectAndPrepare(file);
      if (found.verdict == Inspection::Verdict::Fresh) {
        report.outcome = OpenReport::Outcome::MovedAsideCorrupt;
        report.message = "The saved data in " + file.string() + " was corrupt (" + why + "); it was moved to " +
                         report.movedTo.string() + " and the game starts with fresh saved data.";
      } else {
        found = failed("after moving the corrupt file to " + report.movedTo.string() +
                       ", a new one could not be made: " + found.reason);
      }
    }
    if (found.verdict == Inspection::Verdict::Failed) {
      report.outcome = OpenReport::Outcome::Failed;
      report.message = "The saved data in " + file.string() + " cannot be kept (" + found.reason + ").";
      return report;
    }

    if (report.outcome != OpenReport::Outcome::MovedAsideCorrupt) {
      report.outcome =
          found.verdict == Inspection::Verdict::Ours ? OpenReport::Outcome::Loaded : OpenReport::Outcome::Created;
    }
    report.keysLoaded = found.values.size();
    st.values = std::move(found.values);
    st.db = std::move(found.db);
    st.open = true;
    report.message = oneLine(std::move(report.message));
  } catch (const std::exception& e) {
    closeStore(state());
    report.outcome = OpenReport::Outcome::Failed;
    report.message = "The saved data in " + file.string() + " cannot be kept (" + e.what() + ").";
  } catch (...) {
    closeStore(state());
    report.outcome = OpenReport::Outcome::Failed;
    report.message = "The saved data cannot be kept.";
  }
  return report;
}

void SavedState::OpenInMemory() noexcept {
  try {
    State& st = state();
    closeStore(st);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    bool damaged = false;
    if (rc == SQLITE_OK && prepareForUse(db.get(), true, damaged).empty()) st.db = std::move(db);
    st.open = true;  // without a database Save simply keeps nothing
  } catch (...) {
  }
}

void SavedState::Close() noexcept {
  try {
    closeStore(state());
  } catch (...) {
  }
}

bool SavedState::IsOpen() noexcept { return state().open; }

std::vector<std::string> SavedState::UnsavedKeys() noexcept {
  try {
    const State& st = state();
    return std::vector<std::string>(st.dirty.begin(), st.dirty.end());
  } catch (...) {
    return {};
  }
}

nlohmann::json SavedState::Dump() noexcept {
  try {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : state().values) {
      nlohmann::json entry;
      entry["kind"] = kKindNames[value.index()];
      if (const auto* i = std::get_if<std::int32_t>(&value)) {
        entry["value"] = *i;
      } else if (const auto* f = std::get_if<float>(&value)) {
        entry["value"] = *f;  // nlohmann serializes NaN and infinities as null
      } else {
        entry["value"] = validUtf8(std::get<std::string>(value));
      }
      if (state().dirty.count(key) != 0) entry["unsaved"] = true;
      out[validUtf8(key)] = std::move(entry);
    }
    return out;
  } catch (...) {
    return nlohmann::json::object();
  }
}

std::vector<StoredValue> SavedState::Entries() noexcept {
  try {
    std::vector<StoredValue> out;
    for (const auto& [key, value] : state().values) {
      StoredValue entry;
      entry.key = key;
      if (const auto* i = std::get_if<std::int32_t>(&value)) {
        entry.kind = StoredValue::Kind::Int;
        entry.intValue = *i;
      } else if (const auto* f = std::get_if<float>(&value)) {
        entry.kind = StoredValue::Kind::Float;
        entry.floatValue = *f;
      } else {
        entry.kind = StoredValue::Kind::String;
        entry.stringValue = std::get<std::string>(value);
      }
      out.push_back(std::move(entry));
    }
    return out;
  } catch (...) {
    return {};
  }
}

}  // namespace engine
