// What opening the store costs the start of the game: the full integrity
// check on a store of 3,000 keys, beside the same open without it, so the
// check's share reads off one run; a run that changes nothing, opening
// and closing a store the size of the game's own; and what the writes of a
// frame of play allocate.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/heap_counter.h"
#include "engine/services/saved_state.h"

namespace {

constexpr int kKeys = 3000;
constexpr int kGameKeys = 201;  // a store after some play

struct StoreOnDisk {
  std::filesystem::path dir;
  std::filesystem::path file;
  int keys;

  explicit StoreOnDisk(int keyCount = kKeys) : keys(keyCount) {
    std::string pattern = (std::filesystem::temp_directory_path() / "liftsiege-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
    file = dir / "store.sqlite";
    engine::SavedState::Open(file);
    // keys and values shaped like the game's: names, per-level keys, a few strings
    for (int i = 0; i < keys; ++i) {
      std::string key = "stars_lvl" + std::to_string(i);
      if (i % 3 == 0)
        engine::SavedState::SetInt(key, i);
      else if (i % 3 == 1)
        engine::SavedState::SetFloat(key, static_cast<float>(i) * 0.5f);
      else
        engine::SavedState::SetString(key, "Level" + std::to_string(i % 21 + 1));
    }
    engine::SavedState::Close();
  }
  ~StoreOnDisk() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_OpenStoreWithIntegrityCheck(benchmark::State& state) {
  StoreOnDisk store;
  for (auto _ : state) {
    engine::OpenReport report = engine::SavedState::Open(store.file);
    if (report.keysLoaded != kKeys) state.SkipWithError("the store did not load");
    state.PauseTiming();
    engine::SavedState::Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenStoreWithIntegrityCheck)->Unit(benchmark::kMillisecond);

// Open and close timed together, nothing changed in between: the whole
// cost a headless run that saves nothing pays for its store, syncs included.
void BM_OpenAndCloseUnchanged(benchmark::State& state) {
  StoreOnDisk store(kGameKeys);
  for (auto _ : state) {
    engine::OpenReport report = engine::SavedState::Open(store.file);
    if (report.keysLoaded != kGameKeys) state.SkipWithError("the store did not load");
    engine::SavedState::Close();
  }
}
BENCHMARK(BM_OpenAndCloseUnchanged)->Unit(benchmark::kMillisecond);

// Keys shaped like the challenge keys a level writes for the first time in
// the middle of play, then the same keys changed after a save: allocations
// per write, for each (play should make none).
void BM_WritesDuringPlay(benchmark::State& state) {
  std::vector<std::string> keys;
  for (int i = 0; i < 8; ++i) keys.push_back("challange" + std::to_string(i) + "Number_complete");
  std::uint64_t writes = 0, newKeyAllocations = 0, changeAllocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::SavedState::OpenInMemory();
    state.ResumeTiming();
    std::uint64_t before = heapAllocationCount();
    for (const std::string& key : keys) engine::SavedState::SetInt(key, 1);
    newKeyAllocations += heapAllocationCount() - before;
    state.PauseTiming();
    engine::SavedState::Save();
    state.ResumeTiming();
    before = heapAllocationCount();
    for (const std::string& key : keys) engine::SavedState::SetInt(key, 2);
    changeAllocations += heapAllocationCount() - before;
    writes += keys.size();
  }
  engine::SavedState::Close();
  const auto perWrite = [writes](std::uint64_t n) { return writes ? static_cast<double>(n) / writes : 0.0; };
  state.counters["allocs_per_new_key"] = perWrite(newKeyAllocations);
  state.counters["allocs_per_changed_value"] = perWrite(changeAllocations);
}
BENCHMARK(BM_WritesDuringPlay);

// The check alone, on its own connection.
void BM_IntegrityCheckAlone(benchmark::State& state) {
  StoreOnDisk store;
  sqlite3* db = nullptr;
  sqlite3_open_v2(store.file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr);
    if (sqlite3_step(stmt) != SQLITE_ROW) state.SkipWithError("the check failed");
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
}
BENCHMARK(BM_IntegrityCheckAlone)->Unit(benchmark::kMillisecond);

void BM_QuickCheckAlone(benchmark::State& state) {
  StoreOnDisk store;
  sqlite3* db = nullptr;
  sqlite3_open_v2(store.file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    if (sqlite3_step(stmt) != SQLITE_ROW) state.SkipWithError("the check failed");
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
}
BENCHMARK(BM_QuickCheckAlone)->Unit(benchmark::kMillisecond);

}  // namespace
