#include "run_binary.h"

#include <fcntl.h>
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

RunResult runProgram(const std::vector<std::string>& argvIn, const std::vector<std::string>& extraEnvironment) {
  TempDir scratch;
  const std::string errPath = (scratch / "stderr.txt").string();
  std::vector<std::string> argvText = argvIn;
  // an extra entry replaces the inherited one of the same name
  std::vector<std::string> environmentText = extraEnvironment;
  auto overridden = [&](std::string_view entry) {
    for (const std::string& extra : extraEnvironment) {
      const std::size_t nameLength = extra.find('=');
      if (entry.substr(0, nameLength + 1) == std::string_view(extra).substr(0, nameLength + 1)) return true;
    }
    return false;
  };
  for (char** entry = environ; *entry; ++entry)
    if (!overridden(*entry)) environmentText.emplace_back(*entry);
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
  RunResult result;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environment.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.stderrText = readFile(errPath);
  return result;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "liftsiege-e2e-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace e2e
