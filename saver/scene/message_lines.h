// The default texts of the ground messages: seven messages of three lines,
// kept in the program's data scrambled (text_scramble.h), 52 bytes a line.
#pragma once

#include <array>
#include <cstdint>

namespace scene {

inline constexpr int kMessages = 7;
inline constexpr int kLinesPerMessage = 3;
inline constexpr int kMessageLines = kMessages * kLinesPerMessage;
// Up to 25 characters and the closing NUL, or the closing zero word.
inline constexpr int kLineLength = 26;

using StoredLine = std::array<uint16_t, kLineLength>;
using StoredLines = std::array<StoredLine, kMessageLines>;
static_assert(sizeof(StoredLine) == 52);

// Lines 3m, 3m + 1 and 3m + 2 are message m.
extern const StoredLines DefaultMessageLines;

}  // namespace scene
