/*
 * Plays a parsed script into an InputSink, a step at each call of Play. A call first releases the
 * modifiers still held from an earlier key press, then fires events in script order until one is
 * not yet due or a new chord is held. Events are never reordered, so one that is waiting holds
 * back those behind it.
 */
#include "platform/host/script_player.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/png_writer.h"

namespace host {
namespace {

// The modifier bits in the order their keys go down (and come up reversed).
constexpr Modifier kModifierOrder[] = {kShift, kCtrl, kAlt};

void HoldModifiers(uint8_t modifiers, InputSink& sink) {
  for (Modifier modifier : kModifierOrder) {
    if ((modifiers & modifier) != 0) sink.KeyDown(ModifierKey(modifier).scan, false);
  }
}

void ReleaseModifiers(uint8_t modifiers, InputSink& sink) {
  for (auto it = std::rbegin(kModifierOrder); it != std::rend(kModifierOrder); ++it) {
    if ((modifiers & *it) != 0) sink.KeyUp(ModifierKey(*it).scan, false);
  }
}

// The modifiers go down before the key, so it arrives with them held; Release undoes this in the
// opposite order.
void Hold(const KeyStroke& stroke, InputSink& sink) {
  HoldModifiers(stroke.modifiers, sink);
  sink.KeyDown(stroke.key.scan, stroke.key.extended);
}

void Release(const KeyStroke& stroke, InputSink& sink) {
  sink.KeyUp(stroke.key.scan, stroke.key.extended);
  ReleaseModifiers(stroke.modifiers, sink);
}

// The key goes down and up with its modifiers held, which stay down. Ctrl+
// Break is not a key word: the BIOS raises interrupt 1Bh for it.
void PressHoldingModifiers(const KeyStroke& stroke, InputSink& sink) {
  HoldModifiers(stroke.modifiers, sink);
  if (stroke.key == kBreakKey) {
    sink.CtrlBreak();
    return;
  }
  sink.KeyDown(stroke.key.scan, stroke.key.extended);
  sink.KeyUp(stroke.key.scan, stroke.key.extended);
}

// Modifiers come up at once here, for typed text, whereas a PressKey event leaves them to
// ReleaseChord.
void Press(const KeyStroke& stroke, InputSink& sink) {
  PressHoldingModifiers(stroke, sink);
  ReleaseModifiers(stroke.modifiers, sink);
}

void Save(const SaveScreenshot& screenshot, const Picture& shown) {
  std::string error;
  // A failed screenshot is reported, and the script goes on.
  if (!WritePng(screenshot.file, shown, error)) std::fprintf(stderr, "mglide: %s\n", error.c_str());
}

// The bytes' values do not matter to the program, which only watches the
// line status; the script sends zeros.
void Arrive(const SerialArrival& arrival, InputSink& sink) {
  const std::vector<uint8_t> bytes(arrival.count, 0);
  sink.SerialBytes(arrival.port, bytes.data(), bytes.size());
}

// Joins the lambdas into one callable for std::visit. An action type without a handler fails to
// compile.
template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;  // clang 14 deduces no aggregates

}  // namespace

ScriptPlayer::ScriptPlayer(InputScript script) : script_(std::move(script)) {
  for (std::size_t i = 0; i < script_.size(); ++i) {
    // Ends as one past the last screenshot: with screenshots at indexes 1 and 4 it is 5.
    if (std::holds_alternative<SaveScreenshot>(script_[i].action)) screenshots_end_ = i + 1;
  }
}

void ScriptPlayer::Play(uint64_t frames_shown, uint64_t now_ms, const Picture& shown,
                        InputSink& sink) {
  if (!ReleaseChord(frames_shown, sink)) return;
  while (next_ < script_.size() && Due(script_[next_].timing, frames_shown, now_ms)) {
    // This is the time of firing, not the time the event was due, so a late event also delays a
    // "+Tms" event after it. Events fired in one call share the same time.
    previous_event_ms_ = now_ms;
    Fire(script_[next_++].action, frames_shown, shown, sink);
    if (chord_) return;
  }
}

bool ScriptPlayer::ReleaseChord(uint64_t frames_shown, InputSink& sink) {
  if (!chord_) return true;
  // Both conditions must hold: a chord pressed at frame 120 stays down until at least frame 121,
  // and longer while typed keys wait to be read. Until then Play fires nothing, so no later key
  // gets these modifiers.
  if (frames_shown <= chord_->pressed_at_frame || !sink.TypeAheadEmpty()) return false;
  ReleaseModifiers(chord_->modifiers, sink);
  chord_.reset();
  return true;
}

void ScriptPlayer::Fire(const ScriptAction& action, uint64_t frames_shown, const Picture& shown,
                        InputSink& sink) {
  std::visit(Overloaded{
                 [&](const PressKey& e) {
                   PressHoldingModifiers(e.stroke, sink);
                   if (e.stroke.modifiers != 0)
                     chord_ = HeldChord{e.stroke.modifiers, frames_shown};
                 },
                 [&](const HoldKey& e) { Hold(e.stroke, sink); },
                 [&](const ReleaseKey& e) { Release(e.stroke, sink); },
                 [&](const TypeText& e) {
                   for (const KeyStroke& stroke : e.strokes) Press(stroke, sink);
                 },
                 [&](const MoveMouse& e) { sink.MouseMoved(e.x, e.y); },
                 [&](const ChangeButton& e) { sink.MouseButtonChanged(e.button, e.down); },
                 [&](const SerialArrival& e) { Arrive(e, sink); },
                 [&](const SaveScreenshot& e) { Save(e, shown); },
             },
             action);
}

bool ScriptPlayer::Due(const ScriptTiming& timing, uint64_t frames_shown, uint64_t now_ms) const {
  if (timing.when == ScriptWhen::kFramesShown) return frames_shown >= timing.value;
  // The difference is unsigned, so the clock must not run backwards. After an event at 1000 ms,
  // "+5ms" is due from 1005 ms.
  return now_ms - previous_event_ms_ >= timing.value;
}

}  // namespace host
