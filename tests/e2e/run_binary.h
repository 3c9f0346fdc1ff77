#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
  int exitCode = -1;
  std::string stderrText;
};

/// Runs the game's executable with these arguments and waits for it.
RunResult runGame(const std::vector<std::string>& arguments);
/// Runs a program (found on PATH) with extra environment entries ("NAME=value") and waits for it.
RunResult runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {});

/// A fresh folder under /tmp, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

/// A program running beside the test (found on PATH), with extra
/// environment entries; stopped with SIGTERM when the object goes.
class BackgroundProgram {
 public:
  BackgroundProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {});
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  bool started() const { return pid_ != 0; }
  /// Still running; once it has ended, stop() reports how.
  bool running();
  /// Sends SIGTERM unless it has ended already, and waits for it.
  RunResult stop();

 private:
  TempDir scratch_;
  int pid_ = 0;
  RunResult result_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& text);

}  // namespace e2e
