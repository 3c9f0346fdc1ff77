#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace engine {

/// Appends a value as the game's texts show it: integers in decimal, floats
/// in their shortest round-trip decimal form, booleans as "True"/"False".
inline void appendText(std::string& out, std::string_view text) { out.append(text); }
inline void appendText(std::string& out, const char* text) { out.append(text); }
inline void appendText(std::string& out, const std::string& text) { out.append(text); }
inline void appendText(std::string& out, char c) { out.push_back(c); }
inline void appendText(std::string& out, bool value) { out.append(value ? "True" : "False"); }

template <typename T>
requires(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>) void appendText(std::string& out,
                                                                                               T value) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

template <typename T>
requires std::floating_point<T>
void appendText(std::string& out, T value) {
  char digits[40];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

/// One value as text.
template <typename T>
std::string toText(const T& value) {
  std::string out;
  appendText(out, value);
  return out;
}

}  // namespace engine
