// The ground text: seven three-line messages written on the ground ahead of
// the flock, one after another in a fixed cycle of 250 frames. Each is laid
// out to read upright for the current view, fades in from black over 10
// frames, drifts with the ground, and fades out over the last 10 frames of
// its cycle, or earlier once it has drifted past the flock. A message is
// begun only while the camera director is idle; otherwise its cycle passes
// blank.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "saver/core/settings.h"
#include "saver/lib3d/graphics.h"
#include "saver/lib3d/viewer.h"
#include "saver/scene/message_lines.h"
#include "saver/scene/text_block.h"

namespace scene {

inline constexpr int16_t kMessagePeriod = 250;
inline constexpr int16_t kFadeFrames = 10;
inline constexpr int16_t kTextRows = 14;

class Message {
 public:
  // Unscrambles the stored lines (a blank line or one of only full stops
  // becomes a single space), counts each message's dots and makes the text
  // block for the largest; with no dot at all there is none and the text
  // does nothing. Ends the program with "Mem:font" when the block cannot be
  // made.
  Message(lib3d::Viewer& viewer, lib3d::Graphics& graphics, const saver::Settings& settings,
          const StoredLines& stored = DefaultMessageLines);
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;

  // Once a frame while `ground_text` is 1; speed: the low 16 bits of
  // `bird_speed`.
  void UpdateMessage(int16_t speed);
  void DrawMessage();
  void EraseMessage();
  // Places message m's three lines to read upright for the viewer's heading
  // and returns the shift they are centred round.
  int32_t LayoutForHeading(int16_t m);

  TextLine& line(int i) { return lines_[i]; }
  const char* text(int i) const { return texts_[i].data(); }
  TextBlock* textBlock() { return block_.get(); }

  int16_t capacity = 0;  // dots of the largest message; 0: no text at all
  int16_t timer = 0;     // frames left in the current cycle
  int16_t period = kMessagePeriod;
  int16_t hold = 0;   // blank frames still to come after a message that ended early
  int16_t show = 1;   // the current cycle shows a message
  int16_t index = 0;  // the current message
  std::array<int16_t, kMessages> dots{};
  int16_t fadedIn = 0;
  int16_t fadedOut = 0;

 private:
  bool StartCycle();
  void CountDown();
  void Fade();
  void Brighten(double step);

  lib3d::Viewer& viewer_;
  const saver::Settings& settings_;
  std::array<std::array<char, kLineLength>, kMessageLines> texts_{};
  std::array<TextLine, kMessageLines> lines_{};
  std::unique_ptr<TextBlock> block_;
};

}  // namespace scene
