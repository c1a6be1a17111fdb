/*
 * Checks that text scrambled into 16-bit words comes back unchanged, first for single characters,
 * then for whole strings, then for the built-in message lines. A zero word ends a scrambled text,
 * so the later tests rely on the first one's rule that no character scrambles to zero.
 */
#include "saver/scene/text_scramble.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "saver/scene/message_lines.h"

namespace scene_test {
namespace {

TEST(TextScramble, EveryCharacterComesBackAndNoneGivesAZeroWord) {
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    const uint16_t word = scene::ScrambleCharacter(c);
    EXPECT_NE(word, 0) << code;
    EXPECT_EQ(scene::UnscrambleWord(word), c) << code;
  }
}

TEST(TextScramble, TextsComeBackUpToTheZeroWord) {
  struct Case {
    std::string text;
    size_t capacity;
    std::string back;
  };
  std::string printable;
  for (int code = 32; code < 128; ++code) {
    printable += static_cast<char>(code);
  }
  // The capacity includes the terminating null: 7 leaves room for the six letters of "longer", and
  // the 96 characters from 32 to 127 need 97.
  const Case cases[] = {
      {"", 26, ""},
      {"Quiet wings", 26, "Quiet wings"},
      {printable, 97, printable},
      {"longer than room", 7, "longer"},  // cut to the room there is
  };
  for (const Case& c : cases) {
    std::array<uint16_t, 100> words{};
    // Starting from nonzero words proves that ScrambleText itself writes the closing zero.
    words.fill(0xFFFF);
    scene::ScrambleText(c.text.c_str(), words.data());
    EXPECT_EQ(words[c.text.size()], 0) << c.text;
    std::array<char, 100> text{};
    scene::UnscrambleText(words.data(), text.data(), c.capacity);
    EXPECT_EQ(std::string(text.data()), c.back);
  }
}

TEST(TextScramble, StoredLinesHoldUpTo25PrintableCharactersAndAZeroWord) {
  int lines = 0;
  for (const scene::StoredLine& stored : scene::DefaultMessageLines) {
    std::array<char, scene::kLineLength + 1> text{};
    scene::UnscrambleText(stored.data(), text.data(), text.size());
    const size_t length = std::strlen(text.data());
    EXPECT_GT(length, 0u);
    EXPECT_LE(length, 25u);
    EXPECT_EQ(stored[length], 0);
    for (size_t i = 0; i < length; ++i) {
      EXPECT_NE(stored[i], static_cast<uint16_t>(text[i]));  // not kept in the clear
      EXPECT_GE(text[i], 32);
      EXPECT_LT(text[i], 127);
    }
    ++lines;
  }
  // Without this count, an empty table would pass, as the loop would check nothing.
  EXPECT_EQ(lines, 21);
}

}  // namespace
}  // namespace scene_test
