// Why the program ended: "Default" until an event replaces it ("USER_ESC",
// "MOUSE_MOVED", "MOUSE_CLICKED", "COM_PORT"). Kept for the whole process, so
// it names the last wake-up event; the orderly exit writes it to the settings
// file's status key.
#pragma once

namespace saver {

inline constexpr int kExitStatusSize = 40;  // bytes, terminator included

const char* ExitStatusText();
// Longer texts are cut to fit the buffer.
void SetExitStatus(const char* text);

}  // namespace saver
