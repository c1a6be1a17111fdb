// Keyboard commands. Once a frame the frame step reads at most one command,
// from the one-slot queue of pending commands or else from one key, and
// performs it: moving the viewer, the flock and the zoom, changing the bird
// shading and the amount of scene detail, switching the automatic features,
// asking for the help screen, resetting all options or ending the run. A
// command that would pass a limit is refused, and the refusal is recorded
// for the limit message.
#pragma once

#include <cstdint>

namespace saver {

enum class Command : int16_t {
  kNone = -1,
  kExit = -2,             // Esc
  kComma = -3,            // no action, but a command key (it restarts the key grace)
  kFullStop = -4,         // the same
  kFlyFaster = 1,         // S
  kFlySlower = 2,         // B
  kBirdLower = 3,         // L
  kBirdHigher = 4,        // H
  kMoveDown = 5,          // D
  kMoveUp = 6,            // U
  kMoveCloser = 7,        // C
  kMoveFarther = 8,       // F
  kZoomIn = 9,            // Z
  kZoomWide = 10,         // W
  kChangePassword = 11,   // F2
  kMoreBrightness = 13,   // F10
  kLessBrightness = 14,   // F9
  kMoreContrast = 15,     // F8
  kLessContrast = 16,     // F7
  kShowHelp = 17,         // F1
  kLessTrees = 18,        // F3
  kMoreTrees = 19,        // F4
  kLessGround = 20,       // F5
  kMoreGround = 21,       // F6
  kOrbitLeft = 22,        // N
  kOrbitRight = 23,       // M
  kBirdAndViewUp = 24,    // V
  kBirdAndViewDown = 25,  // X
  kGroundText = 26,       // T
  kAutoOrbit = 27,        // O
  kAutoDetail = 28,       // A
  kGroundViews = 29,      // G
  kLessBirds = 30,        // -
  kMoreBirds = 31,        // +
  kResetAll = 32,         // R
};

// The commands' share of the loop state.
struct CommandState {
  Command pending = Command::kNone;  // queued for the next frame
  int16_t helpRequested = 0;         // F1 asked for the help screen
  int16_t helpActive = 0;            // the help screen is open
  // Frames during which keyboard-port sensing takes the port value as its
  // new reference; every command restarts it when command-key grace is on.
  int16_t graceCountdown = 0;
};

extern CommandState Commands;

// Frames of key grace after a command.
inline constexpr int16_t kCommandKeyGraceFrames = 10;

// The key table: a Keyboard combined code below 255 is a character, matched
// in upper case; any other code must match a special key exactly, so a
// special key with Shift, Ctrl or Alt is no command. kNone for other keys.
Command CommandForKey(uint32_t combined);

// The pending command if there is one (the keyboard is then not read);
// otherwise the command of one waiting key, the keys behind it discarded.
Command ReadCommand();
// Queues a command for the next frame (keyboard-port sensing queues Exit).
void QueueCommand(Command command);

// Carries out one command, or shows its limit message when it is refused. A command
// that moved the eye, the look-at point or the magnification is followed by
// one AimAtTarget and UpdateMatrix of the Viewer.
void PerformCommand(Command command);
// After every command: the help overlay is shown when it was asked for, and
// an exit asked for while it is shown hides it instead; then the key grace
// restarts when command-key grace is on.
void FinishCommand();

// Animation loop start: no help screen asked for or open.
void ClearHelpFlags();

}  // namespace saver
