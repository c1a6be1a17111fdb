/*
 * Feeds one run's frames, times and input sink to the script player, recorder and speaker log. The
 * frame count kept here drives the script. Write failures gather in outputs_lost_, so the exit
 * screenshot must be saved before Finish for its failure to count.
 */
#include "platform/host/scripted_session.h"

#include <cstdio>
#include <utility>

#include "platform/host/output_file_check.h"
#include "platform/host/png_writer.h"

namespace host {

ScriptedSession::ScriptedSession(const HostOptions& options, InputScript script)
    : screenshot_file_(options.screenshot_file),
      record_file_(options.record_file),
      log_file_(options.log_file),
      player_(std::move(script)),
      frames_limit_(options.frames),
      shown_(std::make_unique<Picture>()) {}

bool ScriptedSession::OpenOutputs(std::string& error) {
  // An empty name means the output was not asked for; the first failure returns at once, leaving
  // later files unopened.
  if (!screenshot_file_.empty() && !CheckWritable(screenshot_file_, "screenshot", error)) {
    return false;
  }
  if (!record_file_.empty() && !recorder_.Open(record_file_, error)) return false;
  return log_file_.empty() || speaker_log_.Open(log_file_, error);
}

void ScriptedSession::FrameShown(const Picture& picture, uint64_t now_ms) {
  ++frames_shown_;
  recorder_.AddFrame(picture, now_ms);
  PageRedrawn(picture);
}

void ScriptedSession::PageRedrawn(const Picture& picture) {
  // Screenshot events fire later, from Play, so the picture must be copied while one is pending.
  if (player_.ScreenshotPending()) *shown_ = picture;
}

void ScriptedSession::Play(uint64_t now_ms, InputSink& sink) {
  player_.Play(frames_shown_, now_ms, *shown_, sink);
}

void ScriptedSession::SaveExitScreenshot(const Picture& last_shown) {
  if (screenshot_file_.empty()) return;
  std::string error;
  if (!WritePng(screenshot_file_, last_shown, error)) {
    std::fprintf(stderr, "mglide: %s\n", error.c_str());
    outputs_lost_ = true;
  }
}

bool ScriptedSession::Finish(uint64_t now_ms) {
  std::string error;
  // A failed recording must not keep the speaker log from being closed.
  if (!recorder_.Finish(now_ms)) outputs_lost_ = true;
  if (!speaker_log_.Close(error)) {
    std::fprintf(stderr, "mglide: %s\n", error.c_str());
    outputs_lost_ = true;
  }
  return !outputs_lost_;
}

}  // namespace host
