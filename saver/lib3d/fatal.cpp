/*
 * Both exits end in FatalMessage, which flushes standard output before dos::exit so the text is
 * written first.
 */
#include "saver/lib3d/fatal.h"

#include <cstdio>

#include "platform/dos/dos.h"

namespace lib3d {

namespace {
constexpr int kFatalExitCode = 255;
}  // namespace

void FatalMessage(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
  dos::exit(kFatalExitCode);
}

void FatalError(int code) {
  FatalMessage(code == 0 ? "Not enough memory to run.\n" : "");
}

}  // namespace lib3d
