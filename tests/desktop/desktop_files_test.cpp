// The desktop's files pass the checkers of their formats: the man pages
// format without a warning, the XML files are well formed, the desktop entry
// passes desktop-file-validate.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace desktop_test {
namespace {

// Runs a shell command; its standard output and error, and its exit status.
std::string RunChecker(const std::string& command, int& status) {
  std::string said;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return said;
  }
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
  status = pclose(pipe);
  return said;
}

TEST(DesktopFiles, PassTheCheckersOfTheirFormats) {
  struct Check {
    const char* file;
    const char* checker;  // quiet and status 0 when the file is right
  };
  const Check checks[] = {
      {"mglide.6", "groff -man -ww -z"},
      {"quillon.6", "groff -man -ww -z"},
      {"moonglide.xml", "xmllint --noout"},
      {"moonglide.svg", "xmllint --noout"},
      {"moonglide.desktop", "desktop-file-validate"},
  };
  for (const Check& check : checks) {
    SCOPED_TRACE(check.file);
    int status = -1;
    const std::string said =
        RunChecker(std::string(check.checker) + " '" MG_DESKTOP_DIR "/" + check.file + "'", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(said, "");
  }
}

}  // namespace
}  // namespace desktop_test
