#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

/// Where JSON text first nests deeper than `most` levels of brackets
/// (strings skipped): the byte offset, or nothing when it never does. One
/// pass and no memory, so a file of a million '[' is refused before a
/// parser builds anything from it.
std::optional<std::size_t> jsonNestingPasses(std::string_view text, int most);

}  // namespace engine
