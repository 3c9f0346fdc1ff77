/*
 * Checks that a text is an http or https link, then hands it to the system: a new tab under
 * Emscripten, an xdg-open process elsewhere. LinkOpener::open filters with isWebLink before it
 * calls the launcher, and records a link once the launch succeeds or when there is no launcher.
 * Launching does not wait for the process to end; the native launcher remembers its children, and
 * later collect() calls reap the ended ones and log failures.
 */
#include "engine/services/link_opener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "engine/core/log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace engine {

namespace {

// Lowers the case of `text` alone, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// A refused link may hold line breaks; the log keeps one line per message.
std::string printable(std::string_view text) {
  std::string out(text);
  // Bytes from 0x80 up stay, so UTF-8 text in a refused link remains readable.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

#ifdef __EMSCRIPTEN__
// In the browser the page opens the link (the last argument) in a tab of
// its own; no program is started.
class SystemLauncher final : public ProgramLauncher {
 public:
  bool launch(const std::vector<std::string>& argv, std::string& whyNot) override {
    const bool opened =
        !argv.empty() &&
        EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank', 'noopener') ? 1 : 0; }, argv.back().c_str()) != 0;
    if (!opened) whyNot = argv.empty() ? "nothing to start" : "the browser did not open a new tab";
    return opened;
  }
};
#else
class SystemLauncher final : public ProgramLauncher {
 public:
  bool launch(const std::vector<std::string>& argv, std::string& whyNot) override {
    if (argv.empty()) {
      whyNot = "nothing to start";
      return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // These pointers borrow the strings of `argv`, which must stay unchanged until the spawn call
    // returns.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    // The opener must not read the game's terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    // The error comes back as the return value, not through errno.
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
      whyNot = "could not start '" + argv[0] + "': " + std::strerror(error);
      return false;
    }
    // The pid must be kept until collect() waits for it, or the ended child stays a zombie; the
    // arguments are kept for the failure message.
    children_.push_back({pid, argv});
    return true;
  }

  void collect(Log& log) override {
    std::erase_if(children_, [&](const Child& child) {
      int status = 0;
      // WNOHANG keeps the frame from stalling on a running opener, and waiting by pid leaves the
      // process's other children alone.
      const pid_t done = ::waitpid(child.pid, &status, WNOHANG);
      if (done == 0) return false;  // still running
      if (done < 0) return true;    // not ours any more: nothing to report
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
      const std::string& target = child.argv.back();
      if (WIFEXITED(status))
        log.print("'", child.argv.front(), "' could not open '", target, "' (exit status ", WEXITSTATUS(status), ")");
      else
        log.print("'", child.argv.front(), "' ended without opening '", target, "'");
      return true;
    });
  }

 private:
  struct Child {
    pid_t pid;
    std::vector<std::string> argv;
  };
  std::vector<Child> children_;
};
#endif

}  // namespace

bool isWebLink(std::string_view url) {
  std::size_t hostStart = 0;
  if (startsWithNoCase(url, "https://"))
    hostStart = 8;
  else if (startsWithNoCase(url, "http://"))
    hostStart = 7;
  else
    return false;
  const bool plain = std::none_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
  if (!plain) return false;
  const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
  const std::string_view host =
      url.substr(hostStart, hostEnd == std::string_view::npos ? url.npos : hostEnd - hostStart);
  return !host.empty() && host.front() != ':' && host.front() != '@';
}

std::unique_ptr<ProgramLauncher> makeSystemLauncher() { return std::make_unique<SystemLauncher>(); }

LinkOpener::LinkOpener(Log& log, std::unique_ptr<ProgramLauncher> launcher)
    : log_(log), launcher_(std::move(launcher)) {}

bool LinkOpener::open(std::string_view url) {
  if (!isWebLink(url)) {
    log_.print("link '", printable(url), "' not opened: only http and https links open");
    return false;
  }
  if (launcher_) {
    // The URL is one argument of its own: nothing in it is ever parsed as a command.
    std::string whyNot;
    if (!launcher_->launch({"xdg-open", std::string(url)}, whyNot)) {
      // The link can be logged as it is here, since isWebLink has already refused control
      // characters.
      log_.print("link '", url, "' not opened: ", whyNot);
      return false;
    }
  }
  requested_.emplace_back(url);
  return true;
}

void LinkOpener::collect() {
  if (launcher_) launcher_->collect(log_);
}

}  // namespace engine
