/*
 * Starts programs as child processes for the end-to-end tests and reports their exit code and
 * stderr text. Blocking runs and background runs share one spawn step, which sends stderr to a
 * file in a temporary folder, so that the text can be read back once the child has been waited
 * for. The folder belongs to the run and is deleted with it, so results carry the text itself.
 */
#include "run_binary.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace e2e {

RunResult runGame(const std::vector<std::string>& arguments) {
  std::vector<std::string> argvText{LIFTSIEGE_BINARY};
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  return runProgram(argvText);
}

namespace {

/// The inherited environment with the extra entries; an extra entry
/// replaces the inherited one of the same name.
std::vector<std::string> environmentWith(const std::vector<std::string>& extraEnvironment) {
  std::vector<std::string> environmentText = extraEnvironment;
  // Names are compared up to and including the '=', so an extra "HOME=/x" replaces "HOME=/root"
  // but leaves "HOMEPAGE=y" alone.
  auto overridden = [&](std::string_view entry) {
    for (const std::string& extra : extraEnvironment) {
      const std::size_t nameLength = extra.find('=');
      if (entry.substr(0, nameLength + 1) == std::string_view(extra).substr(0, nameLength + 1)) return true;
    }
    return false;
  };
  for (char** entry = environ; *entry; ++entry)
    if (!overridden(*entry)) environmentText.emplace_back(*entry);
  return environmentText;
}

/// Starts the program with stdout to /dev/null and stderr to `errPath`; 0 when it could not start.
pid_t spawn(std::vector<std::string> argvText, std::vector<std::string> environmentText, const std::string& errPath) {
  // These pointers lead into the by-value string vectors, which must stay unchanged until the
  // spawn call returns; both arrays need a closing null.
  std::vector<char*> environment;
  for (auto& text : environmentText) environment.push_back(text.data());
  environment.push_back(nullptr);
  std::vector<char*> argv;
  for (auto& text : argvText) argv.push_back(text.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environment.data()) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal is reported the way shells do it: SIGTERM, 15, gives 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

RunResult runProgram(const std::vector<std::string>& argvIn, const std::vector<std::string>& extraEnvironment) {
  TempDir scratch;
  const std::string errPath = (scratch / "stderr.txt").string();
  RunResult result;
  // When nothing could be started, the exit code keeps its initial -1.
  if (pid_t pid = spawn(argvIn, environmentWith(extraEnvironment), errPath)) result.exitCode = waitFor(pid);
  result.stderrText = readFile(errPath);
  return result;
}

// The scratch folder is declared before the pid, so it exists by the time the spawn needs its
// path.
BackgroundProgram::BackgroundProgram(const std::vector<std::string>& argv,
                                     const std::vector<std::string>& extraEnvironment)
    : pid_(spawn(argv, environmentWith(extraEnvironment), (scratch_ / "stderr.txt").string())) {}

BackgroundProgram::~BackgroundProgram() { stop(); }

bool BackgroundProgram::running() {
  // A child can be reaped only once, so an exit code other than -1 marks it as already collected.
  if (pid_ == 0 || result_.exitCode != -1) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == 0) return true;
  result_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result_.stderrText = readFile(scratch_ / "stderr.txt");
  return false;
}

RunResult BackgroundProgram::stop() {
  if (running()) {
    kill(pid_, SIGTERM);
    result_.exitCode = waitFor(pid_);
    result_.stderrText = readFile(scratch_ / "stderr.txt");
  }
  // Later calls, including the destructor's, return the stored result without signalling again.
  return result_;
}

TempDir::TempDir() {
  // mkdtemp overwrites the six X's in place, so the pattern must be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "liftsiege-e2e-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened yields an empty string.
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace e2e
