#pragma once
// Names of the keyboard's extended codes, as the exit-key lists of line inputs spell them.

#include <cstdint>
#include <string_view>

// The character code of an ordinary key, or the extended code of a special key (which one
// it is follows from whether a 0 came first).
using KeyCode = std::uint8_t;

inline constexpr int kFirstNamedKey = 15;
inline constexpr int kLastNamedKey = 140;

// Indexed by extended code - kFirstNamedKey; an empty entry is a key without a name.
extern const std::string_view KeyNameTable[kLastNamedKey - kFirstNamedKey + 1];

// The name of an extended code; empty when it has none (also outside 15..140).
std::string_view KeyName(int extendedCode);
