#include "engine/services/saved_state.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/services/file_identity.h"
#include "engine/services/internal/store_files.h"

// File format (user_version 2):
//   CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL,
//                        checksum INTEGER NOT NULL) WITHOUT ROWID
//   kind 'int'    value INTEGER, a signed 32-bit number
//   kind 'float'  value INTEGER, the float's 32 bits (0 .. 2^32-1), so every
//                 float, -0 and NaN payloads included, comes back bit for bit
//   kind 'string' value TEXT, the bytes as written (any bytes, NULs included)
//   checksum      the CRC-32 of the row as text (rowChecksum): SQLite checks its
//                 pages but not the data in them, and a flipped bit in a key
//                 or value would load as a real one
// Format 1 is the same without the checksum; it is rewritten as format 2
// when opened. A higher format is a newer game's and is left alone.
// PRAGMA application_id marks the file as ours; a SQLite file without it is
// foreign unless it is completely empty.
// Journal: WAL (rollback journal where WAL is unavailable), synchronous=FULL
// (but for the test write at open, which changes nothing: prepareForUse).
// The store file itself carries an flock for as long as it is open, so no
// second game writes to it under any name (another data folder linking to
// it, a lock file removed).

namespace engine {
namespace {

using namespace store_files;

constexpr std::int32_t kApplicationId = 0x4C534947;  // "LSIG"
constexpr std::int32_t kSchemaVersion = 2;
// The format before rows carried checksums; still read, and upgraded.
constexpr std::int32_t kUncheckedVersion = 1;

using Value = std::variant<std::int32_t, float, std::string>;  // index = kind

/// A key's value, and whether it has reached the file: a flag in place of a
/// list of changed keys, so that a changed value costs no allocation.
struct Entry {
  Value value;
  bool unsaved = false;
};
using ValueMap = std::map<std::string, Entry, std::less<>>;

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
  ValueMap values;
  std::size_t unsavedCount = 0;  ///< entries changed since the last Save
  /// Empty map nodes with room for a key: a key written for the first time
  /// in the middle of play (a challenge met) takes one of these and
  /// allocates nothing. Stocked at open and after each save.
  std::vector<ValueMap::node_type> spareNodes;
  DbPtr db;  ///< null while no store is open, or after a failed Open
  /// Set while the log holds nothing but the test write of the open, which
  /// changed no value, so that closing has nothing to make durable:
  /// SQLite's data_version then, which moves when another connection
  /// commits (a tool writing to the file while the game runs).
  std::optional<std::int64_t> logOnlyProbedAt;
  bool open = false;
  bool saveFailureReported = false;
  bool exitHookInstalled = false;
  /// The file `db` writes to; empty while no file is open (or in memory).
  std::filesystem::path file;
  /// What was at `file` when it was opened: anything else there now means
  /// the file was replaced or deleted under the game.
  FileId fileId;
  int lockFd = -1;  ///< holds the flock on the store file; -1 when none
  /// The store's own log and index, as SQLite made them beside the file
  /// `file` leads to (through a symbolic link, beside its target).
  std::filesystem::path walPath, shmPath;
  std::optional<FileId> walId, shmId;
  std::optional<LostStoreFile> lost;
};

// Never destroyed: components may touch the store from their destructors at
// program end. A normal end saves through the atexit hook installed by Open.
State& state() noexcept {
  static State* s = new State;
  return *s;
}

// The value is `raw` already, of the same kind; a float by its bits.
bool holds(const Value& v, std::int32_t raw) {
  const auto* i = std::get_if<std::int32_t>(&v);
  return i != nullptr && *i == raw;
}
bool holds(const Value& v, float raw) {
  const auto* f = std::get_if<float>(&v);
  return f != nullptr && std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(raw);
}
bool holds(const Value& v, std::string_view raw) {
  const auto* text = std::get_if<std::string>(&v);
  return text != nullptr && *text == raw;
}

void assign(Value& v, std::int32_t raw) { v.emplace<std::int32_t>(raw); }
void assign(Value& v, float raw) { v.emplace<float>(raw); }
void assign(Value& v, std::string_view raw) {
  if (auto* text = std::get_if<std::string>(&v)) {
    text->assign(raw);  // in the room it has
  } else {
    v.emplace<std::string>(raw);
  }
}

void markUnsaved(State& st, Entry& entry) {
  if (entry.unsaved) return;
  entry.unsaved = true;
  ++st.unsavedCount;
}

void markAllUnsaved(State& st) {
  for (auto& [key, entry] : st.values) markUnsaved(st, entry);
}

void markAllSaved(State& st) {
  for (auto& [key, entry] : st.values) entry.unsaved = false;
  st.unsavedCount = 0;
}

constexpr std::size_t kSpareNodes = 32;     // more keys than a level writes for the first time
constexpr std::size_t kSpareKeyBytes = 47;  // longer than any key of the game's
void stockSpareNodes(State& st) {
  st.spareNodes.reserve(kSpareNodes);
  ValueMap making;
  while (st.spareNodes.size() < kSpareNodes) {
    std::string key;
    key.reserve(kSpareKeyBytes);
    st.spareNodes.push_back(making.extract(making.emplace(std::move(key), Entry{}).first));
  }
}

// CRC-32 (zlib's) of the row as text: the kind, a line break, the key's
// length in bytes in decimal, a line break, the key's bytes, then the value
// as stored (a number in decimal, a string as its bytes). Any flipped bit
// changes it; a tool that seeds a store (scripts/gallery) computes the same.
std::uint32_t rowChecksum(std::string_view key, const Value& value) {
  // piece by piece: CRC-32 runs on over the pieces as over their concatenation
  uLong crc = crc32_z(0, nullptr, 0);
  auto add = [&crc](std::string_view piece) {
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(piece.data()), piece.size());
  };
  char number[24];
  auto decimal = [&number](auto n) {
    return std::string_view(number,
                            static_cast<std::size_t>(std::to_chars(number, number + sizeof number, n).ptr - number));
  };
  add(kKindNames[value.index()]);
  add("\n");
  add(decimal(key.size()));
  add("\n");
  add(key);
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    add(decimal(*i));
  } else if (const auto* f = std::get_if<float>(&value)) {
    add(decimal(std::bit_cast<std::uint32_t>(*f)));
  } else {
    add(std::get<std::string>(value));
  }
  return static_cast<std::uint32_t>(crc);
}

ValueMap::iterator insertNew(State& st, ValueMap::iterator hint, std::string_view key, const auto& raw) {
  if (!st.spareNodes.empty() && key.size() <= st.spareNodes.back().key().capacity()) {
    ValueMap::node_type node = std::move(st.spareNodes.back());
    st.spareNodes.pop_back();
    node.key().assign(key);
    assign(node.mapped().value, raw);
    return st.values.insert(hint, std::move(node));
  }
  Entry entry;
  assign(entry.value, raw);
  return st.values.emplace_hint(hint, std::string(key), std::move(entry));
}

void write(std::string_view key, const auto& raw) noexcept {
  try {
    State& st = state();
    auto it = st.values.lower_bound(key);
    if (it != st.values.end() && it->first == key) {
      if (holds(it->second.value, raw)) return;  // some keys are written every frame
      assign(it->second.value, raw);
    } else {
      it = insertNew(st, it, key, raw);
    }
    markUnsaved(st, it->second);
  } catch (...) {
    // Out of memory: the write is lost, the game goes on.
  }
}

template <typename T>
const T* read(std::string_view key) noexcept {
  const State& st = state();
  auto it = st.values.find(key);
  if (it == st.values.end()) return nullptr;
  return std::get_if<T>(&it->second.value);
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
  enum class Verdict { Ours, Fresh, Bad, Newer, Failed };
  Verdict verdict = Verdict::Failed;
  std::string reason;  ///< for Bad, Newer and Failed: what is wrong, in a few words
  DbPtr db;            ///< open for Ours and Fresh
  /// For Ours, every key; for Bad, the rows that were intact when only
  /// some rows were damaged (the file as a whole was sound).
  ValueMap values;
  std::size_t damagedRows = 0;
  std::int64_t version = 0;  ///< the format the file was in
  /// After prepareForUse: the log holds only its test write (see State).
  std::optional<std::int64_t> logOnlyProbedAt;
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

// A row's value as the format holds it; empty and `why` set when the row
// is not a valid entry.
std::optional<Value> rowValue(sqlite3_stmt* s, std::string& why) {
  const char* kindText = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
  std::string_view kind(kindText, static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
  int valueType = sqlite3_column_type(s, 2);
  if (kind == "int") {
    std::int64_t v = sqlite3_column_int64(s, 2);
    if (valueType != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
      why = "the int value of a key is not a 32-bit integer";
      return std::nullopt;
    }
    return Value(std::in_place_index<0>, static_cast<std::int32_t>(v));
  }
  if (kind == "float") {
    std::int64_t v = sqlite3_column_int64(s, 2);
    if (valueType != SQLITE_INTEGER || v < 0 || v > std::numeric_limits<std::uint32_t>::max()) {
      why = "the float value of a key is not 32 float bits";
      return std::nullopt;
    }
    return Value(std::in_place_index<1>, std::bit_cast<float>(static_cast<std::uint32_t>(v)));
  }
  if (kind == "string") {
    if (valueType != SQLITE_TEXT && valueType != SQLITE_BLOB) {
      why = "the string value of a key is not text";
      return std::nullopt;
    }
    const void* bytes =
        valueType == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(s, 2)) : sqlite3_column_blob(s, 2);
    std::size_t size = static_cast<std::size_t>(sqlite3_column_bytes(s, 2));
    // a zero-length blob gives null bytes, size 0
    return Value(std::in_place_index<2>, std::string(static_cast<const char*>(bytes), size));
  }
  why = "a key has the unknown kind " + shown(kind);
  return std::nullopt;
}

// The row a damaged one was before one bit of its key, its value or its
// checksum flipped. CRC-32 tells any two single-bit changes of a row this
// short apart, so at most one candidate can match; more than one would
// mean more damage than one bit, and then none is taken. Longer rows than
// this are not tried: the game's are short, and each try costs a checksum.
constexpr std::size_t kLongestMendedRow = 512;

std::optional<std::pair<std::string, Value>> mendRow(const std::string& key, const Value& value, std::int64_t stored) {
  if (std::has_single_bit(static_cast<std::uint64_t>(stored) ^ rowChecksum(key, value))) return {{key, value}};
  const auto* text = std::get_if<std::string>(&value);
  if (key.size() + (text ? text->size() : 8) > kLongestMendedRow) return std::nullopt;
  std::optional<std::pair<std::string, Value>> found;
  int matches = 0;
  auto consider = [&](const std::string& k, const Value& v) {
    if (static_cast<std::int64_t>(rowChecksum(k, v)) != stored) return;
    ++matches;
    found.emplace(k, v);
  };
  auto flipsOf = [](const std::string& bytes, const auto& each) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      for (int bit = 0; bit < 8; ++bit) {
        std::string flipped = bytes;
        flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
        each(flipped);
      }
    }
  };
  flipsOf(key, [&](const std::string& k) { consider(k, value); });
  if (text) {
    flipsOf(*text, [&](const std::string& t) { consider(key, Value(std::in_place_index<2>, t)); });
  } else {
    // the number as the file holds it, up to 8 bytes wide
    const std::int64_t stored64 = std::holds_alternative<std::int32_t>(value)
                                      ? std::get<std::int32_t>(value)
                                      : static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(std::get<float>(value)));
    for (int bit = 0; bit < 64; ++bit) {
      const std::int64_t n =
          static_cast<std::int64_t>(static_cast<std::uint64_t>(stored64) ^ (std::uint64_t{1} << bit));
      if (std::holds_alternative<std::int32_t>(value)) {
        if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
          consider(key, Value(std::in_place_index<0>, static_cast<std::int32_t>(n)));
      } else if (n >= 0 && n <= std::numeric_limits<std::uint32_t>::max()) {
        consider(key, Value(std::in_place_index<1>, std::bit_cast<float>(static_cast<std::uint32_t>(n))));
      }
    }
  }
  if (matches != 1) return std::nullopt;
  return found;
}

// Reads every row of our table. A row that is not a valid entry, or that
// does not match its checksum, is damaged: it is counted and left out
// (unless mendRow finds it again), and the first such reason kept. Bad with
// the intact and mended rows when any was damaged.
Inspection loadRows(sqlite3* db, Inspection result) {
  const bool checked = result.version >= kSchemaVersion;
  StmtPtr stmt;
  int rc = prepare(
      db, checked ? "SELECT key, kind, value, checksum FROM entries" : "SELECT key, kind, value FROM entries", stmt);
  if (rc != SQLITE_OK) {
    if (isDamage(rc)) return fromSqliteError(db, rc, "reading the store failed");
    return bad("its table does not have the store's columns (" + sqliteMessage(db, rc) + ")");
  }
  std::string firstDamage;
  std::size_t rows = 0, mended = 0;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = stmt.get();
    ++rows;
    std::string why;
    std::optional<Value> value;
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_TEXT) {
      why = "a row has a key or kind that is not text";
    } else {
      value = rowValue(s, why);
    }
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    if (value && checked &&
        (sqlite3_column_type(s, 3) != SQLITE_INTEGER ||
         sqlite3_column_int64(s, 3) != static_cast<std::int64_t>(rowChecksum(key, *value)))) {
      why = "a key or its value does not match its checksum";
      auto found =
          sqlite3_column_type(s, 3) == SQLITE_INTEGER ? mendRow(key, *value, sqlite3_column_int64(s, 3)) : std::nullopt;
      if (found && result.values.count(found->first) == 0) {
        ++mended;
        ++result.damagedRows;
        if (firstDamage.empty()) firstDamage = why;
        result.values.emplace(std::move(found->first), Entry{std::move(found->second)});
        continue;
      }
      value.reset();
    }
    if (!value) {
      ++result.damagedRows;
      if (firstDamage.empty()) firstDamage = why;
      continue;
    }
    if (!result.values.emplace(std::move(key), Entry{std::move(*value)}).second) return bad("a key appears twice");
  }
  if (rc != SQLITE_DONE) return fromSqliteError(db, rc, "reading the store failed");
  if (result.damagedRows > 0) {
    std::string mendedText;
    if (mended > 0)
      mendedText = "; " +
                   (mended == result.damagedRows ? std::string(mended == 1 ? "it" : "all") : std::to_string(mended)) +
                   (mended == 1 ? " was" : " were") + " mended by its checksum";
    Inspection damaged = bad(std::to_string(result.damagedRows) + " of its " + std::to_string(rows) +
                             (rows == 1 ? " value" : " values") + (result.damagedRows == 1 ? " is" : " are") +
                             " damaged: " + firstDamage + mendedText);
    damaged.values = std::move(result.values);
    damaged.damagedRows = result.damagedRows;
    damaged.version = result.version;
    return damaged;
  }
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

  // Every read below in one transaction: each on its own would take and
  // drop SQLite's locks and check the file again, which is most of what
  // opening a small store costs.
  if ((rc = exec(db.get(), "BEGIN")) != SQLITE_OK) return fromSqliteError(db.get(), rc, "reading it failed");
  struct EndRead {
    sqlite3* db;
    ~EndRead() {
      if (!sqlite3_get_autocommit(db)) exec(db, "COMMIT");
    }
  } endRead{db.get()};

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
  if (version > kSchemaVersion) {
    // A newer game's progress: an older game must neither read it as
    // damaged nor write to it.
    Inspection newer;
    newer.verdict = Inspection::Verdict::Newer;
    newer.reason =
        "format " + std::to_string(version) + ", this Lift Siege reads up to format " + std::to_string(kSchemaVersion);
    newer.version = version;
    return newer;
  }
  if (version != kSchemaVersion && version != kUncheckedVersion)
    return bad("its format version " + std::to_string(version) + " is unknown");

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
  result.version = version;
  result = loadRows(db.get(), std::move(result));
  if (result.verdict == Inspection::Verdict::Ours) result.db = std::move(db);
  return result;
}

constexpr const char* kCreateTable =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL,"
    " checksum INTEGER NOT NULL) WITHOUT ROWID;";

enum class Rows { All, Unsaved };

// Writes the rows of `values` (every one, or the unsaved ones) inside the caller's transaction.
int insertRows(sqlite3* db, const ValueMap& values, Rows which) {
  StmtPtr stmt;
  int rc = prepare(db, "INSERT OR REPLACE INTO entries(key, kind, value, checksum) VALUES(?1, ?2, ?3, ?4)", stmt);
  for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
    if (which == Rows::Unsaved && !it->second.unsaved) continue;
    const std::string& key = it->first;
    const Value& value = it->second.value;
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
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(s, 4, rowChecksum(key, value));
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(s);
      rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
  return rc;
}

// A store of the format before checksums, rewritten in the current format
// in one transaction: a kill on the way leaves the old one as it was.
std::string upgrade(sqlite3* db, const ValueMap& values) {
  std::string script = std::string("BEGIN IMMEDIATE; DROP TABLE entries;") + kCreateTable;
  int rc = exec(db, script.c_str());
  if (rc == SQLITE_OK) rc = insertRows(db, values, Rows::All);
  std::string done = "PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
  if (rc == SQLITE_OK) rc = exec(db, done.c_str());
  if (rc == SQLITE_OK) return {};
  std::string why = "upgrading the store to the current format failed: " + sqliteMessage(db, rc);
  if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
  return why;
}

// Journal and schema for a file found Ours or Fresh. Empty on success, else
// why not; `damaged` tells that SQLite found the file damaged on the way.
// `logWasEmpty`: no log beside the file held anything when it was opened.
// `onlyProbedAt` is set when the log now holds nothing but the test write (see State).
std::string prepareForUse(sqlite3* db, bool fresh, bool logWasEmpty, bool& damaged,
                          std::optional<std::int64_t>& onlyProbedAt) {
  damaged = false;
  onlyProbedAt.reset();
  int rc = SQLITE_OK;
  bool wal = false;
  {
    StmtPtr stmt;
    rc = prepare(db, "PRAGMA journal_mode = WAL", stmt);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) return "setting the journal mode failed: " + sqliteMessage(db, rc);
    // A file system without shared memory keeps the rollback journal:
    // with synchronous=FULL it is just as durable.
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    wal = mode != nullptr && std::strcmp(mode, "wal") == 0;
  }
  if ((rc = exec(db, "PRAGMA synchronous = FULL")) != SQLITE_OK)
    return "setting synchronous mode failed: " + sqliteMessage(db, rc);
  if (fresh) {
    std::string schema = std::string("BEGIN IMMEDIATE;") + kCreateTable +
                         "PRAGMA application_id = " + std::to_string(kApplicationId) +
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
    // creating the table was a commit like every Save's: it stands for the test write below
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
  }
  // A test write, committed like every Save: a store that opens but cannot
  // take a write (full disk, a folder that refuses the log file, a log file
  // that is not one) shows now, before the player plays, and not at the
  // first Save when the run is already lost.
  // The version the file has is written back: an older format stays marked
  // as such until its upgrade has committed.
  // It changes only the first page's header, and there only the change
  // counter SQLite keeps, so a power loss can take no value with it (the
  // header is old or new, within one sector): over an empty log it is not
  // synced, nor is its copy into the file at close (closeStore), and a run
  // that changes nothing makes the disk wait for nothing. A log that held
  // frames, a kill's leftovers, keeps every sync: those frames are values.
  const bool quietProbe = wal && logWasEmpty;
  if (quietProbe && (rc = exec(db, "PRAGMA synchronous = OFF")) != SQLITE_OK)
    return "setting synchronous mode failed: " + sqliteMessage(db, rc);
  std::int64_t version = 0;
  if ((rc = queryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) {
    damaged = isDamage(rc);
    return "reading its header failed: " + sqliteMessage(db, rc);
  }
  std::string probe = "BEGIN IMMEDIATE; PRAGMA user_version = " + std::to_string(version) + "; COMMIT;";
  if ((rc = exec(db, probe.c_str())) != SQLITE_OK) {
    std::string why = "a test write failed: " + sqliteMessage(db, rc);
    damaged = isDamage(rc);
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    return why;
  }
  if (quietProbe) {
    if ((rc = exec(db, "PRAGMA synchronous = FULL")) != SQLITE_OK)
      return "setting synchronous mode failed: " + sqliteMessage(db, rc);
    std::int64_t dataVersion = 0;
    if (queryInt(db, "PRAGMA data_version", dataVersion) == SQLITE_OK) onlyProbedAt = dataVersion;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {};
}

// The log beside `file` (where SQLite puts it: beside the file a link leads
// to) may hold frames not yet in the file: it is there and not empty, or
// whether it is cannot be told.
bool logMayHoldFrames(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path real = std::filesystem::canonical(file, ec);
  if (ec) real = file;
  struct stat info {};
  if (::stat(withSuffix(real, "-wal").c_str(), &info) != 0) return errno != ENOENT;
  return info.st_size > 0;
}

// inspect, then prepareForUse on a usable file (upgrading an older
// format): the verdict after both.
Inspection inspectAndPrepare(const std::filesystem::path& file) {
  const bool logWasEmpty = !logMayHoldFrames(file);  // before SQLite opens it
  Inspection found = inspect(file);
  if (found.verdict != Inspection::Verdict::Ours && found.verdict != Inspection::Verdict::Fresh) return found;
  bool damaged = false;
  std::string why = prepareForUse(found.db.get(), found.verdict == Inspection::Verdict::Fresh, logWasEmpty, damaged,
                                  found.logOnlyProbedAt);
  if (why.empty() && found.verdict == Inspection::Verdict::Ours && found.version == kUncheckedVersion) {
    why = upgrade(found.db.get(), found.values);
    found.logOnlyProbedAt.reset();
  }
  if (why.empty()) return found;
  found.db.reset();
  return damaged ? bad(why) : failed(why);  // both make it one line
}

// The log and index SQLite keeps beside an open store, as they are now.
void recordCompanions(State& st) {
  FileId id;
  std::error_code ec;
  std::filesystem::path real = std::filesystem::canonical(st.file, ec);
  if (ec) real = st.file;
  st.walPath = withSuffix(real, "-wal");
  st.shmPath = withSuffix(real, "-shm");
  st.walId = fileIdOf(st.walPath, id) ? std::optional<FileId>(id) : std::nullopt;
  st.shmId = fileIdOf(st.shmPath, id) ? std::optional<FileId>(id) : std::nullopt;
}

// ---- saving ----------------------------------------------------------------

void reportSaveFailure(State& st, const std::string& why) {
  if (st.saveFailureReported) return;
  st.saveFailureReported = true;
  std::cerr << "liftsiege: saving the store failed (will retry on the next save): " << why << '\n';
}

bool stillAtItsPath(const State& st) {
  if (st.file.empty()) return true;
  FileId now;
  return fileIdOf(st.file, now) && now == st.fileId;
}

// Removes `path` when it is still the file `id` says (the store's own).
void removeIfOurs(const std::filesystem::path& path, const std::optional<FileId>& id) {
  FileId now;
  if (id && fileIdOf(path, now) && now == *id) ::unlink(path.c_str());
}

// Makes `<original>.kept-N`, a fresh store file, and opens it as the
// store's file. Empty on success, else why not.
std::string openKeptFile(State& st, const std::filesystem::path& original) {
  std::error_code ec;
  // beside it, even when its folder was removed with it
  if (original.has_parent_path()) std::filesystem::create_directories(original.parent_path(), ec);
  std::string why = "no free name for it";
  for (int n = 1; n < 100000; ++n) {
    std::filesystem::path target = withSuffix(original, (".kept-" + std::to_string(n)).c_str());
    if (pathTaken(target) || pathTaken(withSuffix(target, "-wal")) || pathTaken(withSuffix(target, "-journal")) ||
        pathTaken(withSuffix(target, kIndexCompanion)))
      continue;
    int fd = -1;
    FileId id;
    Lock lock = lockStoreFile(target, Create::Exclusive, fd, id, why);
    if (lock == Lock::Busy || (lock == Lock::Impossible && pathTaken(target))) continue;
    if (lock != Lock::Taken) return why;
    Inspection made = inspectAndPrepare(target);
    if (made.verdict != Inspection::Verdict::Fresh) {
      unlock(fd);
      return made.reason;
    }
    st.db = std::move(made.db);
    st.file = target;
    st.fileId = id;
    st.lockFd = fd;
    recordCompanions(st);
    return {};
  }
  return why;
}

// The store's file is no longer at its path: another file is there (a
// backup put back), or none. Nothing more goes there. The log and index
// beside it are the store's own and hold pages of the file that is gone:
// SQLite would apply them to whatever file has the name now, so they go.
// Every value (all are in memory) goes to a new file beside it instead.
void leaveLostFile(State& st) {
  const std::filesystem::path original = st.lost ? st.lost->file : st.file;
  const bool gone = !pathTaken(st.file);
  sqlite3_db_config(st.db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  st.db.reset();
  removeIfOurs(st.walPath, st.walId);
  removeIfOurs(st.shmPath, st.shmId);
  unlock(st.lockFd);
  st.walId.reset();
  st.shmId.reset();
  st.file.clear();
  st.logOnlyProbedAt.reset();
  markAllUnsaved(st);

  std::string why = openKeptFile(st, original);
  LostStoreFile lost;
  lost.file = original;
  std::string what = "The saved data in " + original.string() +
                     (gone ? " was deleted" : " was replaced by another file") +
                     " while the game was running; nothing more was written there";
  if (why.empty()) {
    lost.keptIn = st.file;
    lost.message = what + ", and this run's progress is in " + st.file.string() + " (rename it to " +
                   original.filename().string() + " to play on with it).";
  } else {
    lost.message = what + ", and no file could be made beside it for this run's progress (" + oneLine(why) + ").";
  }
  st.lost = std::move(lost);
}

// One transaction of every changed key. False when the file turned out to
// have been replaced during it, so that what was written went nowhere.
bool saveOnce(State& st) {
  if (!st.db) return true;
  if (!stillAtItsPath(st)) {
    leaveLostFile(st);
    if (!st.db) {
      reportSaveFailure(st, st.lost->message);
      return true;
    }
  }
  if (st.unsavedCount == 0) return true;
  sqlite3* db = st.db.get();
  st.logOnlyProbedAt.reset();  // from here on the log may hold a value
  int rc = exec(db, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) {
    reportSaveFailure(st, sqliteMessage(db, rc));
    return true;
  }
  rc = insertRows(db, st.values, Rows::Unsaved);
  if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
  if (rc != SQLITE_OK) {
    std::string why = sqliteMessage(db, rc);
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    reportSaveFailure(st, why);
    return true;
  }
  if (!stillAtItsPath(st)) return false;
  markAllSaved(st);
  st.saveFailureReported = false;
  return true;
}

void save(State& st) {
  // a file replaced again and again gets a new file each time, up to a point
  constexpr int kMostTries = 3;
  for (int i = 0; i < kMostTries && !saveOnce(st); ++i) {
  }
}

void closeStore(State& st) {
  save(st);
  // SQLite copies the log into the file as it closes; when the log holds
  // only the test write, that copies no value, and syncing it would only
  // make an unchanged run wait for the disk
  std::int64_t dataVersion = 0;
  if (st.db && st.logOnlyProbedAt && queryInt(st.db.get(), "PRAGMA data_version", dataVersion) == SQLITE_OK &&
      dataVersion == *st.logOnlyProbedAt)
    exec(st.db.get(), "PRAGMA synchronous = OFF");
  st.logOnlyProbedAt.reset();
  st.db.reset();
  unlock(st.lockFd);  // after SQLite let go of the file: closing it earlier would drop SQLite's locks
  st.file.clear();
  st.walId.reset();
  st.shmId.reset();
  st.values.clear();
  st.unsavedCount = 0;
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

void SavedState::SetInt(std::string_view key, int value) noexcept { write(key, std::int32_t{value}); }

void SavedState::SetFloat(std::string_view key, float value) noexcept { write(key, value); }

void SavedState::SetString(std::string_view key, std::string_view value) noexcept { write(key, value); }

bool SavedState::HasKey(std::string_view key) noexcept {
  const State& st = state();
  return st.values.find(key) != st.values.end();
}

void SavedState::Save() noexcept {
  try {
    save(state());
    stockSpareNodes(state());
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
    st.lost.reset();
    report.file = file;
    if (!st.exitHookInstalled) st.exitHookInstalled = std::atexit(saveAtExit) == 0;

    std::error_code ec;
    if (file.has_parent_path())
      std::filesystem::create_directories(file.parent_path(), ec);  // a failure shows when opening

    auto inUse = [&report, &file] {
      report.outcome = OpenReport::Outcome::InUse;
      report.message = "The saved data in " + file.string() +
                       " is in use by another Lift Siege (perhaps through another data folder that links to it).";
      return report;
    };
    int lockFd = -1;
    FileId fileId;
    std::string lockWhy;
    Lock lock = lockStoreFile(file, Create::IfMissing, lockFd, fileId, lockWhy);
    if (lock == Lock::Busy) return inUse();
    if (lock == Lock::Impossible) {
      report.outcome = OpenReport::Outcome::Failed;
      report.message = "The saved data in " + file.string() + " cannot be kept (" + oneLine(lockWhy) + ").";
      return report;
    }
    clearLeftovers(file);

    Inspection found = inspectAndPrepare(file);
    if (found.verdict == Inspection::Verdict::Newer) {
      found.db.reset();
      unlock(lockFd);
      report.outcome = OpenReport::Outcome::Newer;
      report.message = "The saved data in " + file.string() + " was saved by a newer Lift Siege (" + found.reason +
                       "); it is left as it is.";
      return report;
    }
    ValueMap salvaged;
    if (found.verdict == Inspection::Verdict::Bad) {
      std::string why = found.reason;
      salvaged = std::move(found.values);
      found.db.reset();
      std::string moveFailure = oneLine(moveAside(file, report.movedTo));
      if (!moveFailure.empty()) {
        unlock(lockFd);
        report.outcome = OpenReport::Outcome::Failed;
        report.message = "The saved data in " + file.string() + " is corrupt (" + why +
                         ") and could not be moved aside (" + moveFailure + ").";
        return report;
      }
      // the lock goes with the moved file; the new one at the name takes its own
      int movedLock = std::exchange(lockFd, -1);
      lock = lockStoreFile(file, Create::IfMissing, lockFd, fileId, lockWhy);
      unlock(movedLock);
      if (lock == Lock::Busy) return inUse();
      found = lock == Lock::Taken ? inspectAndPrepare(file) : failed(lockWhy);
      if (found.verdict == Inspection::Verdict::Fresh) {
        report.outcome = OpenReport::Outcome::MovedAsideCorrupt;
        std::string kept = salvaged.empty()       ? "the game starts with fresh saved data"
                           : salvaged.size() == 1 ? "the game goes on with the 1 value kept from it"
                                                  : "the game goes on with the " + std::to_string(salvaged.size()) +
                                                        " values kept from it";
        report.message = "The saved data in " + file.string() + " was corrupt (" + why + "); it was moved to " +
                         report.movedTo.string() + " and " + kept + ".";
      } else {
        found = failed("after moving the corrupt file to " + report.movedTo.string() +
                       ", a new one could not be made: " + found.reason);
      }
    }
    if (found.verdict == Inspection::Verdict::Failed) {
      unlock(lockFd);
      report.outcome = OpenReport::Outcome::Failed;
      report.message = "The saved data in " + file.string() + " cannot be kept (" + found.reason + ").";
      return report;
    }

    if (report.outcome != OpenReport::Outcome::MovedAsideCorrupt) {
      report.outcome =
          found.verdict == Inspection::Verdict::Ours ? OpenReport::Outcome::Loaded : OpenReport::Outcome::Created;
    }
    st.values =
        report.outcome == OpenReport::Outcome::MovedAsideCorrupt ? std::move(salvaged) : std::move(found.values);
    report.keysLoaded = st.values.size();
    st.db = std::move(found.db);
    st.file = file;
    st.fileId = fileId;
    st.lockFd = lockFd;
    st.logOnlyProbedAt = found.logOnlyProbedAt;
    recordCompanions(st);
    st.open = true;
    if (report.outcome == OpenReport::Outcome::MovedAsideCorrupt && !st.values.empty()) {
      // the intact values go into the new file now, not at the next save
      markAllUnsaved(st);
      save(st);
    }
    stockSpareNodes(st);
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
    st.lost.reset();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    bool damaged = false;
    std::optional<std::int64_t> onlyProbedAt;
    if (rc == SQLITE_OK && prepareForUse(db.get(), true, true, damaged, onlyProbedAt).empty()) st.db = std::move(db);
    st.open = true;  // without a database Save simply keeps nothing
    stockSpareNodes(st);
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

std::optional<LostStoreFile> SavedState::LostFile() noexcept {
  try {
    return state().lost;
  } catch (...) {
    return std::nullopt;
  }
}

std::vector<std::string> SavedState::UnsavedKeys() noexcept {
  try {
    std::vector<std::string> keys;
    for (const auto& [key, entry] : state().values)
      if (entry.unsaved) keys.push_back(key);
    return keys;
  } catch (...) {
    return {};
  }
}

nlohmann::json SavedState::Dump() noexcept {
  try {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, stored] : state().values) {
      const Value& value = stored.value;
      nlohmann::json entry;
      entry["kind"] = kKindNames[value.index()];
      if (const auto* i = std::get_if<std::int32_t>(&value)) {
        entry["value"] = *i;
      } else if (const auto* f = std::get_if<float>(&value)) {
        entry["value"] = *f;  // nlohmann serializes NaN and infinities as null
      } else {
        entry["value"] = validUtf8(std::get<std::string>(value));
      }
      if (stored.unsaved) entry["unsaved"] = true;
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
    for (const auto& [key, stored] : state().values) {
      const Value& value = stored.value;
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
