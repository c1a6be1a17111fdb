#include "launcher/desktop/message_box.h"

#include <SDL.h>

#include <cstdio>

#include "launcher/desktop/quit_signals.h"

namespace launcher {

void ShowMessageBox(const std::string& text, const std::string& caption, bool exclamation) {
  LetQuitSignalsEndAtOnce(true);
  const int shown = SDL_ShowSimpleMessageBox(
      exclamation ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION, caption.c_str(),
      text.c_str(), nullptr);
  LetQuitSignalsEndAtOnce(false);
  if (shown != 0) std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

}  // namespace launcher
