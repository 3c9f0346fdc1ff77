// The start of a headless run: the CPU time (user and system) of a run of
// one frame, from exec to exit, so the first frame and the way out are in it
// too; the part of it up to the end of the first frame, as the run itself
// reports it (LIFTSIEGE_CPU_AFTER_FRAMES; a binary that does not report it
// shows no such figure); and the shared objects the run maps, as the dynamic
// loader names them. With an earlier build's binary beside this one's, the
// two run turn about and each figure is also given as a ratio.
//
//   start_cpu [EARLIER_BINARY]        (ROUNDS in the environment: runs per binary and scene, 100)
//
// Pin it to one core (taskset -c 6 ...): the runs inherit the core.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// The game's first scene, the menu most runs pass through, and the busiest level.
const char* const kScenes[] = {"", "MainMenu", "Level21"};
constexpr int kDefaultRounds = 100;

struct Binary {
  std::string label;
  std::string path;
  std::filesystem::path dataDir;
  std::vector<std::vector<double>> ms;            // per scene, exec to exit
  std::vector<std::vector<double>> firstFrameMs;  // per scene, exec to the end of frame 1, when reported
};

std::vector<std::string> argumentsFor(const Binary& binary, const std::string& scene) {
  std::vector<std::string> argv{binary.path, "--headless", "--frames", "1", "--data-dir", binary.dataDir.string()};
  if (!scene.empty()) argv.insert(argv.end(), {"--scene", scene});
  return argv;
}

/// Runs the program to its end with its output to `output`; the CPU
/// milliseconds it took, or a negative number when it failed.
double runOnce(std::vector<std::string> argvText, std::vector<std::string> extraEnvironment,
               const std::string& output) {
  std::vector<std::string> environmentText = std::move(extraEnvironment);
  for (char** entry = environ; *entry; ++entry) environmentText.emplace_back(*entry);
  std::vector<char*> environment, argv;
  for (auto& text : environmentText) environment.push_back(text.data());
  environment.push_back(nullptr);
  for (auto& text : argvText) argv.push_back(text.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return -1.0;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

/// The shared objects the loader maps for one run, from its "file=NAME [n];" lines.
std::set<std::string> mappedLibraries(const Binary& binary, const std::string& scratch) {
  std::set<std::string> names;
  if (runOnce(argumentsFor(binary, ""), {"LD_DEBUG=files"}, scratch) < 0) return names;
  std::ifstream lines(scratch);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find("file=");
    const std::size_t end = start == std::string::npos ? start : line.find(" [", start);
    if (end != std::string::npos) names.insert(line.substr(start + 5, end - start - 5));
  }
  return names;
}

/// The CPU milliseconds the run reported at the end of its first frame, or
/// a negative number when it reported none.
double reportedFirstFrameMs(const std::string& path) {
  std::ifstream in(path);
  double ms = -1.0;
  if (!(in >> ms)) return -1.0;
  return ms;
}

double quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
  const char* roundsText = std::getenv("ROUNDS");
  const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : kDefaultRounds;
  char scratchPattern[] = "/tmp/liftsiege-start-XXXXXX";
  if (!mkdtemp(scratchPattern)) return 1;
  const std::filesystem::path scratch = scratchPattern;
  const std::string output = (scratch / "output").string();
  const std::filesystem::path firstFrameReport = scratch / "first-frame-cpu";
  const std::string reportVariable = "LIFTSIEGE_CPU_AFTER_FRAMES=" + firstFrameReport.string();

  std::vector<Binary> binaries{{"new", LIFTSIEGE_BINARY, scratch / "new", {}}};
  if (argc > 1) binaries.push_back({"earlier", argv[1], scratch / "earlier", {}});
  for (Binary& binary : binaries) {
    std::filesystem::create_directories(binary.dataDir);
    binary.ms.resize(std::size(kScenes));
    binary.firstFrameMs.resize(std::size(kScenes));
    // a returning player's start: the store is there already
    if (runOnce(argumentsFor(binary, ""), {}, output) < 0) {
      std::fprintf(stderr, "start_cpu: %s does not run: %s\n", binary.path.c_str(), output.c_str());
      return 1;
    }
  }
  for (int round = 0; round < rounds; ++round)
    for (std::size_t scene = 0; scene < std::size(kScenes); ++scene)
      // turn about, so that a change in the machine's load meets both alike
      for (Binary& binary : binaries) {
        std::filesystem::remove(firstFrameReport);
        const double ms = runOnce(argumentsFor(binary, kScenes[scene]), {reportVariable}, output);
        if (ms < 0) {
          std::fprintf(stderr, "start_cpu: a run of %s failed: %s\n", binary.path.c_str(), output.c_str());
          return 1;
        }
        binary.ms[scene].push_back(ms);
        if (const double firstFrame = reportedFirstFrameMs(firstFrameReport); firstFrame >= 0)
          binary.firstFrameMs[scene].push_back(firstFrame);
      }

  for (Binary& binary : binaries)
    std::printf("%-8s maps %zu shared objects: %s\n", binary.label.c_str(), mappedLibraries(binary, output).size(),
                binary.path.c_str());
  // exec to exit, then exec to the end of the first frame
  const std::pair<const char*, std::vector<std::vector<double>> Binary::*> spans[] = {
      {"exec to exit", &Binary::ms}, {"exec to the end of frame 1", &Binary::firstFrameMs}};
  for (const auto& [title, span] : spans) {
    std::printf("\nCPU ms, %s\n%-10s %-8s %8s %8s %8s", title, "scene", "binary", "min_ms", "med_ms", "p90_ms");
    if (binaries.size() > 1) std::printf(" %8s", "ratio");
    std::printf("\n");
    for (std::size_t scene = 0; scene < std::size(kScenes); ++scene) {
      const std::vector<double>& earlier = (binaries.back().*span)[scene];
      for (const Binary& binary : binaries) {
        const std::vector<double>& values = (binary.*span)[scene];
        std::printf("%-10s %-8s", *kScenes[scene] ? kScenes[scene] : "(first)", binary.label.c_str());
        if (values.empty()) {
          std::printf(" %8s\n", "(not reported)");
          continue;
        }
        const double median = quantile(values, 0.5);
        std::printf(" %8.2f %8.2f %8.2f", quantile(values, 0.0), median, quantile(values, 0.9));
        if (binaries.size() > 1 && !earlier.empty()) std::printf(" %8.3f", median / quantile(earlier, 0.5));
        std::printf("\n");
      }
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  return 0;
}
