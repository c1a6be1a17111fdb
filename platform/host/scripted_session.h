// What every host does for the host options that are not tied to one host:
// plays the input script, counts the shown frames against --frames, saves the script's and the
// exit's screenshots, records the shown frames (--record) and logs the
// speaker (--log). The host feeds it the frames it shows, its own clock and
// the sink its input goes to, so the same run is scripted and recorded alike
// on the headless host's virtual clock and on a window host's real one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/gif_writer.h"
#include "platform/host/host.h"
#include "platform/host/host_options.h"
#include "platform/host/input_script.h"
#include "platform/host/script_player.h"
#include "platform/host/speaker_log.h"

namespace host {

class ScriptedSession {
 public:
  ScriptedSession(const HostOptions& options, InputScript script);

  // Creates the --record and --log files and checks that the --screenshot
  // file can be written; false with the reason if one cannot.
  bool OpenOutputs(std::string& error);

  // The host showed a frame at `now_ms` on its clock. `picture` is looked at
  // only while WantsFramePictures() says so.
  void FrameShown(const Picture& picture, uint64_t now_ms);
  // The shown page was drawn on without a flip; looked at only while
  // WantsRefresh() says so.
  void PageRedrawn(const Picture& picture);
  // Fires every script event that is due at `now_ms`.
  void Play(uint64_t now_ms, InputSink& sink);
  // True once the --frames count of shown frames is reached: the host then
  // asks the program to end.
  bool FramesDone() const { return frames_limit_ && frames_shown_ >= *frames_limit_; }
  void Tone(uint64_t now_ms, uint32_t hz) { speaker_log_.Tone(now_ms, hz); }
  // Graphics mode is left: the --screenshot file shows `last_shown`.
  void SaveExitScreenshot(const Picture& last_shown);
  // The program ends at `now_ms`: the recording's last frame is written and
  // the files are closed. False when an output could not be written whole
  // (said on standard error). A second call changes nothing.
  bool Finish(uint64_t now_ms);

  // Only a recording and a script screenshot still to come look at the
  // shown frames; the screenshot at exit gets its own scan-out.
  bool WantsFramePictures() const { return recorder_.Recording() || player_.ScreenshotPending(); }
  bool WantsRefresh() const { return player_.ScreenshotPending(); }
  uint64_t FramesShown() const { return frames_shown_; }

 private:
  std::string screenshot_file_;
  std::string record_file_;
  std::string log_file_;
  ScriptPlayer player_;
  std::optional<uint32_t> frames_limit_;
  uint64_t frames_shown_ = 0;
  // The shown picture, kept only while a script screenshot is still to come.
  std::unique_ptr<Picture> shown_;
  GifRecorder recorder_;
  SpeakerLog speaker_log_;
  bool outputs_lost_ = false;  // an output file could not be written
};

}  // namespace host
