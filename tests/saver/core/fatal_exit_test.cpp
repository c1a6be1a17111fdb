// The fatal exits: the text on standard output, exit status 255, and the
// break handling restored on the way out by its exit handler.
#include "saver/lib3d/fatal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/dos/dos.h"
#include "saver/core/break_handling.h"

namespace {

// Death tests see standard error; the fatal text goes to standard output.
void StandardOutputToError() {
  dup2(STDERR_FILENO, STDOUT_FILENO);
}

TEST(FatalExitDeathTest, WritesTheTextUnchangedAndEndsWith255) {
  EXPECT_EXIT(
      {
        StandardOutputToError();
        lib3d::FatalMessage("Mem:flock");
      },
      testing::ExitedWithCode(255), "^Mem:flock$");
  EXPECT_EXIT(
      {
        StandardOutputToError();
        lib3d::FatalError(0);
      },
      testing::ExitedWithCode(255), "^Not enough memory to run.\n$");
  EXPECT_EXIT(
      {
        StandardOutputToError();
        lib3d::FatalError(3);
      },
      testing::ExitedWithCode(255), "^$");
}

dos::InterruptHandler ctrlCBeforeInstall = nullptr;

// Registered before the break handling, so it runs after its restore.
void ReportCtrlCVector() {
  std::fputs(dos::getvect(0x23) == ctrlCBeforeInstall ? "|restored" : "|still installed", stderr);
}

TEST(FatalExitDeathTest, RestoresTheBreakHandling) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no handlers yet
  EXPECT_EXIT(
      {
        StandardOutputToError();
        ctrlCBeforeInstall = dos::getvect(0x23);
        dos::atexit(ReportCtrlCVector);
        saver::InstallBreakHandling();
        lib3d::FatalMessage("Out of memory");
      },
      testing::ExitedWithCode(255), "Out of memory\\|restored$");
}

}  // namespace
