// The built program on the SDL host in a private X server: the host options
// that are not headless-only (--frames, --input, --screenshot, --record) end,
// drive and record a run in a window as they do headless, on the real clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/host/picture_files.h"
#include "tests/platform/host/xvfb_server.h"

namespace host {
namespace {

std::string ReadFile(const std::string& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

bool AllBlack(const std::vector<Rgb>& rgb) {
  return std::all_of(rgb.begin(), rgb.end(), [](Rgb c) { return c == Rgb{}; });
}

TEST(SdlHostProgram, FramesInputScreenshotAndRecordingWorkInAWindow) {
  const char* built = std::getenv("MGLIDE_BIN");
  ASSERT_NE(built, nullptr) << "MGLIDE_BIN is not set";
  XvfbServer server;  // points DISPLAY at itself, for the program too
  std::string why;
  if (!server.Start(why)) GTEST_SKIP() << "no X server for the SDL host: " << why;
  TempDir dir;
  std::filesystem::copy_file(built, dir.File("mglide"));
  std::ofstream(dir.File("script")) << "5 key S\n";  // bird speed 50 -> 55
  // libdbus, which SDL's video start-up calls on, keeps a read buffer that it
  // never frees: a sanitized build's leak check leaves that one alone.
  std::ofstream(dir.File("leaks.supp")) << "leak:libdbus-1.so\n";

  // With no settings file beside it the program writes the default one, where
  // the key's effect shows. The dummy sound driver keeps the run off any sound
  // server; a run that never ends is cut short after a minute (status 124).
  const auto start = std::chrono::steady_clock::now();
  const std::string said =
      RunCommand("cd '" + dir.File("") +
                 "' && LSAN_OPTIONS=suppressions=leaks.supp:print_suppressions=0 "
                 "SDL_AUDIODRIVER=dummy timeout 60 "
                 "./mglide --frames=60 --screenshot=shot.png "
                 "--record=rec.gif --input=script 2>&1; echo status $?");
  const auto run_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
  EXPECT_EQ(said, "status 0\n");

  const std::string ini = ReadFile(dir.File("MGLIDE.INI"));
  EXPECT_NE(ini.find("\nstatus = USER_ESC\r\n"), std::string::npos) << ini;  // the --frames end
  EXPECT_NE(ini.find("\nbird_speed = 55\r\n"), std::string::npos) << ini;

  const PngContents shot = ReadPng(dir.File("shot.png"));
  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(shot.width, 640u);
  EXPECT_EQ(shot.height, 350u);
  EXPECT_FALSE(AllBlack(shot.rgb)) << "the night scene's lights and birds are missing";

  // Set-up shows two frames, then each frame step one. The host asks the
  // program to end after the 60th, which it takes before its next frame
  // step: 60 in all, as on the headless host.
  const std::vector<GifFrame> frames = ReadGif(dir.File("rec.gif"));
  ASSERT_EQ(frames.size(), 60u);
  EXPECT_FALSE(AllBlack(frames.back().rgb));
  // Delays from the real clock: the frames took time, and no more than the
  // whole run did.
  int recorded_cs = 0;
  for (const GifFrame& frame : frames) recorded_cs += frame.delay_cs;
  EXPECT_GT(recorded_cs, 0);
  EXPECT_LE(recorded_cs * 10, run_ms);
}

}  // namespace
}  // namespace host
