// The program's own file, and the end of the program.
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos/dos.h"
#include "platform/pc/machine.h"

namespace dos {

namespace {

// The classic library's table holds 32 exit functions.
constexpr size_t kMaxExitFunctions = 32;
std::array<void (*)(), kMaxExitFunctions> exit_functions{};
size_t exit_function_count = 0;

std::string ResolveProgramPath() {
  char resolved[PATH_MAX];
  return realpath("/proc/self/exe", resolved) != nullptr ? std::string(resolved) : std::string();
}

}  // namespace

const char* program_path() {
  static const std::string path = ResolveProgramPath();
  return path.c_str();
}

int atexit(void (*fn)()) {
  if (exit_function_count == kMaxExitFunctions) return 1;
  exit_functions[exit_function_count++] = fn;
  return 0;
}

// Exit functions run last registered first; each leaves the table before it
// runs, so one that ends the program itself does not run again.
void exit(int code) {
  while (exit_function_count > 0) exit_functions[--exit_function_count]();
  pc::TheMachine().host().Shutdown();
  std::fflush(nullptr);
  std::exit(code);
}

}  // namespace dos
