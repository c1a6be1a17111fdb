// The program's own file, and the end of the program.
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos/dos.h"
#include "platform/host/files/files_place.h"
#include "platform/pc/machine.h"

namespace dos {

namespace {

// The classic library's table holds 32 exit functions.
constexpr size_t kMaxExitFunctions = 32;
constexpr int kOutputLostCode = 1;
std::array<void (*)(), kMaxExitFunctions> exit_functions{};
size_t exit_function_count = 0;

std::string ResolveProgramPath() {
  char resolved[PATH_MAX];
  return realpath("/proc/self/exe", resolved) != nullptr ? std::string(resolved) : std::string();
}

// Where this process keeps its files; chosen, and the per-user directory
// made, on first use.
const host::files::FilesPlace& FilesPlace() {
  static const host::files::FilesPlace place =
      host::files::ChooseFilesPlace(host::files::DirectoryOf(program_path()), true);
  return place;
}

}  // namespace

const char* program_path() {
  static const std::string path = ResolveProgramPath();
  return path.c_str();
}

const char* files_path() {
  static const std::string path =
      FilesPlace().per_user ? FilesPlace().directory + "mglide" : std::string(program_path());
  return path.c_str();
}

const char* password_store_path() {
  static const std::string path =
      FilesPlace().per_user ? FilesPlace().directory + "MGLIDE.PWD" : std::string(program_path());
  return path.c_str();
}

int atexit(void (*fn)()) {
  if (exit_function_count == kMaxExitFunctions) return 1;
  exit_functions[exit_function_count++] = fn;
  return 0;
}

bool host_exit_requested() {
  return pc::TheMachine().host().ExitRequested();
}

// Exit functions run last registered first; each leaves the table before it
// runs, so one that ends the program itself does not run again. A run that
// ended well but lost an output file (a recording, a log, a screenshot)
// ends with status 1, so that a caller does not take the file for made.
void exit(int code) {
  while (exit_function_count > 0) exit_functions[--exit_function_count]();
  const bool outputs_written = pc::TheMachine().host().Shutdown();
  std::fflush(nullptr);
  std::exit(code == 0 && !outputs_written ? kOutputLostCode : code);
}

}  // namespace dos
