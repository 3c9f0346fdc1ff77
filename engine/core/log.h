#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text.h"

namespace engine {

/// The debug log: plain lines, no levels, no decoration. Each line goes to
/// stderr (unless silenced), to a file (if one is set) and to an in-memory
/// capture (if switched on, for tests).
class Log {
 public:
  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void write(std::string_view line);
  /// Writes the pieces side by side as one line, numbers in their shortest
  /// decimal form ("12   limit").
  template <typename... Pieces>
  void print(const Pieces&... pieces) {
    buffer_.clear();
    (appendText(buffer_, pieces), ...);
    write(buffer_);
  }

  void setEchoToStderr(bool echo) { echo_ = echo; }
  /// Returns false when the file cannot be opened.
  bool openFile(const std::string& path);
  /// Closes the file; a write to it that failed (a full disk) raises
  /// fileWriteFailed.
  void closeFile();
  void flush();

  /// Some log's file lost lines: the program's own exit code should say so.
  /// Process-wide, because the log's owner is gone by the time it is read.
  static inline bool fileWriteFailed = false;

  void setCapture(bool capture) { capture_ = capture; }
  const std::vector<std::string>& captured() const { return captured_; }
  void clearCaptured() { captured_.clear(); }
  bool contains(std::string_view line) const;
  std::size_t count(std::string_view line) const;
  /// Lines written since the log was made, captured or not.
  std::size_t lineCount() const { return lineCount_; }

 private:
  bool echo_ = true;
  bool capture_ = false;
  std::FILE* file_ = nullptr;
  std::vector<std::string> captured_;
  std::string buffer_;
  std::size_t lineCount_ = 0;
};

}  // namespace engine
