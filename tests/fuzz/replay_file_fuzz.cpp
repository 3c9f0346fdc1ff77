// libFuzzer target: the replay-file reader on any bytes. Beyond not crashing
// (address and undefined-behaviour sanitizers), it checks what the reader
// promises: a refusal is one short visible line, and an accepted file holds
// at most the longest run, its frames in order, and reads back the same from
// the text the writer makes of it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/headless/input_script.h"
#include "platform/headless/replay_file.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Replay replay;
  if (auto error = engine::parseReplay(text, replay)) {
    check(error->line >= 0);
    check(error->reason.size() <= 200);
    for (char c : error->reason) {
      auto byte = static_cast<unsigned char>(c);
      check(byte >= 0x20 && byte != 0x7f);
    }
    return 0;
  }
  check(replay.frames <= engine::kLongestRunFrames);
  check(replay.header.fixedStep ? replay.steps.empty() : replay.steps.size() == replay.frames);
  std::uint64_t last = 0;
  for (const engine::ReplayFrame& frame : replay.busyFrames) {
    check(frame.frame > last && frame.frame <= replay.frames && !frame.events.empty());
    last = frame.frame;
  }
  const std::string written = engine::replayText(replay);
  engine::Replay again;
  check(!engine::parseReplay(written, again));
  check(engine::replayText(again) == written);
  return 0;
}
