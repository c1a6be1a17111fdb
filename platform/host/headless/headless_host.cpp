/*
 * Runs a scripted session against a millisecond counter instead of a real clock, so script events,
 * tones and frames are all stamped with the same now_ms_.
 */
#include "platform/host/headless/headless_host.h"

#include <utility>

#include "platform/host/exit_signals.h"
#include "platform/host/terminal_break.h"

namespace host {

HeadlessHost::HeadlessHost(const HostOptions& options, InputScript script)
    : frame_cost_ms_(options.frame_cost_ms),
      epoch_s_(options.epoch_s),
      session_(options, std::move(script)) {}

// A shown frame costs the virtual clock --frame-cost milliseconds (a slower
// machine), and is timed after that cost.
void HeadlessHost::ShowFrame(const Picture& picture) {
  now_ms_ += frame_cost_ms_;
  session_.FrameShown(picture, now_ms_);
}

// A terminal break goes to the sink ahead of the script's input.
void HeadlessHost::Pump(InputSink& sink) {
  if (TakeTerminalBreak()) sink.CtrlC();
  session_.Play(now_ms_, sink);
}

bool HeadlessHost::ExitRequested() const {
  return ExitSignalled() || session_.FramesDone();
}

// Whole seconds only: 1999 ms adds 1. The option parser limits the epoch so that this sum cannot
// overflow.
int64_t HeadlessHost::CalendarSeconds() {
  return epoch_s_ + static_cast<int64_t>(now_ms_ / 1000);
}

std::unique_ptr<Host> MakeHeadlessHost(const HostOptions& options, InputScript script,
                                       std::string& error) {
  auto headless = std::make_unique<HeadlessHost>(options, std::move(script));
  if (!headless->OpenOutputs(error)) return nullptr;
  return headless;
}

}  // namespace host
