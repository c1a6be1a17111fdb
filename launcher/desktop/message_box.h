// The launcher's message box: a small Xlib dialog with the caption as its
// title, the text, an optional warning sign and an OK button, closed by the
// button, Return, Escape, Space or the window manager's close; the caption
// and text go to standard error where no display can be reached.
#pragma once

#include <string>

namespace launcher {

void ShowMessageBox(const std::string& text, const std::string& caption, bool exclamation);

}  // namespace launcher
