// The launcher's message box: a dialog with an OK button on the desktop,
// or the caption and text on standard error where no dialog can be shown.
#pragma once

#include <string>

namespace launcher {

void ShowMessageBox(const std::string& text, const std::string& caption, bool exclamation);

}  // namespace launcher
