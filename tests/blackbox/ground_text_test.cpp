// The ground text through the built program on the headless host, watched
// in its GIF recordings, whose pixels are the picture's colour numbers: the
// text is the only thing drawn in colour 3. Consecutive frames show the two
// display pages in turn, so a stretch of frames without colour 3 says that
// neither page holds a stray dot of the text.
//
// At bird speed 30 the text never drifts past the flock within its cycle,
// so the cycles run their full 250 frames: the first message is drawn by
// frame steps 1 to 249, the next from step 252; step k is recording frame
// k + 1, after the two frames set-up shows.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/blackbox/saver_in_temp_dir.h"
#include "tests/blackbox/settings_lines.h"

namespace {

using blackbox::DefaultsWith;
using blackbox::SaverInTempDir;
using blackbox::SaverRun;
using blackbox::ScriptOption;
using blackbox::SettingValues;

constexpr int kWidth = 640;
constexpr int kHeight = 350;
constexpr uint8_t kTextColour = 3;

// Where colour 3 lies in each frame of a recording (y * 640 + x, ascending).
using TextPixels = std::vector<std::vector<uint32_t>>;

TextPixels TextPixelsOf(const std::filesystem::path& file) {
  TextPixels frames;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
  if (gif == nullptr) {
    ADD_FAILURE() << "cannot read " << file;
    return frames;
  }
  std::vector<GifPixelType> line(kWidth);
  GifRecordType record = UNDEFINED_RECORD_TYPE;
  while (DGifGetRecordType(gif, &record) == GIF_OK && record != TERMINATE_RECORD_TYPE) {
    if (record == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) != GIF_OK || gif->Image.Width != kWidth ||
          gif->Image.Height != kHeight) {
        ADD_FAILURE() << "not a full frame";
        break;
      }
      std::vector<uint32_t>& frame = frames.emplace_back();
      for (int y = 0; y < kHeight && DGifGetLine(gif, line.data(), kWidth) == GIF_OK; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          if (line[x] == kTextColour) {
            frame.push_back(static_cast<uint32_t>(y * kWidth + x));
          }
        }
      }
    } else if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) != GIF_OK) {
        break;
      }
      while (block != nullptr && DGifGetExtensionNext(gif, &block) == GIF_OK) {
      }
    }
  }
  DGifCloseFile(gif, &error);
  return frames;
}

// The recording of a run of `steps` frame steps with these settings.
TextPixels Record(const SettingValues& settings, int steps, const std::string& script = "") {
  SaverInTempDir saver;
  saver.WriteIni(DefaultsWith(settings));
  const std::filesystem::path recording = saver.dir() / "run.gif";
  std::vector<std::string> options = {"--frames=" + std::to_string(steps + 2),
                                      "--record=" + recording.string()};
  if (!script.empty()) {
    options.push_back(ScriptOption(saver, script));
  }
  const SaverRun run = saver.Run(options);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  TextPixels frames = TextPixelsOf(recording);
  EXPECT_EQ(frames.size(), static_cast<size_t>(steps + 2));
  return frames;
}

// The steps first..last that show some colour 3.
int StepsWithText(const TextPixels& frames, int first, int last) {
  int n = 0;
  for (int step = first; step <= last; ++step) {
    n += !frames[step + 1].empty();
  }
  return n;
}

// Only orbits follow the quiet periods, and the first begins at step 400 at
// the earliest and lasts 120 steps at least: it is under way when the
// second message's cycle ends at step 502.
TEST(GroundTextRun, MessagesComeAndGoAndACycleEndingInAnOrbitPassesBlank) {
  const TextPixels frames = Record(
      {{"bird_speed", "30"}, {"ground_views", "n"}, {"auto_orbit", "y"}, {"auto_detail", "n"}},
      760);
  ASSERT_EQ(frames.size(), 762u);
  EXPECT_GT(StepsWithText(frames, 1, 249), 100);
  // Drawn black on its last step, the step the cycle ends and the next
  // cycle's first step: wiped from both pages.
  EXPECT_EQ(StepsWithText(frames, 250, 252), 0);
  EXPECT_GT(StepsWithText(frames, 253, 500), 100);
  EXPECT_EQ(StepsWithText(frames, 501, 752), 0);
}

// T at step 99 turns the text off, T at step 199 on again: the text stood
// still in between, so from step 199 on it is where a run without T has it
// 100 steps earlier (the birds and the trees, drawn over it, have moved on).
TEST(GroundTextRun, TurnedOffTheTextLeavesBothPagesAndComesBackWhereItStopped) {
  const SettingValues settings = {
      {"bird_speed", "30"}, {"ground_views", "n"}, {"auto_orbit", "n"}, {"auto_detail", "n"}};
  const TextPixels plain = Record(settings, 160);
  const TextPixels switched = Record(settings, 260, "100 key T\n200 key T\n");
  ASSERT_EQ(plain.size(), 162u);
  ASSERT_EQ(switched.size(), 262u);
  EXPECT_GT(plain[99 + 1].size(), 100u);
  EXPECT_EQ(plain[98 + 1], switched[98 + 1]);  // the same run so far
  EXPECT_EQ(StepsWithText(switched, 99, 198), 0);
  for (int step = 199; step < 259; ++step) {
    SCOPED_TRACE(step);
    const std::vector<uint32_t>& before = plain[step - 100 + 1];
    const std::vector<uint32_t>& now = switched[step + 1];
    std::vector<uint32_t> common;
    std::set_intersection(before.begin(), before.end(), now.begin(), now.end(),
                          std::back_inserter(common));
    EXPECT_GT(now.size(), 100u);
    EXPECT_GE(common.size() * 10, before.size() * 9);
    EXPECT_GE(common.size() * 10, now.size() * 9);
  }
}

}  // namespace
