/*
 * Sends each line to up to three independent outputs and counts it even when all are off. The
 * searches see captured lines only and match whole lines.
 */
#include "engine/core/log.h"

#include <algorithm>

namespace engine {

Log::~Log() { closeFile(); }

void Log::write(std::string_view line) {
  ++lineCount_;
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (file_) {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
  }
  if (capture_) captured_.emplace_back(line);
}

bool Log::openFile(const std::string& path) {
  // Closing comes first, so a failed open leaves the log with no file.
  closeFile();
  file_ = std::fopen(path.c_str(), "wb");
  return file_ != nullptr;
}

void Log::closeFile() {
  if (!file_) return;
  // The result is kept because fclose must run either way; ferror also remembers earlier failed
  // writes.
  bool written = std::fflush(file_) == 0 && !std::ferror(file_);
  if (std::fclose(file_) != 0 || !written) fileWriteFailed = true;
  file_ = nullptr;
}

void Log::flush() {
  if (file_) std::fflush(file_);
  std::fflush(stderr);
}

bool Log::contains(std::string_view line) const {
  return std::find(captured_.begin(), captured_.end(), line) != captured_.end();
}

std::size_t Log::count(std::string_view line) const {
  return static_cast<std::size_t>(std::count(captured_.begin(), captured_.end(), line));
}

}  // namespace engine
