#include "saver/scene/message.h"

#include <algorithm>
#include <new>

#include "saver/core/camera_director.h"
#include "saver/lib3d/fatal.h"
#include "saver/scene/glyph_table.h"
#include "saver/scene/text_scramble.h"

namespace scene {
namespace {

// A message whose first dot has drifted this far south has passed the flock.
constexpr int16_t kDriftedPastFlock = 8000;
// Where the lines go for each class of heading, and how far apart they follow
// one another: 14 rows of 32 units and a gap of 32.
constexpr int32_t kLineDistance = 480;
constexpr int32_t kAheadDistance = -9000;
constexpr int32_t kBehindDistance = -2000;
constexpr int32_t kSideDistance = 800;
constexpr int32_t kSideShift = -4000;
// Class 0 reads along +x, 1 along +z, 2 along -x and 3 along -z: each turned
// to face the viewer.
constexpr int16_t kOrientationOfClass[4] = {0, 3, 2, 1};

// Empty, or nothing but full stops and blanks: nothing worth writing.
bool IsBlank(const char* text) {
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c != '.' && *c != ' ' && *c != '\t' && *c != '\v') {
      return false;
    }
  }
  return true;
}

int16_t DotsOf(const char* text) {
  int16_t dots = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    dots = static_cast<int16_t>(dots + GlyphFor(static_cast<uint8_t>(*c)).dotCount);
  }
  return dots;
}

struct Layout {
  int16_t headingClass = 0;
  int32_t shift = 0;  // what the lines are centred round
};

// The four quarters of the compass, each with the oblique views in it
// shifted sideways by trunc(elevation / 1.5).
Layout LayoutOf(lib3d::Angle heading, int16_t sideways) {
  if (heading > 3150 || heading < 450) {
    const int32_t shift = heading > 3150 && heading < 3500 ? -sideways
                          : heading > 100 && heading < 450 ? sideways
                                                           : 0;
    return {0, shift};
  }
  if (heading < 1350) {
    return {1, kSideShift};
  }
  if (heading < 2250) {
    return {2, heading < 1700 ? sideways : heading > 1900 ? -sideways : 0};
  }
  return {3, kSideShift};
}

}  // namespace

Message::Message(lib3d::Viewer& viewer, lib3d::Graphics& graphics, const saver::Settings& settings,
                 const StoredLines& stored)
    : viewer_(viewer), settings_(settings) {
  for (int i = 0; i < kMessageLines; ++i) {
    char* const text = texts_[i].data();
    UnscrambleText(stored[i].data(), text, kLineLength);
    if (IsBlank(text)) {
      text[0] = ' ';
      text[1] = '\0';
    }
    lines_[i].text = text;
  }
  for (int m = 0; m < kMessages; ++m) {
    for (int i = 0; i < kLinesPerMessage; ++i) {
      dots[m] = static_cast<int16_t>(dots[m] + DotsOf(text(m * kLinesPerMessage + i)));
    }
    capacity = std::max(capacity, dots[m]);
  }
  if (capacity > 0) {
    block_.reset(new (std::nothrow) TextBlock(viewer, graphics, kTextRows, capacity));
    if (!block_) {
      lib3d::FatalMessage("Mem:font");
    }
  }
}

int32_t Message::LayoutForHeading(int16_t m) {
  const int32_t elevation = viewer_.GetY();
  const auto sideways = static_cast<int16_t>(static_cast<int32_t>(elevation / 1.5));
  const Layout layout = LayoutOf(viewer_.GetHeading(), sideways);
  for (int i = 0; i < kLinesPerMessage; ++i) {
    TextLine& line = lines_[m * kLinesPerMessage + i];
    const int32_t along = kLineDistance * i;
    switch (layout.headingClass) {
      case 0:
        line.x = kCentreOnX;
        line.z = kAheadDistance + along;
        break;
      case 1:
        line.x = elevation + kSideDistance - along;
        line.z = kCentreOnZ;
        break;
      case 2:
        line.x = kCentreOnX;
        line.z = kBehindDistance - along;
        break;
      default:
        line.x = -kSideDistance - elevation + along;
        line.z = kCentreOnZ;
        break;
    }
    line.orientation = kOrientationOfClass[layout.headingClass];
  }
  return layout.shift;
}

void Message::UpdateMessage(int16_t speed) {
  if (capacity == 0) {
    return;
  }
  if (timer == 0) {
    if (StartCycle()) {
      block_->MoveText(speed);
    }
    return;
  }
  CountDown();
  if (show == 0) {
    return;
  }
  if (timer > kFadeFrames && block_->dot(0).position.z > kDriftedPastFlock) {
    hold = timer;
    timer = kFadeFrames;
  }
  Fade();
  block_->MoveText(speed);
}

// A new cycle, after any hold; true when it shows a message, which is then
// built (black) and begins its fade-in.
bool Message::StartCycle() {
  if (hold > 0 && --hold > 0) {
    return false;
  }
  timer = period;
  hold = 0;
  fadedIn = 0;
  fadedOut = 0;
  if (show == 0) {
    return false;
  }
  const int32_t shift = LayoutForHeading(index);
  block_->BuildText(&lines_[index * kLinesPerMessage], shift);
  if (dots[index] > 0) {
    Brighten(block_->fadeStep);
  }
  return true;
}

// At the end of a cycle the next message is chosen only while the camera
// director is idle. The text is drawn black on the cycle's last frame, the
// frame it ends, any hold and the next cycle's first frame, so that its dots
// are wiped from both pages before the next message shows.
void Message::CountDown() {
  --timer;
  if (timer == 0) {
    if (saver::Director.state == saver::CameraState::Idle) {
      index = static_cast<int16_t>((index + 1) % kMessages);
      show = 1;
    } else {
      show = 0;
    }
  } else {
    block_->black = timer == 1 ? 1 : 0;
  }
}

// Nobody sees a text that is off the screen, so its fade completes at once.
void Message::Fade() {
  TextBlock& block = *block_;
  if (dots[index] == 0) {
    return;
  }
  if (timer > period - kFadeFrames) {
    if (fadedIn == 0) {
      if (block.AnyDotOnScreen() != 0) {
        Brighten(block.fadeStep);
      } else {
        block.lightness = block.fadeStep * kFadeFrames;
        block.SetTextColour();
        fadedIn = 1;
      }
    }
  } else if (timer < kFadeFrames && fadedOut == 0) {
    if (block.AnyDotOnScreen() != 0) {
      Brighten(-block.fadeStep);
    } else {
      block.lightness = 0.0;
      block.SetTextColour();
      fadedOut = 1;
    }
  }
}

void Message::Brighten(double step) {
  block_->lightness += step;
  block_->SetTextColour();
}

void Message::DrawMessage() {
  if (settings_.ground_text == 1 && !saver::Director.InGroundView() && show == 1 && capacity > 0) {
    block_->DrawText(1);
  }
}

void Message::EraseMessage() {
  if (show == 1 && capacity > 0) {
    block_->DrawText(0);
  }
}

}  // namespace scene
