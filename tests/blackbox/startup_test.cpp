// Start-up and exit of the built program, seen from outside: the settings
// file a first start creates beside the program, exit codes, and the COM
// port dump of -P -TEST.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/blackbox/saver_in_temp_dir.h"
#include "tests/saver/config/default_settings_file.h"

namespace {

using blackbox::SaverInTempDir;
using blackbox::SaverRun;

std::string DefaultFileWithStatus(const std::string& status) {
  std::string text(saver::testing::kDefaultSettingsFile);
  return text.replace(text.find("status = \r\n"), 11, "status = " + status + "\r\n");
}

TEST(Startup, AFirstXCreatesTheDefaultFileWithTheStatusDefault) {
  SaverInTempDir saver;
  const SaverRun run = saver.Run({"-X"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(saver.ReadIni(), DefaultFileWithStatus("Default"));
  EXPECT_FALSE(std::filesystem::exists(saver.Tmp()));
}

TEST(Startup, XEndsBeforeTheArgumentsAfterIt) {
  SaverInTempDir saver;
  EXPECT_EQ(saver.Run({"-x", "-F30", "-E"}).exitCode, 0);
  EXPECT_EQ(saver.ReadIni(), DefaultFileWithStatus("Default"));
}

TEST(Startup, TheSettingsFileLiesBesideTheProgramFileItself) {
  SaverInTempDir saver;
  const std::filesystem::path link = saver.dir() / "elsewhere";
  std::filesystem::create_directory(link);
  std::filesystem::create_symlink(saver.Program(), link / "saver");
  EXPECT_EQ(saver.RunAs(link / "saver", {"-X"}).exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(saver.Ini()));
  EXPECT_FALSE(std::filesystem::exists(link / "MGLIDE.INI"));
}

TEST(Startup, PTestPrintsTheFourComPortAddresses) {
  SaverInTempDir saver;
  for (const char* test : {"-TEST", "-test"}) {
    const SaverRun run = saver.Run({"-p", test});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "3f8\n2f8\n0\n0\n");  // the headless host has COM1 and COM2
  }
  EXPECT_EQ(saver.ReadIni(), DefaultFileWithStatus("Default"));
}

TEST(Startup, TestWithoutPDumpsNothing) {
  SaverInTempDir saver;
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-TEST", "-X"}, {"-P0", "-TEST", "-X"}}) {
    const SaverRun run = saver.Run(arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
  }
}

TEST(Startup, WithoutAUsableSettingsFileTheProgramRunsOnItsDefaults) {
  SaverInTempDir saver;
  std::filesystem::create_directory(saver.Ini());
  const SaverRun run = saver.Run({"-F30", "--frames=3"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(std::filesystem::is_directory(saver.Ini()));
  EXPECT_FALSE(std::filesystem::exists(saver.Tmp()));
}

// Without its own real path (the program file deleted as it starts) the
// program cannot know where its settings file belongs: it runs on its
// defaults and writes nothing, neither beside where it was nor in the working
// directory.
TEST(Startup, WithoutItsOwnPathTheProgramRunsOnItsDefaultsAndWritesNothing) {
  SaverInTempDir saver;
  const SaverRun run = saver.RunDeleted({"-F30", "--frames=3"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(std::filesystem::is_empty(saver.dir()));
  for (const char* name : {"MGLIDE.INI", "MGLIDE.TMP"}) {
    EXPECT_FALSE(std::filesystem::exists(saver.workingDir() / name)) << name;
  }
}

// Graphics mode that cannot be entered is fatal: the text on standard
// output, exit code 255, and nothing saved (the command line's -F30 is not
// written back, the status key is not touched).
TEST(Startup, AFailureToEnterGraphicsModeIsFatal) {
  SaverInTempDir saver;
  const SaverRun run = saver.RunWithoutAWindow({"-F30"});
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(run.out, "Out of memory");
  EXPECT_EQ(saver.ReadIni(), saver::testing::kDefaultSettingsFile);
}

}  // namespace
