#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Log;

/// Whether the text is a web link the game may hand to the desktop: it
/// starts with "http://" or "https://" (scheme in any case), has a host, and
/// holds no spaces or control characters.
bool isWebLink(std::string_view url);

/// Starts the program that opens links. The system one never goes through a
/// shell; tests put in one that records what it was asked.
class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  /// Starts argv[0] (looked up on PATH) with exactly these arguments. False,
  /// with a one-line reason, when it could not be started.
  virtual bool launch(const std::vector<std::string>& argv, std::string& whyNot) = 0;
  /// Collects programs that have ended, with a log line for each that failed.
  virtual void collect(Log& /*log*/) {}
};

/// posix_spawnp of the program: no shell, argv passed as it is.
std::unique_ptr<ProgramLauncher> makeSystemLauncher();

/// Opens web links in the desktop's browser through `xdg-open URL`. Without
/// a launcher (headless runs and tests) it only records the links.
///
/// A true answer means the link was handed on, not that a browser showed it:
/// xdg-open may still fail, and says so later through collect().
class LinkOpener {
 public:
  explicit LinkOpener(Log& log, std::unique_ptr<ProgramLauncher> launcher = nullptr);

  /// False, with a log line, for a link that is not http(s) or when the
  /// opener could not be started.
  bool open(std::string_view url);
  /// Every link handed on, in order.
  const std::vector<std::string>& requested() const { return requested_; }
  /// nullptr: record only.
  void setLauncher(std::unique_ptr<ProgramLauncher> launcher) { launcher_ = std::move(launcher); }
  /// Reports openers that have ended in failure (called once per frame).
  void collect();

 private:
  Log& log_;
  std::unique_ptr<ProgramLauncher> launcher_;
  std::vector<std::string> requested_;
};

}  // namespace engine
