// Which running process an "app" entry names: its name with or without an
// extension, in any case, and nothing that merely begins alike.
#include "launcher/desktop/process_names.h"

#include <gtest/gtest.h>

namespace launcher_test {
namespace {

TEST(ProcessNames, AnEntryNamesAProcessWithOrWithoutExtension) {
  struct Case {
    const char* item;
    const char* process;
    bool matches;
  };
  const Case cases[] = {
      {"editor", "editor", true},     {"EDITOR", "editor", true},   {"editor.exe", "editor", true},
      {"Editor.EXE", "editor", true}, {"tool", "tool.py", true},    {"tool.py", "tool.py", true},
      {"a.b.c", "a.b", true},         {".hidden", ".hidden", true}, {"tool.sh", "tool.py", false},
      {"edit", "editor", false},      {"editor", "edit", false},    {" editor", "editor", false},
      {"", "editor", false},          {"editor", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(launcher::ProcessNameMatches(c.item, c.process), c.matches)
        << c.item << " / " << c.process;
  }
}

TEST(ProcessNames, CountsThisTestAmongTheRunningProcesses) {
  // The test's own command name, as /proc shows it (cut to 15 characters).
  const char* const self = "launcher_test";
  EXPECT_GE(launcher::CountProcessesNamed(self), 1);
  EXPECT_GE(launcher::CountProcessesNamed("LAUNCHER_TEST.EXE"), 1);
  EXPECT_EQ(launcher::CountProcessesNamed("launcher_tes"), 0);
}

}  // namespace
}  // namespace launcher_test
