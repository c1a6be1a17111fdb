/*
 * Turns keystrokes into changes of the live settings and the scene objects. A key is looked up in
 * one of two key tables, and the resulting command in kActions, which pairs it with a function, a
 * limit message and a flag for re-aiming the viewer. The functions report a refusal by returning
 * false. Help and the end of the run are only requested by flags, which FinishCommand settles, so
 * it has to run after PerformCommand.
 */
#include "saver/core/commands.h"

#include "saver/core/animation_loop.h"
#include "saver/core/cycle.h"
#include "saver/core/frame_timing.h"
#include "saver/core/run_options.h"
#include "saver/core/scene_seam.h"
#include "saver/core/scene_setup.h"
#include "saver/core/settings.h"
#include "saver/overlay/help_overlay.h"
#include "saver/overlay/limit_message.h"
#include "saver/overlay/password_lock.h"

namespace saver {

CommandState Commands;

namespace {

// One row of a key table; key holds a character or a whole BIOS key word, depending on the table.
struct KeyBinding {
  uint32_t key;
  Command command;
};

// Characters, in upper case. The keypad's + and - give the same characters.
constexpr KeyBinding kCharacterKeys[] = {
    {'S', Command::kFlyFaster},     {'B', Command::kFlySlower},       {'L', Command::kBirdLower},
    {'H', Command::kBirdHigher},    {'D', Command::kMoveDown},        {'U', Command::kMoveUp},
    {'C', Command::kMoveCloser},    {'F', Command::kMoveFarther},     {'Z', Command::kZoomIn},
    {'W', Command::kZoomWide},      {'N', Command::kOrbitLeft},       {'M', Command::kOrbitRight},
    {'V', Command::kBirdAndViewUp}, {'X', Command::kBirdAndViewDown}, {'T', Command::kGroundText},
    {'O', Command::kAutoOrbit},     {'A', Command::kAutoDetail},      {'G', Command::kGroundViews},
    {'-', Command::kLessBirds},     {'+', Command::kMoreBirds},       {'R', Command::kResetAll},
    {',', Command::kComma},         {'.', Command::kFullStop},
};

// BIOS key words: scan code high, character low (0 for function keys).
constexpr KeyBinding kSpecialKeys[] = {
    {0x011B, Command::kExit},           {0x3B00, Command::kShowHelp},
    {0x3C00, Command::kChangePassword}, {0x3D00, Command::kLessTrees},
    {0x3E00, Command::kMoreTrees},      {0x3F00, Command::kLessGround},
    {0x4000, Command::kMoreGround},     {0x4100, Command::kLessContrast},
    {0x4200, Command::kMoreContrast},   {0x4300, Command::kLessBrightness},
    {0x4400, Command::kMoreBrightness},
};

// The lowest word in kSpecialKeys is 0x011B (283), so no special key falls under this threshold.
constexpr uint32_t kFirstSpecialCode = 255;

template <size_t N>
Command Lookup(const KeyBinding (&table)[N], uint32_t key) {
  for (const KeyBinding& binding : table) {
    if (binding.key == key) {
      return binding.command;
    }
  }
  return Command::kNone;
}

// Only a to z are folded, so the punctuation keys pass through unchanged; 's' (115) becomes 'S'
// (83).
uint32_t UpperCase(uint32_t c) {
  return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
}

// Limits of the eye, the distance and the steps of the commands.
constexpr int32_t kLowestEye = 120;
constexpr int32_t kHighestEye = 12000;
constexpr double kClosest = 240.0;
constexpr double kFarthest = 2400.0;
constexpr int32_t kSpeedStep = 5;
constexpr int32_t kHeightStep = 10;
constexpr int32_t kDistanceStep = 10;
constexpr float kZoomStep = 1.0f;
// Tenths of a degree: one key press turns the view by 1 degree.
constexpr lib3d::Angle kOrbitStep = 10;

Settings& Live() {
  return LiveSettings();
}

// Looked up afresh on each call, so Objects.viewer must be set before a command runs.
lib3d::Viewer& View() {
  return *Objects.viewer;
}

// Called after the move in each function that changes the eye, so the new position is what gets
// copied.
void CopyEye() {
  CopyViewerEye(Live());
}

// Any nonzero value becomes 0, and 0 becomes exactly 1, the value that tests such as auto_orbit ==
// 1 look for.
void Toggle(int16_t& flag) {
  flag = static_cast<int16_t>(flag != 0 ? 0 : 1);
}

// A step up, refused once the value has reached `high`; the value may end
// up one step beyond it.
template <typename T>
bool StepUp(T& value, int32_t high, int32_t step) {
  if (value >= high) {
    return false;
  }
  value = static_cast<T>(value + step);
  return true;
}

// The mirror of StepUp: with low 5 and step 5, a value of 7 becomes 2, while 5 is refused and left
// alone.
template <typename T>
bool StepDown(T& value, int32_t low, int32_t step) {
  if (value <= low) {
    return false;
  }
  value = static_cast<T>(value - step);
  return true;
}

// --- the flock and the eye ----------------------------------------------------

// The look-at point follows the flock up and down.
void FollowFlock() {
  // The height is read back from the flock, not computed, so the setting holds what
  // ChangeFlockHeight really produced. The target's x and z are passed back as they were.
  Live().bird_elev = Objects.flock->position.y;
  View().SetTarget(View().GetTargetX(), Live().bird_elev, View().GetTargetZ());
}

bool BirdHigher() {
  if (Live().bird_elev >= kBirdElevRange.high) {
    return false;
  }
  Objects.flock->ChangeFlockHeight(1, kHeightStep);
  FollowFlock();
  return true;
}

bool BirdLower() {
  if (Live().bird_elev <= kBirdElevRange.low) {
    return false;
  }
  Objects.flock->ChangeFlockHeight(-1, kHeightStep);
  FollowFlock();
  return true;
}

// The flock goes first because its limit governs the pair: when BirdHigher refuses, the eye stays
// where it is too. That is why the table names the bird height for this command.
bool BirdAndViewUp() {
  if (!BirdHigher()) {
    return false;
  }
  View().Raise(kHeightStep);
  CopyEye();
  return true;
}

bool BirdAndViewDown() {
  if (!BirdLower()) {
    return false;
  }
  View().Lower(kHeightStep);
  CopyEye();
  return true;
}

// The limit is tested before the step, so an eye at 11995 may still rise by 10, and the next press
// is then refused.
bool MoveUp() {
  if (View().GetY() >= kHighestEye) {
    return false;
  }
  View().Raise(kHeightStep);
  CopyEye();
  return true;
}

bool MoveDown() {
  if (View().GetY() <= kLowestEye) {
    return false;
  }
  View().Lower(kHeightStep);
  CopyEye();
  return true;
}

// The horizontal distance the last AimAtTarget measured.
bool MoveCloser() {
  // PerformCommand calls AimAtTarget after each successful move, which refreshes the distance
  // tested here on the next press.
  if (View().GetDistance() <= kClosest) {
    return false;
  }
  View().MoveForward(kDistanceStep);
  CopyEye();
  return true;
}

// The straight-line distance, measured now.
bool MoveFarther() {
  if (View().Distance() >= kFarthest) {
    return false;
  }
  View().MoveForward(-kDistanceStep);
  CopyEye();
  return true;
}

bool ZoomIn() {
  if (View().GetMagnification() >= kZoomRange.high) {
    return false;
  }
  // The setting takes the returned value cut to a whole number, while the limit is tested on the
  // viewer's own magnification.
  Live().zoom = static_cast<int16_t>(View().ZoomIn(kZoomStep));
  return true;
}

bool ZoomWide() {
  if (View().GetMagnification() <= kZoomRange.low) {
    return false;
  }
  Live().zoom = static_cast<int16_t>(View().ZoomOut(kZoomStep));
  return true;
}

// Round the look-at point, still facing it; the automatic orbits stop.
bool OrbitBy(lib3d::Angle amount) {
  // Both calls take the same amount and the matrix is updated here, so the orbit commands have
  // reaim false in kActions.
  View().Orbit(amount);
  View().Turn(amount);
  View().UpdateMatrix();
  // DirectorStep advances an orbit only while this is 1, so an automatic orbit under way pauses at
  // its current step and goes on from there once the setting is switched on again.
  Live().auto_orbit = 0;
  CopyEye();
  return true;
}

// These wrappers give OrbitBy the form without arguments that CommandAction::perform needs.
bool OrbitLeft() {
  return OrbitBy(kOrbitStep);
}

bool OrbitRight() {
  return OrbitBy(static_cast<lib3d::Angle>(-kOrbitStep));
}

// --- speed and shading --------------------------------------------------------

bool FlyFaster() {
  // bird_speed is also the eye's step in MoveEyeWithGround, so a change here affects ground views
  // as well.
  return StepUp(Live().bird_speed, kBirdSpeedRange.high, kSpeedStep);
}

bool FlySlower() {
  return StepDown(Live().bird_speed, kBirdSpeedRange.low, kSpeedStep);
}

// Passes the step's result through, so a refusal still reaches PerformCommand, and the flock is
// reshaded only when the setting changed.
bool Reshaded(bool changed) {
  if (changed) {
    Objects.flock->Reshade();
  }
  return changed;
}

bool MoreBrightness() {
  return Reshaded(StepUp(Live().brightness, kBrightnessRange.high, 1));
}

bool LessBrightness() {
  return Reshaded(StepDown(Live().brightness, kBrightnessRange.low, 1));
}

bool MoreContrast() {
  return Reshaded(StepUp(Live().contrast, kContrastRange.high, 1));
}

bool LessContrast() {
  return Reshaded(StepDown(Live().contrast, kContrastRange.low, 1));
}

// --- scene detail ---------------------------------------------------------------

// A change of detail by hand ends the automatic detail.
bool ByHand(int16_t succeeded) {
  // A result of 0 is taken as a refusal, and the automatic detail then keeps its current state.
  if (succeeded == 0) {
    return false;
  }
  Live().auto_detail = 0;
  return true;
}

bool LessTrees() {
  return ByHand(Objects.forest->RemoveTree());
}

bool MoreTrees() {
  return ByHand(Objects.forest->AddTree());
}

bool LessGround() {
  return ByHand(Objects.ground->RemoveLights());
}

bool MoreGround() {
  return ByHand(Objects.ground->AddLights());
}

bool LessBirds() {
  return ByHand(Objects.flock->RemoveBird());
}

bool MoreBirds() {
  return ByHand(Objects.flock->AddBird());
}

// --- switches, help and the end of the run --------------------------------------

// Turned off, the text is erased from both pages at once, the drawing page
// being the same again afterwards. Either way the automatic detail starts
// again, with a fresh measurement.
bool GroundText() {
  Toggle(Live().ground_text);
  if (Live().ground_text == 0) {
    for (int page = 0; page < 2; ++page) {
      Objects.graphics->FlipActivePage();
      Objects.message->EraseMessage();
    }
  }
  // Set rather than toggled, so this command also turns the automatic detail back on after a
  // manual change ended it.
  Live().auto_detail = 1;
  StartRateWindow();
  return true;
}

bool AutoOrbit() {
  Toggle(Live().auto_orbit);
  return true;
}

bool AutoDetail() {
  Toggle(Live().auto_detail);
  if (Live().auto_detail == 1) {
    StartRateWindow();
  }
  return true;
}

// A ground view under way is not cut short: ChooseAction reads this setting when an idle period
// ends.
bool GroundViews() {
  Toggle(Live().ground_views);
  return true;
}

bool ShowHelp() {
  // Ignored while help is open, so F1 does not close the screen; an exit request does.
  if (Commands.helpActive == 0) {
    Commands.helpRequested = 1;
  }
  return true;
}

bool Exit() {
  Loop.exitRequest = 1;
  return true;
}

// While the help screen is open the exit request only closes it, so Exit is
// queued as well and ends the run in the next frame.
bool ResetAll() {
  Loop.exitRequest = 1;
  restartFlag = 1;
  // With help open, FinishCommand hides it and clears exitRequest in this frame. The next
  // ReadCommand returns the queued kExit, which sets exitRequest again with restartFlag still set.
  if (Commands.helpActive != 0) {
    Commands.pending = Command::kExit;
  }
  return true;
}

// Returning true keeps PerformCommand from showing a limit message for these keys.
bool NoAction() {
  return true;
}

bool SetPassword() {
  overlay::ChangePassword();
  return true;
}

// A command's limit: the maximum or the minimum, and the setting as the
// limit message names it ("viewer distance." keeps its full stop).
struct LimitRefusal {
  int16_t isMaximum = 0;
  const char* name = "";
};

// What each command does; `perform` returns false when the command is
// refused at `limit`.
struct CommandAction {
  Command command;
  bool (*perform)();
  bool reaim;  // the eye, the look-at point or the magnification moved
  LimitRefusal limit;
};

// For functions that return true on every path, so the refusal branch never reads it.
constexpr LimitRefusal kNeverRefused{};
constexpr int16_t kMax = 1;
constexpr int16_t kMin = 0;

// Row order is free, since ActionOf compares command values, but a command without a row is
// dropped silently.
constexpr CommandAction kActions[] = {
    {Command::kFlyFaster, FlyFaster, false, {kMax, "bird speed"}},
    {Command::kFlySlower, FlySlower, false, {kMin, "bird speed"}},
    {Command::kBirdLower, BirdLower, true, {kMin, "bird height"}},
    {Command::kBirdHigher, BirdHigher, true, {kMax, "bird height"}},
    {Command::kMoveDown, MoveDown, true, {kMin, "viewer height"}},
    {Command::kMoveUp, MoveUp, true, {kMax, "viewer height"}},
    {Command::kMoveCloser, MoveCloser, true, {kMin, "viewer distance."}},
    {Command::kMoveFarther, MoveFarther, true, {kMax, "viewer distance"}},
    {Command::kZoomIn, ZoomIn, true, {kMax, "viewing magnification"}},
    {Command::kZoomWide, ZoomWide, true, {kMin, "viewing magnification"}},
    {Command::kChangePassword, SetPassword, false, kNeverRefused},
    {Command::kMoreBrightness, MoreBrightness, false, {kMax, "bird brightness"}},
    {Command::kLessBrightness, LessBrightness, false, {kMin, "bird brightness"}},
    {Command::kMoreContrast, MoreContrast, false, {kMax, "bird contrast"}},
    {Command::kLessContrast, LessContrast, false, {kMin, "bird contrast"}},
    {Command::kShowHelp, ShowHelp, false, kNeverRefused},
    {Command::kLessTrees, LessTrees, false, {kMin, "trees"}},
    {Command::kMoreTrees, MoreTrees, false, {kMax, "trees"}},
    {Command::kLessGround, LessGround, false, {kMin, "ground points"}},
    {Command::kMoreGround, MoreGround, false, {kMax, "ground points"}},
    {Command::kOrbitLeft, OrbitLeft, false, kNeverRefused},
    {Command::kOrbitRight, OrbitRight, false, kNeverRefused},
    {Command::kBirdAndViewUp, BirdAndViewUp, true, {kMax, "bird height"}},
    {Command::kBirdAndViewDown, BirdAndViewDown, true, {kMin, "bird height"}},
    {Command::kGroundText, GroundText, false, kNeverRefused},
    {Command::kAutoOrbit, AutoOrbit, false, kNeverRefused},
    {Command::kAutoDetail, AutoDetail, false, kNeverRefused},
    {Command::kGroundViews, GroundViews, false, kNeverRefused},
    {Command::kLessBirds, LessBirds, false, {kMin, "birds"}},
    {Command::kMoreBirds, MoreBirds, false, {kMax, "birds"}},
    {Command::kResetAll, ResetAll, false, kNeverRefused},
    {Command::kExit, Exit, false, kNeverRefused},
    {Command::kComma, NoAction, false, kNeverRefused},
    {Command::kFullStop, NoAction, false, kNeverRefused},
};

const CommandAction* ActionOf(Command command) {
  for (const CommandAction& action : kActions) {
    if (action.command == command) {
      return &action;
    }
  }
  return nullptr;
}

}  // namespace

// A code of exactly 255 goes to the special table and finds no match there.
Command CommandForKey(uint32_t combined) {
  if (combined < kFirstSpecialCode) {
    return Lookup(kCharacterKeys, UpperCase(combined));
  }
  return Lookup(kSpecialKeys, combined);
}

Command ReadCommand() {
  if (Commands.pending != Command::kNone) {
    const Command command = Commands.pending;
    // The slot is emptied before the command is returned, so a queued command runs once.
    Commands.pending = Command::kNone;
    return command;
  }
  lib3d::Keyboard& keyboard = *Objects.keyboard;
  if (keyboard.Poll() == 0) {
    return Command::kNone;
  }
  const Command command = CommandForKey(keyboard.Read());
  keyboard.combined = 0;
  return command;
}

void QueueCommand(Command command) {
  // There is one slot: a second command queued before the next read replaces the first.
  Commands.pending = command;
}

void PerformCommand(Command command) {
  const CommandAction* action = ActionOf(command);
  // kNone has no row, so a frame without a command ends here and changes nothing.
  if (action == nullptr) {
    return;
  }
  if (!action->perform()) {
    overlay::ShowLimitMessage(action->limit.isMaximum, action->limit.name);
  } else if (action->reaim) {
    // Aiming comes before the matrix update, so that the matrix reflects the new direction.
    View().AimAtTarget();
    View().UpdateMatrix();
  }
}

void FinishCommand() {
  // Opening comes before closing, and clears exitRequest; otherwise a request already standing
  // would make the next block hide the screen at once.
  if (Commands.helpRequested != 0 && Commands.helpActive == 0) {
    overlay::ShowHelp();
    Commands.helpActive = 1;
    Loop.exitRequest = 0;
    Commands.helpRequested = 0;
  }
  if (Loop.exitRequest != 0 && Commands.helpActive != 0) {
    overlay::HideHelp();
    Commands.helpActive = 0;
    // The request is used up by closing help, so the run goes on. hostExitRequest is not touched,
    // so the host can still end the run.
    Loop.exitRequest = 0;
    Commands.helpRequested = 0;
  }
  if (RunOptions.commandKeyGrace != 0) {
    // Set anew, not added to: the count starts over at 10 with each command.
    Commands.graceCountdown = kCommandKeyGraceFrames;
  }
}

// Resets the flags only; HideHelp is not called, so this does not take an open help screen down.
void ClearHelpFlags() {
  Commands.helpRequested = 0;
  Commands.helpActive = 0;
}

}  // namespace saver
