// The automatic detail through the built program on the headless host,
// whose virtual clock makes every frame cost exactly the frame delay, the
// 1 ms of the frame's keyboard poll and --frame-cost: each run's rate is
// known in advance, and its detail is read back from the settings file.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/blackbox/saver_in_temp_dir.h"
#include "tests/blackbox/settings_lines.h"

namespace {

using blackbox::DefaultsWith;
using blackbox::SaverInTempDir;
using blackbox::SaverRun;
using blackbox::SettingOf;
using blackbox::SettingValues;

// Set-up shows two frames before the first frame step; a window holds
// frame_rate x 10 frame steps. Esc comes half a window after the last one
// counted, so the detail removed in a window has left the scene by then.
std::string FramesFor(int windows, int frameRate) {
  const int window = frameRate * 10;
  return "--frames=" + std::to_string(2 + windows * window + window / 2);
}

struct DetailRun {
  const char* what;
  SettingValues settings;
  int frameRate;
  int frameCost_ms;
  int windows;
  SettingValues expected;
};

TEST(AutoDetailRun, TheDetailFollowsTheRateMeasuredInEachWindow) {
  const DetailRun runs[] = {
      // 11 ms a frame, 90 fps: three steps of lights, a tree and a bird a window.
      {"too fast", {}, 20, 0, 4, {{"ground", "800"}, {"trees", "9"}, {"birds", "6"}}},
      // 43 ms, 23.3 fps: just outside the dead band, one step of lights.
      {"three over", {}, 20, 32, 2, {{"ground", "550"}, {"trees", "7"}, {"birds", "4"}}},
      // 45 ms, 22.2 fps, and 53 ms, 18.9 fps: within two of the target.
      {"two over", {}, 20, 34, 3, {{"ground", "500"}, {"trees", "5"}, {"birds", "2"}}},
      {"two under", {}, 20, 42, 3, {{"ground", "500"}, {"trees", "5"}, {"birds", "2"}}},
      // 100 ms, 10 fps against 60: 25 lights go a window (a removal runs for
      // three frames, so the further calls of the window join it), a tree
      // every second window; no bird leaves.
      {"a slow machine", {}, 60, 89, 6, {{"ground", "350"}, {"trees", "2"}, {"birds", "2"}}},
      {"a slow machine, long", {}, 60, 89, 18, {{"ground", "100"}, {"trees", "0"}, {"birds", "2"}}},
      {"auto_detail off, fast",
       {{"auto_detail", "n"}},
       20,
       0,
       3,
       {{"ground", "500"}, {"trees", "5"}, {"birds", "2"}, {"auto_detail", "n"}}},
      {"auto_detail off, slow",
       {{"auto_detail", "n"}},
       60,
       89,
       3,
       {{"ground", "500"}, {"trees", "5"}, {"birds", "2"}, {"auto_detail", "n"}}},
  };
  for (const DetailRun& r : runs) {
    SCOPED_TRACE(r.what);
    SaverInTempDir saver;
    saver.WriteIni(DefaultsWith(r.settings));
    const SaverRun run = saver.Run({"-F" + std::to_string(r.frameRate),
                                    "--frame-cost=" + std::to_string(r.frameCost_ms),
                                    FramesFor(r.windows, r.frameRate)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string ini = saver.ReadIni();
    for (const auto& [key, value] : r.expected) {
      EXPECT_EQ(SettingOf(ini, key), value) << key;
    }
  }
}

// The delay of every frame of a GIF recording, in centiseconds; empty when
// the file cannot be read. Image data is skipped, not decoded.
std::vector<int> FrameDelays(const std::filesystem::path& file) {
  std::vector<int> delays;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
  if (gif == nullptr) {
    return delays;
  }
  GifRecordType record = UNDEFINED_RECORD_TYPE;
  while (DGifGetRecordType(gif, &record) == GIF_OK && record != TERMINATE_RECORD_TYPE) {
    GifByteType* block = nullptr;
    if (record == IMAGE_DESC_RECORD_TYPE) {
      int codeSize = 0;
      if (DGifGetImageDesc(gif) != GIF_OK || DGifGetCode(gif, &codeSize, &block) != GIF_OK) {
        break;
      }
      while (block != nullptr && DGifGetCodeNext(gif, &block) == GIF_OK) {
      }
    } else if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      if (DGifGetExtension(gif, &code, &block) != GIF_OK) {
        break;
      }
      GraphicsControlBlock control{};
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr &&
          DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
        delays.push_back(control.DelayTime);
      }
      while (block != nullptr && DGifGetExtensionNext(gif, &block) == GIF_OK) {
      }
    }
  }
  DGifCloseFile(gif, &error);
  return delays;
}

// Nothing more fits, so every window that runs too fast lengthens the frame
// delay by 1 ms: each window of 200 frames lasts 200 ms longer than the one
// before, as the recording's frame delays show (whole centiseconds, the
// remainders carried, so each window's sum is good to 10 ms).
TEST(AutoDetailRun, TooFastWithEverythingFullOnlyLengthensTheFrameDelay) {
  SaverInTempDir saver;
  const SettingValues full = {{"max_ground", "100"}, {"ground", "100"},  {"max_trees", "1"},
                              {"trees", "1"},        {"max_birds", "1"}, {"birds", "1"}};
  saver.WriteIni(DefaultsWith(full));
  const std::filesystem::path recording = saver.dir() / "run.gif";
  const SaverRun run = saver.Run({FramesFor(4, 20), "--record=" + recording.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<int> delays = FrameDelays(recording);
  ASSERT_GE(delays.size(), 2u + 4 * 200);
  std::vector<int> window_ms;
  for (int window = 0; window < 4; ++window) {
    int sum_cs = 0;
    for (int frame = 0; frame < 200; ++frame) {
      sum_cs += delays[2 + window * 200 + frame];
    }
    window_ms.push_back(sum_cs * 10);
  }
  for (size_t w = 1; w < window_ms.size(); ++w) {
    SCOPED_TRACE(w);
    EXPECT_NEAR(window_ms[w] - window_ms[w - 1], 200, 20);
  }
  const std::string ini = saver.ReadIni();
  for (const auto& [key, value] : full) {
    EXPECT_EQ(SettingOf(ini, key), value) << key;
  }
}

}  // namespace
