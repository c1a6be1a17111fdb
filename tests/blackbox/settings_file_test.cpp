// The settings file across a whole run of the built program: values the
// limits corrected and values the command line set are written back, keys
// out of order are lost, and bad or unusable files never crash the program
// or lose the file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/blackbox/saver_in_temp_dir.h"
#include "tests/file_bytes.h"
#include "tests/saver/config/default_settings_file.h"

namespace {

using blackbox::SaverInTempDir;
using blackbox::SaverRun;
using test_files::Crlf;

// The default file with each `from` (which must stand in it) replaced by `to`.
std::string Defaults(std::vector<std::pair<std::string, std::string>> edits) {
  std::string text(saver::testing::kDefaultSettingsFile);
  for (const auto& [from, to] : edits) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
      text.replace(at, from.size(), to);
    }
  }
  return text;
}

// Runs end with Esc after a few frames: too few for the frame timing to
// change any detail, or for the camera director to move the eye.
const std::string kEscSoon = "--frames=3";
const std::pair<std::string, std::string> kStatusEsc = {"status = \r\n", "status = USER_ESC\r\n"};

TEST(SettingsFileRun, WritesBackWhatTheLimitsAndTheCommandLineChanged) {
  struct Case {
    const char* name;
    std::string before;
    std::vector<std::string> arguments;
    std::string after;
  };
  const Case cases[] = {
      {"birds 50 of max_birds 10",
       Defaults({{"max_birds = 32", "max_birds = 10"}, {"\nbirds = 2", "\nbirds = 50"}}),
       {},
       Defaults(
           {kStatusEsc, {"max_birds = 32", "max_birds = 10"}, {"\nbirds = 2", "\nbirds = 10"}})},
      {"zoom 500 and frame_rate 3",
       Defaults({{"zoom = 92", "zoom = 500"}, {"frame_rate = 20", "frame_rate = 3"}}),
       {},
       Defaults({kStatusEsc, {"zoom = 92", "zoom = 200"}, {"frame_rate = 20", "frame_rate = 5"}})},
      {"-F30",
       Defaults({}),
       {"-F30"},
       Defaults({kStatusEsc, {"frame_rate = 20", "frame_rate = 30"}})},
      {"-f30",
       Defaults({}),
       {"-f30"},
       Defaults({kStatusEsc, {"frame_rate = 20", "frame_rate = 30"}})},
      {"-F2", Defaults({}), {"-F2"}, Defaults({kStatusEsc, {"frame_rate = 20", "frame_rate = 5"}})},
      {"-Fabc",
       Defaults({}),
       {"-Fabc"},
       Defaults({kStatusEsc, {"frame_rate = 20", "frame_rate = 5"}})},
      {"-F20 changes nothing", Defaults({}), {"-F20"}, Defaults({kStatusEsc})},
      {"-E", Defaults({}), {"-E"}, Defaults({kStatusEsc, {"use_metric = n", "use_metric = y"}})},
      {"-E0 over y",
       Defaults({{"use_metric = n", "use_metric = y"}}),
       {"-E0"},
       Defaults({kStatusEsc})},
      // zoom read after viewer_z runs to the end of the file: zoom and every
      // later key keep their defaults, so nothing is corrected or written.
      {"zoom moved above viewer_x",
       Defaults({{"zoom = 92\r\n", ""},
                 {"viewer_x = -350", "zoom = 500\r\nviewer_x = -350"},
                 {"\nbirds = 2", "\nbirds = 50"},
                 {"frame_rate = 20", "frame_rate = 3"}}),
       {},
       Defaults({kStatusEsc,
                 {"zoom = 92\r\n", ""},
                 {"viewer_x = -350", "zoom = 500\r\nviewer_x = -350"},
                 {"\nbirds = 2", "\nbirds = 50"},
                 {"frame_rate = 20", "frame_rate = 3"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaverInTempDir saver;
    saver.WriteIni(c.before);
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back(kEscSoon);
    const SaverRun run = saver.Run(arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(saver.ReadIni(), c.after);
  }
}

TEST(SettingsFileRun, BadFilesNeitherCrashNorGetLost) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;  // what the run leaves
  };
  std::string junk;
  for (int i = 0; i < 4096; ++i) {
    junk += static_cast<char>((i * 7919) % 256);
  }
  const std::string longLines = std::string(10000, 'x') + "=" + std::string(10000, ' ') + "\n" +
                                "status = " + std::string(300, 'S');
  const Case cases[] = {
      {"binary junk without a status key", junk, junk},
      {"an empty file", "", ""},
      {"LF line ends", "status = USER_ESC\nbirds = 3\n", "status = USER_ESC\r\nbirds = 3\r\n"},
      {"no final line end", "birds = 3\r\nstatus = x", "birds = 3\r\nstatus = USER_ESC\r\n"},
      {"very long lines", longLines,
       Crlf(std::string(10000, 'x') + "=" + std::string(10000, ' ') + "\n") +
           "status = USER_ESC\r\n" + std::string(300 - 40, 'S')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaverInTempDir saver;
    saver.WriteIni(c.before);
    const SaverRun run = saver.Run({kEscSoon});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(saver.ReadIni(), c.after);
    EXPECT_FALSE(std::filesystem::exists(saver.Tmp()));
  }
}

// The temporary copy is made anew by every rewrite: whatever stands under
// its name is removed unopened (a link is not written through, a FIFO not
// waited on), or, when it cannot be removed, the settings are not saved, the
// old file is kept and the program says so once.
TEST(SettingsFileRun, WhateverStandsAsTheTemporaryCopyIsNeverUsed) {
  struct Case {
    const char* name;
    void (*plant)(const std::filesystem::path& tmp, const std::filesystem::path& victim);
    bool saved;
  };
  using Path = std::filesystem::path;
  const Case cases[] = {
      {"a leftover file", [](const Path& tmp, const Path&) { std::ofstream(tmp) << "old"; }, true},
      {"a link to a file outside",
       [](const Path& tmp, const Path& victim) { std::filesystem::create_symlink(victim, tmp); },
       true},
      {"a dangling link",
       [](const Path& tmp, const Path& victim) {
         std::filesystem::create_symlink(victim.string() + ".missing", tmp);
       },
       true},
      {"a link to a full disk",
       [](const Path& tmp, const Path&) { std::filesystem::create_symlink("/dev/full", tmp); },
       true},
      {"a FIFO", [](const Path& tmp, const Path&) { ASSERT_EQ(mkfifo(tmp.c_str(), 0600), 0); },
       true},
      {"a directory", [](const Path& tmp, const Path&) { std::filesystem::create_directory(tmp); },
       false},
  };
  const std::string before = Defaults({{"\nbirds = 2", "\nbirds = 50"}});
  const std::string saved = Defaults(
      {kStatusEsc, {"\nbirds = 2", "\nbirds = 32"}, {"frame_rate = 20", "frame_rate = 30"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaverInTempDir saver;
    saver.WriteIni(before);
    const std::filesystem::path victim =
        saver.dir().parent_path() / (saver.dir().filename().string() + ".victim");
    test_files::WriteBytes(victim, "the victim's own bytes");
    c.plant(saver.Tmp(), victim);
    const SaverRun run = saver.Run({"-F30", kEscSoon});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(test_files::ReadBytes(victim), "the victim's own bytes");
    std::filesystem::remove(victim);
    EXPECT_FALSE(std::filesystem::is_symlink(saver.Ini()));
    if (c.saved) {
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(saver.ReadIni(), saved);
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(saver.Tmp())));
    } else {
      EXPECT_EQ(run.err, "mglide: the settings could not be saved: " + saver.Tmp().string() +
                             ": Is a directory (the file is kept as it was)\n");
      EXPECT_EQ(saver.ReadIni(), before);
    }
  }
}

// Two instances in one directory take turns at every rewrite, so the file is
// always one whole result: a rewrite of a 5 MB file takes long enough for two
// unguarded writers to cut each other's copy off.
TEST(SettingsFileRun, InstancesInOneDirectoryNeverTearTheFile) {
  std::string padding;
  while (padding.size() < 5'000'000) {
    padding += "; " + std::string(60, 'p') + "\r\n";
  }
  const std::string before = Defaults({{"[messages]\r\n", "[messages]\r\n" + padding}});
  const std::string after = Defaults({kStatusEsc,
                                      {"[messages]\r\n", "[messages]\r\n" + padding},
                                      {"frame_rate = 20", "frame_rate = 30"}});
  SaverInTempDir saver;
  for (int pair = 0; pair < 3; ++pair) {
    SCOPED_TRACE(pair);
    saver.WriteIni(before);
    const pid_t first = saver.Start({"-F30", kEscSoon});
    const pid_t second = saver.Start({"-F30", kEscSoon});
    for (const pid_t pid : {first, second}) {
      const SaverRun run = saver.Finish(pid);
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.err, "");
    }
    EXPECT_TRUE(saver.ReadIni() == after) << "the file was torn";
    EXPECT_FALSE(std::filesystem::exists(saver.Tmp()));
  }
}

TEST(SettingsFileRun, ResetAllOptionsStartsAgainFromTheDefaultsWithTheSameCommandLine) {
  SaverInTempDir saver;
  saver.WriteIni(Defaults({{"zoom = 92", "zoom = 150"}, {"\nbirds = 2", "\nbirds = 5"}}));
  const std::filesystem::path script = saver.dir() / "reset.txt";
  std::ofstream(script) << "3 key R\n";
  const SaverRun run = saver.Run({"-F30", "--input=" + script.string(), "--frames=8"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(saver.ReadIni(), Defaults({kStatusEsc, {"frame_rate = 20", "frame_rate = 30"}}));
}

}  // namespace
