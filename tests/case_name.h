#pragma once
// Names for the cases of a parameterised table, made from what the case is
// about (its arguments, its text, its numbers), so a name reads the same in
// every build and can be given to `ctest -R` as it was printed. GoogleTest
// refuses two cases of one name, so a table whose names clash fails at once.

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace test_names {

inline constexpr std::size_t kLongestName = 48;

/// Letters and digits kept; a sign, a decimal point and leading or trailing
/// blanks spelled out, since they tell cases apart ("-3" from "3", "2.5"
/// from "25", " 5" from "5"); an option's leading "--" dropped; anything
/// else (a dash inside a word, a point between letters) one underscore.
inline std::string caseName(std::string_view text) {
  if (text.empty()) return "Empty";
  auto letterOrDigit = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::string name;
  auto separate = [&] {
    if (!name.empty() && name.back() != '_') name += '_';
  };
  if (text.starts_with("--")) text.remove_prefix(2);
  if (!text.empty() && text.front() == ' ') name += "Space";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool afterWord = i > 0 && letterOrDigit(text[i - 1]);
    const bool beforeDigit = i + 1 < text.size() && digit(text[i + 1]);
    if (letterOrDigit(c)) {
      name += c;
    } else if ((c == '-' || c == '+') && !afterWord) {
      name += c == '-' ? "Minus" : "Plus";
    } else if (c == '.' && beforeDigit && (i == 0 || digit(text[i - 1]) || !afterWord)) {
      name += "Point";
    } else {
      separate();
    }
  }
  if (text.size() > 1 && text.back() == ' ') {
    separate();
    name += "Space";
  }
  // a text of a million letters makes a name of a few dozen
  if (name.size() > kLongestName) name.resize(kLongestName);
  while (!name.empty() && name.back() == '_') name.pop_back();
  while (!name.empty() && name.front() == '_') name.erase(0, 1);
  return name.empty() ? "Symbols" : name;
}

/// The names of the texts one after the other, split by underscores.
inline std::string caseName(const std::vector<std::string>& texts) {
  std::string name;
  for (const std::string& text : texts) {
    if (!name.empty()) name += '_';
    name += caseName(text);
  }
  return name.empty() ? "Nothing" : name;
}

/// A number in its shortest exact form, spelled as above ("12Point6", "Minus5").
template <typename Number>
std::string numberName(Number number) {
  char digits[32];
  auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  return caseName(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

/// Numbers one after the other, split by underscores.
template <typename... Numbers>
std::string numbersName(Numbers... numbers) {
  std::string name;
  auto add = [&name](auto number) {
    if (!name.empty()) name += '_';
    name += numberName(number);
  };
  (add(numbers), ...);
  return name;
}

}  // namespace test_names
