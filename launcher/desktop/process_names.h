// Programs in use, for the "app" list: a module in use is a running process
// of that name, its command name or its executable's base name, with or
// without an extension, compared without regard to case as module names are.
#pragma once

#include <string>
#include <string_view>

namespace launcher {

// Whether a process called `processName` is the module `item` names:
// "Editor", "editor.exe" and "EDITOR" all name a process "editor", and
// "tool" names a process "tool.py".
bool ProcessNameMatches(std::string_view item, std::string_view processName);

// How many running processes the module `item` names (read from /proc).
int CountProcessesNamed(std::string_view item);

}  // namespace launcher
