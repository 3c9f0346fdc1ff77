// libFuzzer target: the input-script parser on any bytes. Beyond not
// crashing (address and undefined-behaviour sanitizers, float-to-integer
// overflow included), it checks what the parser promises: an accepted
// moment lies within the longest run and converts to a frame at every step,
// and an error names a line and stays one short visible line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/headless/input_script.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::InputScript script;
  if (auto error = engine::InputScript::parse(text, script)) {
    check(error->line >= 1);
    check(error->reason.size() <= 200);  // a quote is cut at 60 characters
    for (char c : error->reason) {
      auto byte = static_cast<unsigned char>(c);
      check(byte >= 0x20 && byte != 0x7f);
    }
    return 0;
  }
  for (const engine::ScriptEvent& event : script.events()) {
    check(event.line >= 1);
    check(event.frame.has_value() != event.seconds.has_value());
    if (event.frame) check(*event.frame >= 1 && *event.frame <= engine::kLongestRunFrames);
    if (event.seconds) check(*event.seconds >= 0 && *event.seconds <= engine::kLongestRunFrames * engine::kLongestStep);
    for (double step : {engine::kShortestStep, 1.0 / 60.0, engine::kLongestStep}) {
      std::uint64_t frame = engine::InputScript::frameOf(event, step);
      check(frame >= 1);
    }
  }
  return 0;
}
