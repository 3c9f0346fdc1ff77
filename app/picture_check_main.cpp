// liftsiege-picture-check [--size WxH] FILE...: says of each PNG whether it
// is there, has the size asked for and shows more than one colour. Exit 0
// when all pass, 1 when one does not, 2 on a bad argument.

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/sdl/picture_check.h"

namespace {

// A picture this much of one colour shows nothing: an empty screen, a fade
// held black, a frame drawn before anything was built.
constexpr double kBlankShare = 0.999;

bool parseSize(std::string_view text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  auto w = std::from_chars(text.data(), text.data() + x, width);
  auto h = std::from_chars(text.data() + x + 1, text.data() + text.size(), height);
  return w.ec == std::errc() && w.ptr == text.data() + x && h.ec == std::errc() && h.ptr == text.data() + text.size() &&
         width > 0 && height > 0;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 0, height = 0;
  int first = 1;
  if (argc > 2 && std::string_view(argv[1]) == "--size") {
    if (!parseSize(argv[2], width, height)) {
      std::fprintf(stderr, "liftsiege-picture-check: --size: expected WIDTHxHEIGHT, such as 540x960\n");
      return 2;
    }
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: liftsiege-picture-check [--size WxH] FILE...\n");
    return 2;
  }
  int failed = 0;
  for (int i = first; i < argc; ++i) {
    const engine::PictureCheck check = engine::checkPicture(argv[i]);
    std::string fault;
    if (!check.readable)
      fault = "not a readable picture: " + check.whyNot;
    else if (width > 0 && (check.width != width || check.height != height))
      fault = std::to_string(check.width) + "x" + std::to_string(check.height) + ", not " + std::to_string(width) +
              "x" + std::to_string(height);
    else if (check.commonestShare >= kBlankShare)
      fault = "blank: " + std::to_string(check.commonestShare * 100.0) + "% of it is one colour";
    if (fault.empty()) continue;
    std::printf("%s: %s\n", argv[i], fault.c_str());
    ++failed;
  }
  return failed ? 1 : 0;
}
