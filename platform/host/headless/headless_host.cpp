#include "platform/host/headless/headless_host.h"

#include <cstdio>
#include <utility>

#include "platform/host/png_writer.h"
#include "platform/host/terminal_break.h"

namespace host {

HeadlessHost::HeadlessHost(const HostOptions& options, InputScript script)
    : options_(options),
      player_(std::move(script), options.frames),
      shown_(std::make_unique<Picture>()) {}

bool HeadlessHost::OpenOutputs(std::string& error) {
  if (!options_.record_file.empty() && !recorder_.Open(options_.record_file, error)) return false;
  return options_.log_file.empty() || speaker_log_.Open(options_.log_file, error);
}

// Graphics mode is left: the screenshot shows the page on screen now.
void HeadlessHost::CloseDisplay(const Picture& last_shown) {
  if (options_.screenshot_file.empty()) return;
  std::string error;
  if (!WritePng(options_.screenshot_file, last_shown, error)) {
    std::fprintf(stderr, "mglide: %s\n", error.c_str());
  }
}

void HeadlessHost::ShowFrame(const Picture& picture) {
  ++frames_shown_;
  now_ms_ += options_.frame_cost_ms;
  recorder_.AddFrame(picture, now_ms_);
  RefreshFrame(picture);
}

void HeadlessHost::RefreshFrame(const Picture& picture) {
  if (player_.ScreenshotPending()) *shown_ = picture;
}

void HeadlessHost::Pump(InputSink& sink) {
  if (TakeTerminalBreak()) sink.CtrlC();
  player_.Play(frames_shown_, now_ms_, *shown_, sink);
}

int64_t HeadlessHost::CalendarSeconds() {
  return options_.epoch_s + static_cast<int64_t>(now_ms_ / 1000);
}

void HeadlessHost::Shutdown() {
  recorder_.Finish(now_ms_);
  speaker_log_.Close();
}

std::unique_ptr<Host> MakeHeadlessHost(const HostOptions& options, InputScript script,
                                       std::string& error) {
  auto headless = std::make_unique<HeadlessHost>(options, std::move(script));
  if (!headless->OpenOutputs(error)) return nullptr;
  return headless;
}

}  // namespace host
