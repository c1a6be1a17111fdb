// quillon: the Moonglide screen saver launcher for an X11 desktop.
//   quillon -s   run the screen saver (s, S, /s, /S, -s and -S alike)
//   quillon      anything else: where the settings are changed
#include <string>

#include "launcher/desktop/desktop_windows.h"
#include "launcher/screen_saver_launcher.h"

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  launcher::DesktopWindows windows;
  return launcher::RunLauncher(windows, commandLine);
}
