#include "saver/core/frame_step.h"

#include "saver/core/animation_loop.h"
#include "saver/core/camera_director.h"
#include "saver/core/com_ports.h"
#include "saver/core/commands.h"
#include "saver/core/frame_timing.h"
#include "saver/core/run_options.h"
#include "saver/core/scene_setup.h"
#include "saver/core/settings.h"
#include "saver/core/wake_sensing.h"
#include "saver/overlay/help_overlay.h"
#include "saver/overlay/limit_message.h"

namespace saver {
namespace {

// At most one command a frame, then the help screen and exit handling.
void CommandStep() {
  const Command command = ReadCommand();
  if (command == Command::kNone) {
    return;
  }
  overlay::DropLimitMessage();
  PerformCommand(command);
  FinishCommand();
}

}  // namespace

void FrameStep() {
  Objects.scene->EraseHiddenPage();
  overlay::CountDownLimitMessage();
  CommandStep();
  if (RunOptions.keyboardSensing != 0) {
    KeyboardPortSensing();
  }
  if (overlay::Overlay.helpShown != 0) {
    overlay::RefreshStatus();
  }
  MoveEyeWithGround();
  // Each update is followed by a COM-port poll; the fourth is taken whether
  // or not the ground text is updated.
  Objects.flock->AnimateBirds();
  PollComPorts();
  const Settings& settings = LiveSettings();
  Objects.ground->MoveLights(static_cast<int16_t>(settings.bird_speed));
  PollComPorts();
  Objects.forest->MoveTrees(settings.bird_speed);
  PollComPorts();
  if (settings.ground_text == 1) {
    Objects.message->UpdateMessage(static_cast<int16_t>(settings.bird_speed));
  }
  PollComPorts();
  DirectorStep(overlay::Overlay.helpShown);
  Objects.scene->DrawAndShow();
  FrameTick();
  FrameWait();
  if (RunOptions.quietCountdown > 0) {
    --RunOptions.quietCountdown;
  }
}

}  // namespace saver
