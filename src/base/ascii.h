#pragma once
// Letter case in ASCII alone, as DOS compares names and keys: A-Z and a-z change, every
// other byte (code page 437's accented letters included) stays.

#include <string>
#include <string_view>

constexpr int AsciiUpper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
constexpr int AsciiLower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
constexpr char AsciiUpper(char c) { return static_cast<char>(AsciiUpper(static_cast<int>(c))); }
constexpr char AsciiLower(char c) { return static_cast<char>(AsciiLower(static_cast<int>(c))); }

inline std::string AsciiUpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}
inline std::string AsciiLowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}
