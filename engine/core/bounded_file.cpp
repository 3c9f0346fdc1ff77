#include "engine/core/bounded_file.h"

#include <algorithm>
#include <fstream>

namespace engine {

std::optional<std::string> readBoundedFile(const std::filesystem::path& path, std::size_t limit, std::string& out) {
  out.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot be opened";
  constexpr std::size_t kChunk = 64 * 1024;
  for (;;) {
    // one byte past the limit tells a file of exactly `limit` bytes from a longer one
    const std::size_t room = limit + 1 - out.size();
    const std::size_t want = std::min(kChunk, room);
    const std::size_t had = out.size();
    // grown by doubling, but never past the limit: a file of no end costs
    // the limit's worth of memory, not twice that
    if (out.capacity() < had + want) out.reserve(std::min(limit + 1, std::max(2 * out.capacity(), had + want)));
    out.resize(had + want);
    in.read(out.data() + had, static_cast<std::streamsize>(want));
    out.resize(had + static_cast<std::size_t>(in.gcount()));
    if (out.size() > limit) {
      out.clear();
      out.shrink_to_fit();
      return "larger than " + byteCountText(limit);
    }
    if (in.bad()) return "cannot be read";
    if (in.eof()) return std::nullopt;
  }
}

std::string byteCountText(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace engine
