// The SDL2 host: the virtual PC in a window titled "Moonglide", with the
// keyboard, the mouse, the speaker and the serial devices of this machine.
#pragma once

#include <memory>

#include "platform/host/host.h"
#include "platform/host/host_options.h"
#include "platform/host/input_script.h"

namespace host {

// A host that shows the picture at 4:3 in a window (--scale, --fullscreen,
// Alt+Enter), opened by OpenDisplay, or in hack mode in a window of another
// program (--root, --window-id, XSCREENSAVER_WINDOW), whose input it leaves
// alone. When no window can be opened,
// OpenDisplay says why on standard error and returns false. The input script,
// --frames, --screenshot, --record and --log work as on the headless host,
// timed by this machine's clock. Returns nullptr, after saying why on
// standard error, when a --comN device or a --record or --log file cannot be
// opened, or when the window of hack mode does not exist.
std::unique_ptr<Host> MakeSdlHost(const HostOptions& options, InputScript script = {});

}  // namespace host
