// The program's own scramble of the texts it keeps in its data: one 16-bit
// word a character, ended by a zero word. It keeps the stored ground-text
// lines from being read straight out of the program file; it is not a
// secret (the password is hashed, never kept this way).
//
// A character is widened as a signed 8-bit value, the addend added and the
// sum shifted left; a word goes back by an arithmetic right shift and the
// addend taken off, keeping the low 8 bits. Every byte lands in 339..594
// before the shift, so no character gives a zero word, and 594 << 5 still
// fits in 15 bits, so every character comes back unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scene {

inline constexpr int16_t kScrambleAddend = 467;
inline constexpr int kScrambleShift = 5;

constexpr uint16_t ScrambleCharacter(char c) {
  const auto widened = static_cast<int16_t>(static_cast<int8_t>(c));
  return static_cast<uint16_t>(static_cast<int16_t>(widened + kScrambleAddend) << kScrambleShift);
}

constexpr char UnscrambleWord(uint16_t word) {
  const auto value = static_cast<int16_t>(static_cast<int16_t>(word) >> kScrambleShift);
  return static_cast<char>(static_cast<uint8_t>(value - kScrambleAddend));
}

// The words of `text` and the closing zero word into `words`, which holds
// at least the text's length + 1 words.
constexpr void ScrambleText(const char* text, uint16_t* words) {
  size_t i = 0;
  for (; text[i] != '\0'; ++i) {
    words[i] = ScrambleCharacter(text[i]);
  }
  words[i] = 0;
}

// The text of the words up to the first zero word, NUL-terminated, into
// `text`, which holds at least `capacity` characters; a text longer than
// capacity - 1 characters is cut there.
constexpr void UnscrambleText(const uint16_t* words, char* text, size_t capacity) {
  size_t i = 0;
  for (; i + 1 < capacity && words[i] != 0; ++i) {
    text[i] = UnscrambleWord(words[i]);
  }
  text[i] = '\0';
}

}  // namespace scene
