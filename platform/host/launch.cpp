#include "platform/host/launch.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "platform/host/exit_signals.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/host_options.h"
#include "platform/host/input_script.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/host/terminal_break.h"
#include "platform/pc/machine.h"

namespace host {
namespace {

constexpr int kRefusedStatus = 2;
constexpr int kFatalStatus = 255;

// Memory the host cannot have ends the program as the program's own
// allocations do: its message on standard output and status 255. Nothing
// more is allocated, written or saved on the way out.
[[noreturn]] void OutOfMemory() {
  std::fputs("Out of memory", stdout);
  std::fflush(stdout);
  std::_Exit(kFatalStatus);
}

[[noreturn]] void Refuse(const std::string& reason) {
  std::fprintf(stderr, "mglide: %s\n", reason.c_str());
  std::exit(kRefusedStatus);
}

// The host that shows a window: the one spot where a window host is chosen.
std::unique_ptr<Host> MakeWindowHost(const HostOptions& options, InputScript script) {
  // Null: a --comN device or an output file refused, and it said why.
  std::unique_ptr<Host> window_host = MakeSdlHost(options, std::move(script));
  if (!window_host) std::exit(kRefusedStatus);
  return window_host;
}

std::unique_ptr<Host> MakeHost(const HostOptions& options) {
  InputScript script;
  std::string error;
  if (!options.input_file.empty() && !LoadInputScript(options.input_file, script, error)) {
    Refuse(error);
  }
  if (!options.headless) return MakeWindowHost(options, std::move(script));
  std::unique_ptr<Host> headless = MakeHeadlessHost(options, std::move(script), error);
  if (!headless) Refuse(error);
  return headless;
}

}  // namespace

void StartHost(int& argc, char** argv) {
  std::set_new_handler(OutOfMemory);
  const HostOptionsParse parse = ParseHostOptions(argc, argv);
  if (!parse.error.empty()) Refuse(parse.error);
  if (parse.help) {
    std::fputs(HostOptionsHelp().c_str(), stdout);
    std::exit(0);
  }
  // Lives until the process ends; the machine keeps a pointer to it.
  static const std::unique_ptr<Host> the_host = MakeHost(parse.options);
  pc::TheMachine().AttachHost(the_host.get());
  InstallTerminalBreak();
  InstallExitSignals();
}

}  // namespace host
