/*
 * Exercises a process-wide key-value store kept in a SQLite file. Values go in through static
 * setters, can be read from memory at once, and reach the file on Save or Close; Open replaces
 * what is in memory with what the file holds. Since the store is shared by the whole process, the
 * fixture opens it in memory before a test and closes it afterwards, and tests about files close
 * and open it again. Later tests damage files by hand, kill child processes, and put a SQLite file
 * layer underneath that counts syncs and refuses writes.
 */
#include "engine/services/saved_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "engine/services/data_dir.h"
#include "faulty_vfs.h"
#include "test_support.h"

namespace {

using engine::OpenReport;
using engine::SavedState;
using test_support::readFile;
using test_support::runInChild;
using test_support::TempDir;
using test_support::writeFile;
using ::testing::HasSubstr;

using Outcome = OpenReport::Outcome;

// Every test starts from an empty in-memory store and leaves none open.
class SavedStateTest : public ::testing::Test {
 protected:
  void SetUp() override { SavedState::OpenInMemory(); }
  // This runs before the fixture's members are destroyed, so the store saves and lets go of its
  // file while the temporary directory still exists.
  void TearDown() override { SavedState::Close(); }

  // Closes the store and opens `file` again.
  static OpenReport reopen(const std::filesystem::path& file) {
    // Close writes pending changes, so values set just before a reopen are expected in the file
    // even without a Save.
    SavedState::Close();
    return SavedState::Open(file);
  }

  TempDir dir;
  // Initialized from dir, which must therefore stay declared before it.
  std::filesystem::path file = engine::storeFileIn(dir.path());
};

// ---- kinds, defaults, keys -------------------------------------------------

using Expected = std::variant<int, float, std::string>;  // also the kind read

struct ReadCase {
  const char* key;
  Expected defaultValue;
  Expected expected;
};

// The kind held by the default picks the getter, and the result comes back as the same kind.
Expected readAs(const char* key, const Expected& defaultValue) {
  if (const int* i = std::get_if<int>(&defaultValue)) return SavedState::GetInt(key, *i);
  if (const float* f = std::get_if<float>(&defaultValue)) return SavedState::GetFloat(key, *f);
  return SavedState::GetString(key, std::get<std::string>(defaultValue));
}

TEST_F(SavedStateTest, ReadsReturnTheValueOrTheReadersDefault) {
  SavedState::SetInt("i", 7);
  SavedState::SetFloat("f", 2.5f);
  SavedState::SetString("s", "text");

  const ReadCase cases[] = {
      // held kind
      {"i", 3, 7},
      {"f", 1.0f, 2.5f},
      {"s", std::string("d"), std::string("text")},
      // missing key
      {"missing", 3, 3},
      {"missing", -1.5f, -1.5f},
      {"missing", std::string("d"), std::string("d")},
      // another kind than the key holds: the reader's default
      {"f", 3, 3},
      {"s", -4, -4},
      {"i", 9.0f, 9.0f},
      {"s", 0.25f, 0.25f},
      {"i", std::string("d"), std::string("d")},
      {"f", std::string(""), std::string("")},
      // keys compare exactly, letter case included
      {"I", 5, 5},
      {"i ", 5, 5},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string("key \"") + c.key + "\", reading kind " + std::to_string(c.defaultValue.index()));
    // Variants compare their kind before their value, so an int 3 read where a float 3 is expected
    // fails.
    EXPECT_EQ(readAs(c.key, c.defaultValue), c.expected);
  }
}

TEST_F(SavedStateTest, OneArgumentFormsDefaultToZeroAndEmpty) {
  EXPECT_EQ(SavedState::GetInt("missing"), 0);
  EXPECT_EQ(SavedState::GetFloat("missing"), 0.0f);
  EXPECT_EQ(SavedState::GetString("missing"), "");
}

TEST_F(SavedStateTest, HasKeyForEveryKindAndOnlyForWrittenKeys) {
  EXPECT_FALSE(SavedState::HasKey("coins"));
  // The three values equal the defaults of the one-argument getters, so a store that judged
  // presence by the value would fail here.
  SavedState::SetInt("coins", 0);
  SavedState::SetFloat("MusicVolume", 0.0f);
  SavedState::SetString("lastScene", "");
  EXPECT_TRUE(SavedState::HasKey("coins"));
  EXPECT_TRUE(SavedState::HasKey("MusicVolume"));
  EXPECT_TRUE(SavedState::HasKey("lastScene"));
  EXPECT_FALSE(SavedState::HasKey("Coins"));
  // The empty string is a usable key like the others, so it is absent here just because nothing
  // was written under it.
  EXPECT_FALSE(SavedState::HasKey(""));
}

TEST_F(SavedStateTest, AWriteIsSeenAtOnceAndReplacesTheValue) {
  SavedState::SetInt("a3", 1);
  EXPECT_EQ(SavedState::GetInt("a3", 0), 1);
  // The new value is computed from the old one: the read gives 1, not its default by accident,
  // only if the first write is there, as the check before shows.
  SavedState::SetInt("a3", SavedState::GetInt("a3", 1) + 1);
  EXPECT_EQ(SavedState::GetInt("a3", 0), 2);
}

// One change of kind under the same key. The writes are plain function pointers, so the lambdas in
// the table can capture nothing.
struct Replacement {
  const char* name;
  void (*writeFirst)();
  void (*writeSecond)();
  const char* finalKind;
  Expected finalValue;  // read with a default of the final kind
};

TEST_F(SavedStateTest, WritingAnotherKindReplacesTheValueAlsoInTheFile) {
  const Replacement cases[] = {
      {"int to float", [] { SavedState::SetInt("k", 5); }, [] { SavedState::SetFloat("k", 1.5f); }, "float", 1.5f},
      {"int to string", [] { SavedState::SetInt("k", 5); }, [] { SavedState::SetString("k", "five"); }, "string",
       std::string("five")},
      {"float to int", [] { SavedState::SetFloat("k", 1.5f); }, [] { SavedState::SetInt("k", -3); }, "int", -3},
      {"string to int", [] { SavedState::SetString("k", "x"); }, [] { SavedState::SetInt("k", 0); }, "int", 0},
      {"string to float", [] { SavedState::SetString("k", "x"); }, [] { SavedState::SetFloat("k", -0.5f); }, "float",
       -0.5f},
  };
  for (const Replacement& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // Each case needs a missing file, so that the open reports Created. The error code goes unread
    // because that check would show a removal that failed.
    std::filesystem::remove(file, ec);
    ASSERT_EQ(reopen(file).outcome, Outcome::Created);
    c.writeFirst();
    SavedState::Save();  // the old kind is in the file too
    c.writeSecond();
    // The first pass looks at memory, the reopen at the end of the body saves and loads, and the
    // second pass repeats the same checks on what came from the file.
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass == 0 ? "in memory" : "after reopening");
      nlohmann::json dump = SavedState::Dump();
      ASSERT_EQ(dump.size(), 1u);
      EXPECT_EQ(dump["k"]["kind"], c.finalKind);
      // A default of a kind other than the final one must come back unchanged: a final int is
      // asked for as a string, a final float or string as an int.
      Expected otherDefault = c.finalValue.index() == 0 ? Expected(std::string("other")) : Expected(1234);
      EXPECT_EQ(readAs("k", otherDefault), otherDefault) << "the old kind must be gone";
      // A default of the final kind, with a value no case writes, so a value that was lost cannot
      // pass for the stored one.
      Expected sameKindDefault = c.finalValue.index() == 0   ? Expected(777)
                                 : c.finalValue.index() == 1 ? Expected(7.0f)
                                                             : Expected(std::string("d"));
      EXPECT_EQ(readAs("k", sameKindDefault), c.finalValue);
      reopen(file);
    }
  }
}

// ---- round trips through the file ---------------------------------------------

TEST_F(SavedStateTest, IntLimitsRoundTripThroughTheFile) {
  const int values[] = {0, 1, -1, 4, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  ASSERT_EQ(reopen(file).outcome, Outcome::Created);
  for (int v : values) SavedState::SetInt("int" + std::to_string(v), v);
  SavedState::Save();
  ASSERT_EQ(reopen(file).outcome, Outcome::Loaded);
  // The default 42 is not among the values, so a key missing from the file shows up as a wrong
  // number.
  for (int v : values) EXPECT_EQ(SavedState::GetInt("int" + std::to_string(v), 42), v);
}

TEST_F(SavedStateTest, FloatsRoundTripBitForBitThroughTheFile) {
  // These are the floats a detour through decimal text or a double comparison could change: both
  // zeros, the smallest subnormal, the infinities and NaNs. The literal 16777217 is itself rounded
  // to 16777216, the nearest float.
  const float values[] = {
      0.0f,
      -0.0f,
      0.1f,
      -2.5f,
      1.0f / 3.0f,
      16777217.0f,
      std::numeric_limits<float>::min(),
      std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::lowest(),
      std::numeric_limits<float>::epsilon(),
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN(),
      std::bit_cast<float>(std::uint32_t{0xFFC01234}),  // a negative NaN with a payload
      -80.0f,                                           // a volume in decibels
  };
  ASSERT_EQ(reopen(file).outcome, Outcome::Created);
  for (std::size_t i = 0; i < std::size(values); ++i) SavedState::SetFloat("f" + std::to_string(i), values[i]);
  ASSERT_EQ(reopen(file).outcome, Outcome::Loaded);  // Close saves
  for (std::size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(i);
    float back = SavedState::GetFloat("f" + std::to_string(i), 99.0f);
    // The bits are compared because == would fail for a NaN that came back right and would pass
    // for a zero that lost its sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(values[i]));
  }
}

// A value that compares equal but is another float (the zero's sign) is a
// change: a store that asked == would keep the old one on disk.
TEST_F(SavedStateTest, AZeroOverwrittenByTheOtherZeroIsSavedWithItsSign) {
  const std::pair<float, float> overwrites[] = {{0.0f, -0.0f}, {-0.0f, 0.0f}};
  ASSERT_EQ(reopen(file).outcome, Outcome::Created);
  for (std::size_t i = 0; i < std::size(overwrites); ++i)
    SavedState::SetFloat("zero" + std::to_string(i), overwrites[i].first);
  SavedState::Save();
  for (std::size_t i = 0; i < std::size(overwrites); ++i)
    SavedState::SetFloat("zero" + std::to_string(i), overwrites[i].second);
  // Both keys must be marked as changed before the reopen, since Close writes nothing for a key it
  // believes is unchanged.
  EXPECT_EQ(SavedState::UnsavedKeys().size(), std::size(overwrites));
  ASSERT_EQ(reopen(file).outcome, Outcome::Loaded);  // Close saves
  for (std::size_t i = 0; i < std::size(overwrites); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::signbit(SavedState::GetFloat("zero" + std::to_string(i), 1.0f)), std::signbit(overwrites[i].second));
  }
}

TEST_F(SavedStateTest, StringsAndKeysRoundTripByteForByteThroughTheFile) {
  // Strings that hold a NUL are built with an explicit length, because the constructor would
  // otherwise stop at it: 12 covers "embedded", the NUL and "nul".
  const std::string values[] = {
      "",
      "Level1",
      "637450000000000000",
      "it's \"quoted\"",
      "'); DROP TABLE entries; --",
      "%s %d ? ?1 :name @x $y",
      "Ünïcödé — 漢字 — 🚀",
      std::string("embedded\0nul", 12),
      std::string("\xff\xfe not utf-8 \x80", 15),
      "line\nbreak\ttab\r",
      std::string(100000, 'x'),
  };
  ASSERT_EQ(reopen(file).outcome, Outcome::Created);
  for (std::size_t i = 0; i < std::size(values); ++i) {
    SavedState::SetString("s" + std::to_string(i), values[i]);
    // Here the text is the key and the index the value, so the key column meets the same quotes,
    // NULs and invalid UTF-8 as the value column.
    SavedState::SetInt(values[i], static_cast<int>(i));  // the same bytes as keys
  }
  SavedState::Save();
  OpenReport report = reopen(file);
  ASSERT_EQ(report.outcome, Outcome::Loaded);
  // Each round wrote two keys and no two of them are equal, so the 11 strings give 22.
  EXPECT_EQ(report.keysLoaded, 2 * std::size(values));
  for (std::size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SavedState::GetString("s" + std::to_string(i), "default"), values[i]);
    EXPECT_EQ(SavedState::GetInt(values[i], -1), static_cast<int>(i));
  }
}

// ---- save, close, reopen ------------------------------------------------------------

TEST_F(SavedStateTest, SaveThenReopenFindsEveryValue) {
  OpenReport first = reopen(file);
  EXPECT_EQ(first.outcome, Outcome::Created);
  // An empty message means there is nothing to tell the user; both a new store and one loaded
  // whole leave it empty.
  EXPECT_EQ(first.message, "");
  EXPECT_TRUE(SavedState::IsOpen());
  SavedState::SetInt("coins", 550);
  SavedState::SetFloat("SFXVolume", -12.5f);
  SavedState::SetString("lastScene", "Level3");
  SavedState::Save();

  OpenReport second = reopen(file);
  EXPECT_EQ(second.outcome, Outcome::Loaded);
  EXPECT_EQ(second.keysLoaded, 3u);
  EXPECT_EQ(second.message, "");
  EXPECT_EQ(SavedState::GetInt("coins", 0), 550);
  EXPECT_EQ(SavedState::GetFloat("SFXVolume", 0.0f), -12.5f);
  EXPECT_EQ(SavedState::GetString("lastScene", ""), "Level3");
}

TEST_F(SavedStateTest, CloseSavesWhatWasNotSavedYet) {
  reopen(file);
  SavedState::SetInt("playerHealth", 3);
  SavedState::Close();
  EXPECT_FALSE(SavedState::IsOpen());
  SavedState::Open(file);
  // Close has also cleared the memory, so a 3 can only come from the file; a lost value would read
  // as the default 4.
  EXPECT_EQ(SavedState::GetInt("playerHealth", 4), 3);
}

std::string pragmaText(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
    // The text belongs to the statement and is freed by the finalize below, so it is copied first.
    out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  sqlite3_finalize(stmt);
  return out;
}

// Another connection changes a row behind the store's back; a later Save that
// did not touch that key must leave it alone.
TEST_F(SavedStateTest, SaveWritesOnlyKeysChangedSinceTheLastSave) {
  reopen(file);
  SavedState::SetInt("untouched", 1);
  SavedState::SetInt("changed", 1);
  SavedState::Save();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // The value now differs from what the store has in memory, so a Save that rewrote every key
  // would put the 1 back.
  ASSERT_EQ(sqlite3_exec(other, "UPDATE entries SET value = 2 WHERE key = 'untouched'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);

  SavedState::SetInt("untouched", 1);  // the same value again is no change
  SavedState::SetInt("changed", 5);
  SavedState::Save();
  // read behind the store's back too: the row changed there no longer
  // matches its checksum, and reopening would set it aside as damaged
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  EXPECT_EQ(pragmaText(other, "SELECT value FROM entries WHERE key = 'untouched'"), "2");
  EXPECT_EQ(pragmaText(other, "SELECT value FROM entries WHERE key = 'changed'"), "5");
  sqlite3_close(other);
}

TEST_F(SavedStateTest, TheFileUsesAWriteAheadLogAndHasTheStoresMarks) {
  reopen(file);
  SavedState::SetInt("coins", 1);
  SavedState::Save();
  EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal")) << "the open store keeps its log beside the file";
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // WAL mode is recorded in the database file, so a second connection sees it without asking for
  // it.
  EXPECT_EQ(pragmaText(other, "PRAGMA journal_mode"), "wal");
  // SQLite prints the id in decimal, so the constant is turned into decimal text before the two
  // are compared.
  EXPECT_EQ(pragmaText(other, "PRAGMA application_id"), std::to_string(0x4C534947));
  EXPECT_EQ(pragmaText(other, "PRAGMA user_version"), "2");
  EXPECT_EQ(pragmaText(other, "SELECT kind || '=' || value FROM entries WHERE key = 'coins'"), "int=1");
  sqlite3_close(other);
}

// Another connection holds the write lock: Save fails, says so once, keeps
// the changes, and the next Save after the lock is gone writes them.
TEST_F(SavedStateTest, AFailedSaveIsReportedOnceAndRetriedByTheNextSave) {
  reopen(file);
  SavedState::SetInt("coins", 1);
  SavedState::Save();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, so both Saves
  // below find it held.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  SavedState::SetInt("coins", 2);
  ::testing::internal::CaptureStderr();
  SavedState::Save();
  SavedState::Save();
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(errors, HasSubstr("saving the store failed"));
  // The first and the last place of the text are the same, so it occurs once although two Saves
  // failed.
  EXPECT_EQ(errors.find("saving the store failed"), errors.rfind("saving the store failed")) << "once: " << errors;
  EXPECT_EQ(SavedState::GetInt("coins"), 2);
  // A failed Save must leave the key marked as changed; otherwise the Save after the lock is
  // released would skip it and the 2 would be lost.
  EXPECT_EQ(SavedState::UnsavedKeys(), std::vector<std::string>{"coins"});
  EXPECT_EQ(SavedState::Dump()["coins"].value("unsaved", false), true);
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  SavedState::Save();
  EXPECT_TRUE(SavedState::UnsavedKeys().empty());
  reopen(file);
  EXPECT_EQ(SavedState::GetInt("coins"), 2);
}

TEST_F(SavedStateTest, OpenStartsFromTheFileNotFromValuesWrittenBefore) {
  SavedState::Close();
  // With the store closed this value lives in memory only, and opening a file drops it instead of
  // merging it in.
  SavedState::SetInt("beforeOpen", 1);
  SavedState::Open(file);
  EXPECT_FALSE(SavedState::HasKey("beforeOpen"));
}

TEST_F(SavedStateTest, OpenInMemoryStartsEmptyAndSaveKeepsNoFile) {
  SavedState::SetInt("coins", 5);
  SavedState::OpenInMemory();
  EXPECT_TRUE(SavedState::IsOpen());
  EXPECT_FALSE(SavedState::HasKey("coins"));
  SavedState::SetInt("coins", 6);
  SavedState::Save();
  EXPECT_EQ(SavedState::GetInt("coins"), 6);
  // The directory was made for this test and nothing else writes to it, so one entry in it would
  // be a file the in-memory store had created.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(SavedStateTest, UseWhileNotOpenIsHarmless) {
  SavedState::Close();
  EXPECT_FALSE(SavedState::IsOpen());
  EXPECT_EQ(SavedState::GetInt("coins", 7), 7);
  SavedState::SetInt("coins", 1);
  SavedState::SetString("lastScene", "Level1");
  EXPECT_EQ(SavedState::GetInt("coins", 7), 1);
  EXPECT_TRUE(SavedState::HasKey("lastScene"));
  // With no file to write to, Save leaves the values in memory, so the dump still lists both keys.
  SavedState::Save();
  EXPECT_EQ(SavedState::Dump().size(), 2u);
  // Closing twice must do no harm, since callers need not know whether the store is open. Close
  // also forgets the values, as the last check shows.
  SavedState::Close();
  SavedState::Close();
  EXPECT_FALSE(SavedState::HasKey("coins"));
}

TEST_F(SavedStateTest, DumpListsEveryKeySortedWithKindAndValue) {
  SavedState::SetInt("coins", 550);
  SavedState::SetFloat("MusicVolume", -20.0f);
  SavedState::SetString("lastScene", "Level1");
  SavedState::SetInt("a3", 2);
  SavedState::SetFloat("accuracy", 0.5f);
  // JSON text must be UTF-8, so the stray byte 0xff is dumped as the replacement character. The
  // stored string keeps its own bytes; only the dump differs.
  SavedState::SetString("bad", std::string("a\xff", 2));
  SavedState::Save();
  nlohmann::json dump = SavedState::Dump();
  // Keys are sorted by byte, so the capital in "MusicVolume" puts it first, and "a3" comes before
  // "accuracy" because a digit sorts before a letter. The Save above is why no entry carries an
  // "unsaved" mark.
  EXPECT_EQ(
      dump.dump(),
      R"({"MusicVolume":{"kind":"float","value":-20.0},"a3":{"kind":"int","value":2},"accuracy":{"kind":"float","value":0.5},)"
      R"("bad":{"kind":"string","value":"a�"},"coins":{"kind":"int","value":550},"lastScene":{"kind":"string","value":"Level1"}})");
}

// A key written for the first time takes its place from a stock made ahead
// (so that play allocates nothing for it): more new keys than the stock
// holds, keys longer than its room and the empty key, in no order, of every
// kind, with saves (which restock it) between, all read back in key order
// and reach the file.
TEST_F(SavedStateTest, NewKeysOfAnyLengthAndNumberAreAllKeptInOrder) {
  reopen(file);
  // The model is what the store should hold. std::map orders strings by their bytes, the order
  // expected of the store's entries.
  std::map<std::string, Expected> model;
  // The fixed seed makes the run repeatable, so a failure can be reproduced.
  std::mt19937 random(7);
  for (int i = 0; i < 300; ++i) {
    // Keys have up to three digits and up to 79 more letters. The same key may come up twice; the
    // later write then replaces the earlier one, in the model as in the store, even with another
    // kind.
    std::string key = i == 0 ? "" : std::to_string(random() % 1000) + std::string(random() % 80, 'k');
    Expected value;
    switch (i % 3) {
      case 0:
        value = static_cast<int>(random());
        SavedState::SetInt(key, std::get<int>(value));
        break;
      case 1:
        value = static_cast<float>(random() % 1000) / 8.0f;
        SavedState::SetFloat(key, std::get<float>(value));
        break;
      default:
        value = std::string(random() % 40, 'v');
        SavedState::SetString(key, std::get<std::string>(value));
    }
    model[key] = value;
    // Saves happen after 70, 140, 210 and 280 writes. The last 20 writes are left for the Close
    // inside reopen.
    if (i % 70 == 69) SavedState::Save();
  }
  // Walks the store and the model side by side. The sizes are compared first, so the model's
  // iterator cannot run past its end. A fatal check in here leaves just this lambda, not the test.
  auto expectModel = [&model] {
    std::vector<engine::StoredValue> entries = SavedState::Entries();
    ASSERT_EQ(entries.size(), model.size());
    auto it = model.begin();
    for (const engine::StoredValue& entry : entries) {
      ASSERT_EQ(entry.key, it->first);
      const Expected held = entry.kind == engine::StoredValue::Kind::Int     ? Expected(entry.intValue)
                            : entry.kind == engine::StoredValue::Kind::Float ? Expected(entry.floatValue)
                                                                             : Expected(entry.stringValue);
      EXPECT_EQ(held, it->second) << "key '" << entry.key << "'";
      ++it;
    }
  };
  expectModel();
  reopen(file);
  expectModel();
}

// ---- opening what is there ------------------------------------------------------------

TEST_F(SavedStateTest, MissingOrEmptyFileIsAFreshStore) {
  struct Case {
    const char* name;
    std::filesystem::path file;
    bool makeEmptyFile;
  };
  const Case cases[] = {
      {"missing file", dir / "store.sqlite", false},
      {"missing file in missing folders", dir / "a" / "b" / "store.sqlite", false},
      {"empty file", dir / "empty.sqlite", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SQLite takes a file of zero bytes for a new, empty database, so it must not be treated as
    // damaged.
    if (c.makeEmptyFile) writeFile(c.file, "");
    OpenReport report = reopen(c.file);
    EXPECT_EQ(report.outcome, Outcome::Created);
    EXPECT_EQ(report.message, "");
    EXPECT_EQ(report.keysLoaded, 0u);
    EXPECT_TRUE(SavedState::IsOpen());
    EXPECT_TRUE(SavedState::Dump().empty());
    SavedState::SetInt("coins", 1);
    // The reopen also saves, so this shows that the fresh store, including any folders it had to
    // make, can be written to and found again.
    EXPECT_EQ(reopen(c.file).outcome, Outcome::Loaded);
    EXPECT_EQ(SavedState::GetInt("coins"), 1);
    EXPECT_FALSE(std::filesystem::exists(c.file.string() + ".corrupt-1"));
  }
}

// ---- durability across processes ---------------------------------------------------------

// The child writes, saves, writes more without saving, and dies by SIGKILL.
TEST_F(SavedStateTest, EverythingSavedSurvivesSigkill) {
  SavedState::Close();  // no connection may cross the fork
  int status = runInChild([&] {
    // A return of 1 or 2 means the child could not open the store or outlived its own signal.
    // Either way it exits normally, and the check for death by SIGKILL fails.
    if (SavedState::Open(file).outcome != Outcome::Created) return 1;
    for (int i = 0; i < 200; ++i) SavedState::SetInt("k" + std::to_string(i), i);
    SavedState::Save();
    SavedState::SetInt("k0", 1000);
    SavedState::SetFloat("accuracy", 0.75f);
    SavedState::SetString("lastScene", "Level7");
    SavedState::Save();
    SavedState::SetInt("unsaved", 1);  // may be lost
    SavedState::SetInt("k1", -1);      // may be lost
    ::kill(::getpid(), SIGKILL);
    return 2;
  });
  ASSERT_TRUE(test_support::killedBySigkill(status)) << "status " << status;

  // SIGKILL let no cleanup run, so the store was not closed and its log may still hold the saved
  // values; this open has to recover them.
  OpenReport report = SavedState::Open(file);
  ASSERT_EQ(report.outcome, Outcome::Loaded) << report.message;
  EXPECT_EQ(SavedState::GetInt("k0"), 1000);
  // The change after the last Save was not promised to be on disk, so the old and the new value
  // are both right, but nothing else is.
  EXPECT_THAT(SavedState::GetInt("k1"), ::testing::AnyOf(1, -1));
  // The default -7 is not among the values, so a lost key cannot pass for a saved one.
  for (int i = 2; i < 200; ++i) EXPECT_EQ(SavedState::GetInt("k" + std::to_string(i), -7), i);
  EXPECT_EQ(SavedState::GetFloat("accuracy"), 0.75f);
  EXPECT_EQ(SavedState::GetString("lastScene"), "Level7");
}

// A child that dies before saving leaves the store as it was, still usable.
TEST_F(SavedStateTest, SigkillWithoutSaveKeepsTheLastSavedState) {
  reopen(file);
  SavedState::SetInt("coins", 10);
  // Closed before the child is made, both to write the 10 and because a SQLite connection must not
  // be carried across a fork.
  SavedState::Close();
  int status = runInChild([&] {
    if (SavedState::Open(file).outcome != Outcome::Loaded) return 1;
    SavedState::SetInt("coins", 999);
    SavedState::SetInt("new", 1);
    ::kill(::getpid(), SIGKILL);
    return 2;
  });
  ASSERT_TRUE(test_support::killedBySigkill(status)) << "status " << status;
  OpenReport report = SavedState::Open(file);
  ASSERT_EQ(report.outcome, Outcome::Loaded) << report.message;
  EXPECT_EQ(SavedState::GetInt("coins"), 10);
  // The child's writes had reached its memory only, so neither the new key nor the 999 may appear.
  EXPECT_FALSE(SavedState::HasKey("new"));
}

// ---- corrupt files ----------------------------------------------------------------------------

void sqliteExec(const std::filesystem::path& file, const char* sql, bool keepWal = false) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The last connection to close normally copies the log into the database and deletes it. Turning
  // that off leaves a -wal file with the data still in it.
  if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// A real store with many keys, closed.
void makeStore(const std::filesystem::path& file, int keys) {
  SavedState::Open(file);
  // Each value is 200 bytes, so 300 keys fill more than 60,000 bytes. Cases that damage several
  // pages rely on that size.
  for (int i = 0; i < keys; ++i)
    SavedState::SetString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
  // Closing moves everything from the log into the main file, so a case that edits the file's
  // bytes afterwards really reaches the values.
  SavedState::Close();
}

// One way to spoil a store. Open must move the file aside with a message that contains the reason,
// and the new store must hold as many values as were intact.
struct CorruptCase {
  const char* name;
  void (*make)(const std::filesystem::path& file);
  const char* reason;  // part of the message
  bool hasWal = false;
  // values that were intact and are kept: a damaged row leaves the others,
  // a damaged file leaves none
  std::size_t intact = 0;
};

const CorruptCase kCorruptCases[] = {
    {"garbage bytes",
     [](const std::filesystem::path& f) {
       writeFile(f, std::string("\x01\x02garbage\xff\x00 bytes", 18) + std::string(5000, '\x7f'));
     },
     "not a SQLite database"},
    {"a short text file", [](const std::filesystem::path& f) { writeFile(f, "hello"); }, "not a SQLite database"},
    {"a foreign SQLite database",
     [](const std::filesystem::path& f) {
       // A sound database, but made by something else: it has neither the store's marks nor its
       // table, so it must be moved out of the way and not written into.
       sqliteExec(f, "CREATE TABLE scores(name, points); INSERT INTO scores VALUES('ann', 3);");
     },
     "another program"},
    {"a foreign SQLite database in WAL mode with its -wal file",
     [](const std::filesystem::path& f) {
       sqliteExec(f, "PRAGMA journal_mode=WAL; CREATE TABLE scores(name, points); INSERT INTO scores VALUES('ann', 3);",
                  true);
     },
     "another program", true},
    {"a foreign database with the store's table name",
     [](const std::filesystem::path& f) {
       // Having a table called entries is not enough to be accepted, as this file lacks the
       // store's application id.
       sqliteExec(f, "CREATE TABLE entries(key TEXT PRIMARY KEY, kind TEXT, value);");
     },
     "another program"},
    {"a store with an unknown kind",
     [](const std::filesystem::path& f) {
       makeStore(f, 1);
       // The columns are key, kind, value and checksum. The reason expected is the kind, not the
       // checksum, and the value from makeStore is kept.
       sqliteExec(f, "INSERT INTO entries VALUES('coins', 'bool', 1, 0);");
     },
     "unknown kind", false, 1},
    {"a store whose damaged kind holds control and non-ASCII bytes (shown escaped)",
     [](const std::filesystem::path& f) {
       makeStore(f, 1);
       // The two characters 27 and 244 must not reach a terminal raw. The first is shown as \x1b,
       // and the second, which is two bytes in UTF-8, as \xc3\xb4.
       sqliteExec(f, "INSERT INTO entries VALUES('coins', 'i' || char(27) || '[2J' || char(244), 1, 0);");
     },
     "unknown kind 'i\\x1b[2J\\xc3\\xb4'", false, 1},
    {"a store with an int that is not 32-bit",
     [](const std::filesystem::path& f) {
       makeStore(f, 1);
       // This is 2 to the power 32, whose lower 32 bits are zero, so a reader that merely cut it
       // down would load a believable 0.
       sqliteExec(f, "INSERT INTO entries VALUES('coins', 'int', 4294967296, 0);");
     },
     "not a 32-bit integer", false, 1},
    {"a store with an int stored as text",
     [](const std::filesystem::path& f) {
       makeStore(f, 1);
       sqliteExec(f, "INSERT INTO entries VALUES('coins', 'int', 'five', 0);");
     },
     "not a 32-bit integer", false, 1},
    {"a store with an extra table",
     [](const std::filesystem::path& f) {
       makeStore(f, 1);
       // A table too many puts the whole file in doubt, so none of its values is carried over,
       // though the row itself is untouched.
       sqliteExec(f, "CREATE TABLE other(x);");
     },
     "tables are not the store's"},
    {"a key renamed behind the store's back",
     [](const std::filesystem::path& f) {
       makeStore(f, 3);
       // The letters y (0x79) and z (0x7a) differ in two bits, so trying single-bit changes does
       // not lead back to the old key. The value is dropped and the other two are kept.
       sqliteExec(f, "UPDATE entries SET key = 'kez1' WHERE key = 'key1';");
     },
     "1 of its 3 values is damaged: a key or its value does not match its checksum", false, 2},
    {"a key one bit away from its own (y to x), found again by its checksum",
     [](const std::filesystem::path& f) {
       makeStore(f, 3);
       // The letters y (0x79) and x (0x78) differ in one bit, so the old key can be found by
       // flipping bits until the checksum fits. All three values are kept, yet the file still
       // counts as damaged and is moved aside.
       sqliteExec(f, "UPDATE entries SET key = 'kex1' WHERE key = 'key1';");
     },
     "1 of its 3 values is damaged: a key or its value does not match its checksum; it was mended", false, 3},
    {"a value changed behind the store's back",
     [](const std::filesystem::path& f) {
       makeStore(f, 3);
       // Two damaged rows of three also test the plural wording of the message.
       sqliteExec(f, "UPDATE entries SET value = 'zzz' WHERE key IN ('key0', 'key2');");
     },
     "2 of its 3 values are damaged", false, 1},
    {"a kind changed with the value still valid for it",
     [](const std::filesystem::path& f) {
       SavedState::Open(f);
       SavedState::SetString("key0", "intact");
       SavedState::SetInt("coins", 5);
       SavedState::Close();
       // The number 5 is just as valid for a float, so neither the kind nor the value looks wrong
       // by itself; the checksum has to cover the kind to notice.
       sqliteExec(f, "UPDATE entries SET kind = 'float' WHERE key = 'coins';");
     },
     "does not match its checksum", false, 1},
    {"a store with damaged pages",
     [](const std::filesystem::path& f) {
       makeStore(f, 300);
       std::string bytes = readFile(f);
       ASSERT_GT(bytes.size(), 6u * 4096);
       // Overwrites the third to the fifth page. The first page stays whole, so the file still
       // opens as the store's database and the damage has to be found further in.
       for (std::size_t i = 2 * 4096; i < 5 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
       writeFile(f, bytes);
     },
     "corrupt"},
    {"a header whose write version SQLite does not know (it would open read-only)",
     [](const std::filesystem::path& f) {
       makeStore(f, 3);
       std::string bytes = readFile(f);
       // Byte 18 of the header is the write version, where SQLite knows 1 and 2. With a higher
       // number it still reads the file but refuses to write.
       bytes[18] = 3;
       writeFile(f, bytes);
     },
     "header is damaged"},
    {"a key changed inside a well-formed page, out of the keys' order (quick_check passes it)",
     [](const std::filesystem::path& f) {
       makeStore(f, 300);
       std::string bytes = readFile(f);
       // The texts of a row lie next to each other in its record, so the key and its kind "string"
       // read as one run. Searching for both finds the row and not some other copy of the key.
       std::size_t at = bytes.find("key150string");
       ASSERT_NE(at, std::string::npos);
       // The new key has the same length, so no offset in the page moves and the page stays well
       // formed; only the order of the keys is broken.
       bytes.replace(at, 6, "key999");
       writeFile(f, bytes);
     },
     "PRIMARY KEY order"},
    {"a store cut short",
     [](const std::filesystem::path& f) {
       makeStore(f, 300);
       // Keeps the first page and 100 bytes of the second. The header is readable, but most of the
       // pages it counts are gone.
       writeFile(f, readFile(f).substr(0, 4096 + 100));
     },
     "corrupt"},
};

TEST_F(SavedStateTest, CorruptFileIsMovedAsideIntactAndTheStoreStartsEmpty) {
  for (const CorruptCase& c : kCorruptCases) {
    SCOPED_TRACE(c.name);
    TempDir caseDir;
    std::filesystem::path f = engine::storeFileIn(caseDir.path());
    // The case before left its store open, and the functions in the table need to start with none.
    SavedState::Close();
    c.make(f);
    // The bytes are taken before the store sees the file, so the comparison below would show any
    // write made to it before the move.
    std::string before = readFile(f);
    std::string walBefore = readFile(f.string() + "-wal");
    if (c.hasWal) {
      ASSERT_FALSE(walBefore.empty());
    }

    OpenReport report = SavedState::Open(f);
    ASSERT_EQ(report.outcome, Outcome::MovedAsideCorrupt) << report.message;
    std::filesystem::path expected = f.string() + ".corrupt-1";
    EXPECT_EQ(report.movedTo, expected);
    EXPECT_THAT(report.message, HasSubstr("corrupt"));
    EXPECT_THAT(report.message, HasSubstr(c.reason));
    EXPECT_THAT(report.message, HasSubstr(expected.string()));
    EXPECT_EQ(report.message.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(readFile(expected), before) << "moved byte for byte";
    if (c.hasWal) {
      EXPECT_EQ(readFile(expected.string() + "-wal"), walBefore) << "the -wal file goes along";
    }
    EXPECT_TRUE(SavedState::IsOpen());
    // Values rescued from the damaged file are counted as loaded, as if the new store had always
    // held them.
    EXPECT_EQ(report.keysLoaded, c.intact);
    nlohmann::json kept = SavedState::Dump();
    EXPECT_EQ(kept.size(), c.intact);
    for (const auto& [key, entry] : kept.items()) {
      // what is kept is what makeStore wrote, and already on disk
      EXPECT_THAT(key, ::testing::StartsWith("key"));
      EXPECT_FALSE(entry.contains("unsaved")) << key;
    }

    SavedState::SetInt("coins", 5);
    SavedState::Close();
    OpenReport again = SavedState::Open(f);
    EXPECT_EQ(again.outcome, Outcome::Loaded) << again.message;
    EXPECT_EQ(SavedState::GetInt("coins"), 5);
    // The intact values and the new "coins" are all there. The mended case, for example, has 3 + 1
    // = 4.
    EXPECT_EQ(again.keysLoaded, c.intact + 1);
  }
  SavedState::Close();
  // Index 3 is the foreign database with a log. It follows the order of the table: if a case
  // without a log moves there, this block is skipped.
  if (const CorruptCase& walCase = kCorruptCases[3]; walCase.hasWal) {
    // The moved database still opens with its data (its -wal replays).
    TempDir caseDir;
    std::filesystem::path f = engine::storeFileIn(caseDir.path());
    walCase.make(f);
    SavedState::Open(f);
    SavedState::Close();
    sqlite3* db = nullptr;
    // SQLite looks for a log named after the database, so it is found only if both files were
    // renamed alike. The row was never copied out of the log and would be missing without it.
    ASSERT_EQ(sqlite3_open((f.string() + ".corrupt-1").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT points FROM scores WHERE name = 'ann'", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 3);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
}

TEST_F(SavedStateTest, ASecondCorruptionDoesNotOverwriteTheFirstMovedFile) {
  SavedState::Close();
  writeFile(file, "first garbage");
  OpenReport first = SavedState::Open(file);
  ASSERT_EQ(first.outcome, Outcome::MovedAsideCorrupt);
  SavedState::Close();

  // The first Open put a fresh store at this path; garbage in its place makes the same path
  // damaged a second time.
  writeFile(file, "second garbage");
  OpenReport second = SavedState::Open(file);
  ASSERT_EQ(second.outcome, Outcome::MovedAsideCorrupt);
  EXPECT_EQ(second.movedTo, file.string() + ".corrupt-2");
  EXPECT_THAT(second.message, HasSubstr(second.movedTo.string()));
  EXPECT_EQ(readFile(file.string() + ".corrupt-1"), "first garbage");
  EXPECT_EQ(readFile(file.string() + ".corrupt-2"), "second garbage");
}

TEST_F(SavedStateTest, MovingAsideSkipsNamesThatAreTakenEvenByACompanionOnly) {
  SavedState::Close();
  writeFile(file.string() + ".corrupt-1", "someone's file");
  // A database moved to ".corrupt-2" would take this stray file for its own log, so the number
  // counts as taken although no such database exists.
  writeFile(file.string() + ".corrupt-2-wal", "a stray companion");
  writeFile(file, "garbage");
  OpenReport report = SavedState::Open(file);
  ASSERT_EQ(report.outcome, Outcome::MovedAsideCorrupt);
  EXPECT_EQ(report.movedTo, file.string() + ".corrupt-3");
  EXPECT_EQ(readFile(file.string() + ".corrupt-1"), "someone's file");
  EXPECT_EQ(readFile(file.string() + ".corrupt-2-wal"), "a stray companion");
  EXPECT_EQ(readFile(file.string() + ".corrupt-3"), "garbage");
}

// ---- stores that cannot be kept -------------------------------------------------------

struct UnkeptCase {
  const char* name;
  // Makes the unusable store at `file`; false when this machine cannot
  // (a tmpfs needs root).
  bool (*make)(const std::filesystem::path& file);
  const char* reason;        // part of the message
  bool asOtherUser = false;  // root may write anything: open as nobody in a child
};

// A store with progress on a tiny file system that is then filled up.
bool storeOnAFullTmpfs(const std::filesystem::path& file) {
  std::filesystem::path dir = file.parent_path();
  if (::geteuid() != 0) return false;
  // The file system is mounted over the store's own folder, so nothing else can run out of space.
  // Its 256 KiB are 64 pages of 4096 bytes.
  std::string command = "mount -t tmpfs -o size=256k tmpfs " + dir.string() + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) return false;
  makeStore(file, 3);
  // fill it
  std::ofstream filler(dir / "filler", std::ios::binary);
  std::string block(4096, 'x');
  // The 256 blocks add up to 1 MiB, four times the size of the file system, so the stream fails
  // before the count runs out and the disk is truly full.
  for (int i = 0; i < 256 && filler; ++i) filler.write(block.data(), static_cast<std::streamsize>(block.size()));
  filler.close();
  // room for SQLite's shared-memory file (8 pages) and one page of its log:
  // the store opens and reads, and only the test write meets the full disk
  std::filesystem::resize_file(dir / "filler", std::filesystem::file_size(dir / "filler") - 9 * 4096);
  return true;
}

void unmountIfMounted(const std::filesystem::path& dir) {
  // The test calls this after each case it has run, but mountpoint succeeds just for the one that
  // mounted something, so elsewhere umount is not tried. The result has no use, as the case is
  // over.
  std::string command = "mountpoint -q " + dir.string() + " && umount " + dir.string();
  [[maybe_unused]] int rc = std::system(command.c_str());
}

// These stores may be perfectly sound but cannot be used where they are. Moving them aside would
// help nobody, so Open has to fail and touch nothing.
const UnkeptCase kUnkeptCases[] = {
    {"a folder where the file should be",
     [](const std::filesystem::path& f) { return std::filesystem::create_directories(f); }, "not a regular file"},
    {"a FIFO", [](const std::filesystem::path& f) { return ::mkfifo(f.c_str(), 0644) == 0; }, "not a regular file"},
    {"a dangling symbolic link",
     [](const std::filesystem::path& f) { return ::symlink("/nonexistent/store.sqlite", f.c_str()) == 0; }, ""},
    {"a -wal that is a symbolic link",
     [](const std::filesystem::path& f) {
       // makeStore closes the store, which removes its log, so the name is free for the link.
       makeStore(f, 3);
       writeFile(f.parent_path() / "elsewhere", "");
       return ::symlink((f.parent_path() / "elsewhere").c_str(), (f.string() + "-wal").c_str()) == 0;
     },
     ""},
    {"a path longer than SQLite accepts", [](const std::filesystem::path&) { return true; }, ""},
    {"a read-only file",
     [](const std::filesystem::path& f) {
       makeStore(f, 3);
       return ::chmod(f.c_str(), 0444) == 0;
     },
     "not written", true},
    {"a read-only folder",
     [](const std::filesystem::path& f) {
       makeStore(f, 3);
       // SQLite creates its log and shared-memory file beside the database, so a folder that
       // allows no new files stops it even though the database itself could be written.
       return ::chmod(f.parent_path().c_str(), 0555) == 0;
     },
     "", true},
    {"a full disk", storeOnAFullTmpfs, "test write failed: database or disk is full"},
};

std::filesystem::path tooLongPathIn(const std::filesystem::path& dir) {
  // Each part is 100 characters, within the usual limit of 255 for one name, so the folders can be
  // made and just the whole path is too long. From a start of 20 characters it takes seven parts:
  // 20 + 7 * 101 = 727.
  std::filesystem::path p = dir;
  while (p.string().size() < 640) p /= std::string(100, 'd');
  return p / "store.sqlite";
}

TEST_F(SavedStateTest, AStoreThatCannotBeKeptIsRefusedAndLeftWhereItIs) {
  for (const UnkeptCase& c : kUnkeptCases) {
    SCOPED_TRACE(c.name);
    SavedState::Close();
    TempDir caseDir;
    ::chmod(caseDir.path().c_str(), 0755);  // reachable for the other user
    // The case is recognized by the word "longer" in its name, so renaming it would give it the
    // ordinary path. The others get a folder of their own below the temporary one, which they may
    // lock or mount over.
    std::filesystem::path f = std::string(c.name).find("longer") != std::string::npos
                                  ? tooLongPathIn(caseDir.path())
                                  : caseDir.path() / "data" / "store.sqlite";
    std::filesystem::create_directories(f.parent_path());
    ::chmod(f.parent_path().c_str(), 0777);
    if (!c.make(f)) {
      std::cout << "  (skipped on this machine: " << c.name << ")\n";
      continue;
    }
    // Only a regular file is read: opening a FIFO would block and a folder has no bytes.
    // symlink_status does not follow links, so a link counts as no file too.
    auto contents = [&] {
      return std::filesystem::symlink_status(f).type() == std::filesystem::file_type::regular ? readFile(f)
                                                                                              : std::string();
    };
    std::string before = contents();
    if (c.asOtherUser) {
      // The child reports the outcome and whether the message names the file and the reason.
      int status = runInChild([&] {
        // The group is changed first, because after giving up root the process may no longer
        // change it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 90;
        OpenReport report = SavedState::Open(f);
        bool named =
            report.message.find(f.string()) != std::string::npos && report.message.find(c.reason) != std::string::npos;
        // The exit status is all the child can hand back, so it packs two answers: the outcome
        // times two, plus one if the message named both the file and the reason.
        return static_cast<int>(report.outcome) * 2 + (named ? 1 : 0);
      });
      // Without root the child cannot become another user and returns 90, so its answer is judged
      // only when the test runs as root.
      if (::geteuid() == 0) {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(Outcome::Failed) * 2 + 1);
      }
    } else {
      OpenReport report = SavedState::Open(f);
      EXPECT_EQ(report.outcome, Outcome::Failed) << report.message;
      EXPECT_THAT(report.message, HasSubstr(f.string()));
      EXPECT_THAT(report.message, HasSubstr(c.reason));
      EXPECT_EQ(report.message.find('\n'), std::string::npos) << "one line";
      EXPECT_FALSE(SavedState::IsOpen());
    }
    ::chmod(f.parent_path().c_str(), 0755);
    EXPECT_FALSE(std::filesystem::exists(f.string() + ".corrupt-1")) << "not damage: nothing moved aside";
    // Compared outside the macro, so that a failure does not print a whole binary file.
    EXPECT_TRUE(contents() == before) << "the file is left as it was";
    // Comes last, since unmounting takes the store on the small file system with it and the checks
    // above still need that file.
    unmountIfMounted(f.parent_path());
  }
}

// Values written while the store is not open stay in memory and are
// reported as not on disk.
TEST_F(SavedStateTest, ValuesThatNeverReachedTheFileAreListedAndMarkedInTheDump) {
  SavedState::Close();
  SavedState::SetInt("coins", 3);
  SavedState::SetString("lastScene", "Level2");
  // The store is closed, so this Save has nowhere to write and must not clear the marks on the two
  // keys.
  SavedState::Save();
  EXPECT_EQ(SavedState::GetInt("coins"), 3);
  EXPECT_EQ(SavedState::UnsavedKeys(), (std::vector<std::string>{"coins", "lastScene"}));
  EXPECT_EQ(SavedState::Dump()["coins"].value("unsaved", false), true);

  reopen(file);
  SavedState::SetInt("coins", 4);
  SavedState::Save();
  EXPECT_TRUE(SavedState::UnsavedKeys().empty());
  EXPECT_FALSE(SavedState::Dump()["coins"].contains("unsaved")) << "a saved value dumps as before";
}

// ---- a full file system during play ------------------------------------------------------

std::string valueInFile(const std::filesystem::path& file, const char* key) {
  // Reads one value as text, past the running store, and checks the whole database on the way. A
  // result such as "550" therefore also says that the file is sound; "missing", "damaged" and
  // "cannot open" say what went wrong.
  sqlite3* db = nullptr;
  // through the real file system, not the faulty one
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, "unix") != SQLITE_OK) return "cannot open";
  std::string out = "missing";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
    // SQLite does not copy the key here, which is fine because it stays alive until the statement
    // is finalized.
    sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(stmt) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  sqlite3_finalize(stmt);
  // The check gives the single row "ok" for a sound file. With anything else the answer becomes
  // "damaged", whatever value was read before.
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW &&
      std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) != "ok")
    out = "damaged";
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

// A Save returns once its values would outlive a power loss: every write
// it made to the database, its log or its journal is followed by a sync of
// that file. A killed process cannot show this (the page cache keeps what
// the kernel was given), so the syncs are counted in the file layer; a
// store with synchronous=NORMAL or OFF leaves its log's writes unsynced.
TEST_F(SavedStateTest, EverySaveSyncsWhatItWroteBeforeReturning) {
  SavedState::Close();
  // A connection stays with the file layer it was opened on, so this must exist before Open, and
  // the store must be closed before it is destroyed.
  test_support::FaultyVfs vfs;
  ASSERT_EQ(SavedState::Open(file).outcome, Outcome::Created);
  EXPECT_EQ(test_support::FaultyVfs::unsyncedWrites, 0) << "the test write at open is synced too";

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"one value", [] { SavedState::SetInt("coins", 550); }},
      {"the same key again", [] { SavedState::SetInt("coins", 551); }},
      {"values over several pages",
       [] {
         // These values come to 16,000 bytes, which cannot fit in one page, so the commit consists
         // of several writes to the log.
         for (int i = 0; i < 40; ++i) SavedState::SetString("filler" + std::to_string(i), std::string(400, 'x'));
       }},
      {"another kind under a key", [] { SavedState::SetFloat("coins", 2.5f); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make();
    const int syncsBefore = test_support::FaultyVfs::syncs;
    SavedState::Save();
    ASSERT_TRUE(SavedState::UnsavedKeys().empty());
    // No unsynced writes would also be true of a Save that wrote nothing, so the count of syncs
    // has to grow as well.
    EXPECT_GT(test_support::FaultyVfs::syncs, syncsBefore);
    EXPECT_EQ(test_support::FaultyVfs::unsyncedWrites, 0) << "a power loss now would lose a committed write";
  }
  SavedState::Close();
  EXPECT_EQ(test_support::FaultyVfs::unsyncedWrites, 0) << "closing leaves nothing unsynced either";
}

// A store written, saved and closed: what a run that follows finds.
void seedStore(const std::filesystem::path& file) {
  SavedState::Close();
  ASSERT_NE(SavedState::Open(file).outcome, Outcome::Failed);
  SavedState::SetInt("coins", 550);
  SavedState::SetFloat("accuracy", 0.75f);
  SavedState::SetString("lastScene", "Level7");
  SavedState::Close();
}

// A run that changes nothing does not wait for the disk: its open (the test
// write changes no value) and its close sync nothing, also
// when it writes values again unchanged, saves, or follows such a run.
TEST_F(SavedStateTest, AnUnchangedStoreOpensAndClosesWithoutASync) {
  // Done before the counting layer exists, so the syncs this store needs are not held against the
  // runs below.
  seedStore(file);
  {
    test_support::FaultyVfs vfs;
    // The second run opens what an unchanged run left behind, so a first run that put off its sync
    // to the next one would be caught.
    for (int run = 1; run <= 2; ++run) {
      SCOPED_TRACE("run " + std::to_string(run));
      ASSERT_EQ(SavedState::Open(file).outcome, Outcome::Loaded);
      // Writing the value already held must not mark the key, or the Save below would have
      // something to commit and sync.
      SavedState::SetInt("coins", SavedState::GetInt("coins"));
      SavedState::SetString("lastScene", "Level7");
      SavedState::Save();
      SavedState::Close();
      // The counter is not reset between runs, so zero here covers every open, save and close so
      // far.
      EXPECT_EQ(test_support::FaultyVfs::syncs, 0);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal")) << "closed as a store closes, log and all";
  EXPECT_EQ(valueInFile(file, "coins"), "550") << "the file sound";
  ASSERT_EQ(SavedState::Open(file).outcome, Outcome::Loaded);
  EXPECT_EQ(SavedState::GetFloat("accuracy"), 0.75f);
  EXPECT_EQ(SavedState::GetString("lastScene"), "Level7");
}

// Whatever the log holds besides the test write is synced before the store
// lets go of it: a change of this run (saved by Save or by Close), a killed
// run's saved values, another program's commit while the game had the file.
TEST_F(SavedStateTest, AnythingMoreThanTheTestWriteIsSyncedAfterAnUnchangedOpen) {
  struct Case {
    // beforeOpen runs on the plain file system and whileOpen with the counting layer in place.
    // Either may be empty.
    const char* what;
    std::function<void(const std::filesystem::path&)> beforeOpen;
    std::function<void(const std::filesystem::path&)> whileOpen;
    const char* coins;  // in the file afterwards
  };
  // The last case sets user_version to the 2 it already has. That changes no value, so coins stays
  // 550, but it is still a commit in the log that the store did not make.
  const Case cases[] = {
      {"a change saved", nullptr,
       [](const std::filesystem::path&) {
         SavedState::SetInt("coins", 551);
         const int syncsBefore = test_support::FaultyVfs::syncs;
         SavedState::Save();
         EXPECT_GT(test_support::FaultyVfs::syncs, syncsBefore);
         EXPECT_EQ(test_support::FaultyVfs::unsyncedWrites, 0) << "a power loss now would lose the saved change";
       },
       "551"},
      {"a change saved by Close", nullptr, [](const std::filesystem::path&) { SavedState::SetInt("coins", 552); },
       "552"},
      {"a killed run's log",
       [](const std::filesystem::path& f) {
         // The child is killed after its Save, so the committed 553 is left in the log and the
         // next run has to bring it into the file.
         int status = runInChild([&] {
           if (SavedState::Open(f).outcome != Outcome::Loaded) return 1;
           SavedState::SetInt("coins", 553);
           SavedState::Save();
           ::kill(::getpid(), SIGKILL);
           return 2;
         });
         ASSERT_TRUE(test_support::killedBySigkill(status)) << "status " << status;
       },
       nullptr, "553"},
      {"another program's commit", nullptr,
       [](const std::filesystem::path& f) { sqliteExec(f, "BEGIN IMMEDIATE; PRAGMA user_version = 2; COMMIT;"); },
       "550"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir caseDir;
    const std::filesystem::path f = engine::storeFileIn(caseDir.path());
    seedStore(f);
    if (c.beforeOpen) c.beforeOpen(f);
    test_support::FaultyVfs vfs;
    ASSERT_EQ(SavedState::Open(f).outcome, Outcome::Loaded);
    if (c.whileOpen) c.whileOpen(f);
    // Taken just before Close, so the syncs of a Save made while the store was open do not count
    // for it.
    const int syncsBefore = test_support::FaultyVfs::syncs;
    SavedState::Close();
    EXPECT_GT(test_support::FaultyVfs::syncs, syncsBefore) << "the log's copy into the file is synced";
    EXPECT_EQ(test_support::FaultyVfs::unsyncedWrites, 0) << "a power loss now would lose what the log held";
    EXPECT_EQ(valueInFile(f, "coins"), c.coins);
  }
}

// The disk fills at every point of a Save (the first write, or a later one
// in the middle of the commit): the Save says so once, keeps every value in
// memory, leaves the file with what the last good Save wrote, and a later
// Save with room writes everything.
TEST_F(SavedStateTest, ASaveOnAFullDiskReportsLosesNothingConfirmedAndSucceedsLater) {
  // The numbers are writes that still succeed: with 0 the very first one fails, and larger numbers
  // break off further into the commit.
  for (int writesBefore : {0, 1, 2, 3, 5, 8}) {
    SCOPED_TRACE("writes before the disk is full: " + std::to_string(writesBefore));
    SavedState::Close();
    TempDir caseDir;
    std::filesystem::path f = engine::storeFileIn(caseDir.path());
    // Made anew in each round, which sets the counters back to zero, and declared after the
    // directory so that it is destroyed first.
    test_support::FaultyVfs vfs;
    ASSERT_EQ(SavedState::Open(f).outcome, Outcome::Created);
    SavedState::SetInt("coins", 1);
    // Sixty values of 300 bytes are 18,000 bytes, enough pages for a commit to need more than the
    // 8 writes allowed at most.
    for (int i = 0; i < 60; ++i) SavedState::SetString("filler" + std::to_string(i), std::string(300, 'f'));
    SavedState::Save();
    ASSERT_TRUE(SavedState::UnsavedKeys().empty());

    // Set after the first Save has gone through, so the limit applies to the second set of values
    // alone.
    test_support::FaultyVfs::writesBeforeFailure = writesBefore;
    SavedState::SetInt("coins", 2);
    for (int i = 0; i < 60; ++i) SavedState::SetString("filler" + std::to_string(i), std::string(300, 'g'));
    ::testing::internal::CaptureStderr();
    SavedState::Save();
    // Once the allowance is used up it stays at zero, so this Save fails as well; it is here to
    // show that the message is not repeated.
    SavedState::Save();
    std::string errors = ::testing::internal::GetCapturedStderr();
    // Guards the test itself: if the Save needed fewer writes than allowed, nothing would fail and
    // the checks below would prove nothing.
    ASSERT_GT(test_support::FaultyVfs::failedWrites, 0) << "the fault was reached";
    EXPECT_THAT(errors, HasSubstr("saving the store failed"));
    EXPECT_EQ(errors.find("saving"), errors.rfind("saving")) << "once: " << errors;
    EXPECT_EQ(SavedState::GetInt("coins"), 2) << "kept in memory";
    // The 60 fillers and coins. A commit is kept whole or not at all, so the values written before
    // the failure count as unsaved too.
    EXPECT_EQ(SavedState::UnsavedKeys().size(), 61u);
    // The half-written commit is part of the log at most, and a reader ignores frames without a
    // finished commit, so it finds the 1 of the first Save.
    EXPECT_EQ(valueInFile(f, "coins"), "1") << "the confirmed value is on disk, the file sound";

    test_support::FaultyVfs::writesBeforeFailure = -1;  // room again
    SavedState::Save();
    EXPECT_TRUE(SavedState::UnsavedKeys().empty());
    EXPECT_EQ(valueInFile(f, "coins"), "2");
    SavedState::Close();
    ASSERT_EQ(SavedState::Open(f).outcome, Outcome::Loaded);
    EXPECT_EQ(SavedState::GetInt("coins"), 2);
    // The last filler written, so its new letter shows that the retried Save got through to the
    // end.
    EXPECT_EQ(SavedState::GetString("filler59"), std::string(300, 'g'));
    // Closes the connection before the file layer it uses is destroyed at the end of the round.
    SavedState::Close();
  }
}

}  // namespace
