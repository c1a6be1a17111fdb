/*
 * Counts running programs of a given name by walking the numbered directories of /proc. Each
 * process is tried under two names, its command name and the base name of its executable, since
 * either may be missing or differ. A name that cannot be read comes back empty and matches
 * nothing, so processes that end during the walk simply drop out.
 */
#include "launcher/desktop/process_names.h"

#include <dirent.h>

#include <filesystem>
#include <fstream>

#include "launcher/case_insensitive.h"

namespace launcher {

namespace {

// The name without its extension (the text from its last '.', unless that
// is its first character).
std::string_view WithoutExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// The kernel keeps only the first 15 characters here, so a longer name can match only through the
// executable.
std::string CommandName(const std::filesystem::path& process) {
  std::string name;
  std::getline(std::ifstream(process / "comm"), name);
  return name;
}

// For a script this is the interpreter, which leaves the command name to identify it.
std::string ExecutableBaseName(const std::filesystem::path& process) {
  std::error_code failed;
  const std::filesystem::path executable = std::filesystem::read_symlink(process / "exe", failed);
  return failed ? std::string() : executable.filename().string();
}

bool IsProcessId(std::string_view name) {
  return !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

// An extension is dropped from one side at a time, so "tool.exe" does not match "tool.py".
bool ProcessNameMatches(std::string_view item, std::string_view processName) {
  if (item.empty() || processName.empty()) return false;
  return SameIgnoringCase(item, processName) ||
         SameIgnoringCase(WithoutExtension(item), processName) ||
         SameIgnoringCase(item, WithoutExtension(processName));
}

int CountProcessesNamed(std::string_view item) {
  int count = 0;
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return 0;
  while (const dirent* entry = readdir(processes)) {
    if (!IsProcessId(entry->d_name)) continue;
    const std::filesystem::path process = std::filesystem::path("/proc") / entry->d_name;
    // One condition for both names, so a process that matches twice is counted once.
    if (ProcessNameMatches(item, CommandName(process)) ||
        ProcessNameMatches(item, ExecutableBaseName(process))) {
      ++count;
    }
  }
  closedir(processes);
  return count;
}

}  // namespace launcher
