#include "saver/scene/message_lines.h"

#include <string_view>

#include "saver/scene/text_scramble.h"

namespace scene {
namespace {

// Only the scrambled words reach the program file: the texts are read here
// at compile time.
constexpr std::string_view kTexts[kMessages][kLinesPerMessage] = {
    {"The night is calm", "the forest sleeps", "and we glide on"},
    {"Follow the lights", "scattered below", "like fallen stars"},
    {"No wind tonight", "only the soft beat", "of white wings"},
    {"Far from the town", "the moon keeps", "watch over the trees"},
    {"Rest your eyes", "the flock will wait", "until you return"},
    {"Somewhere north", "the dawn is coming", "but not yet"},
    {"Glide softly", "through the dark", "MOONGLIDE"},
};

// Not constexpr on purpose: reached while the lines are scrambled, it stops
// the build, so no text longer than 25 characters can compile.
void TextIsTooLong() {}

constexpr StoredLines Scrambled() {
  StoredLines lines{};
  for (int i = 0; i < kMessageLines; ++i) {
    const std::string_view line = kTexts[i / kLinesPerMessage][i % kLinesPerMessage];
    if (line.size() >= kLineLength) {
      TextIsTooLong();
    }
    char text[kLineLength] = {};
    line.copy(text, line.size());
    ScrambleText(text, lines[i].data());
  }
  return lines;
}

}  // namespace

constinit const StoredLines DefaultMessageLines = Scrambled();

}  // namespace scene
