/*
 * Writes pictures with the PNG writer and the GIF recorder, reads the files back through libpng
 * and giflib, and compares the colours shown rather than colour numbers, so a writer may order its
 * palette as it likes. The recorder is opened, given frames with their start times, then finished
 * with the end time before the file is read. Paths in a directory that does not exist check the
 * failures.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/host/gif_writer.h"
#include "platform/host/png_writer.h"
#include "tests/platform/host/picture_files.h"

namespace host {
namespace {

TEST(PngWriter, RoundTripKeepsEveryPixelsColourExactly) {
  TempDir dir;
  auto picture = std::make_unique<Picture>();
  FillTestPicture(*picture, 3);
  std::string error;
  ASSERT_TRUE(WritePng(dir.File("shot.png"), *picture, error)) << error;
  const PngContents png = ReadPng(dir.File("shot.png"));
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 350u);
  EXPECT_TRUE(png.rgb == ShownColours(*picture));
}

TEST(PngWriter, ReportsAFileItCannotWrite) {
  TempDir dir;
  auto picture = std::make_unique<Picture>();
  std::string error;
  // Nothing creates "missing", so the file cannot be opened; the message has to name the path.
  EXPECT_FALSE(WritePng(dir.File("missing/shot.png"), *picture, error));
  EXPECT_NE(error.find("missing/shot.png"), std::string::npos);
}

TEST(GifRecorder, WritesEveryFrameWithItsPaletteAndCarriedDelays) {
  TempDir dir;
  std::string error;
  GifRecorder recorder;
  ASSERT_TRUE(recorder.Open(dir.File("run.gif"), error)) << error;
  auto pictures = std::make_unique<std::array<Picture, 4>>();
  // Shown at 0, 15, 30 and 45 ms, the recording ending at 60 ms: 15 ms is
  // 1 cs with 5 ms carried, then 2 cs, and so on; the total is 6 cs.
  const uint64_t shown_at_ms[] = {0, 15, 30, 45};
  // Each seed gives its frame other pixels and another palette, so one palette shared by all
  // frames would fail the comparison below.
  for (int i = 0; i < 4; ++i) {
    FillTestPicture((*pictures)[static_cast<std::size_t>(i)], i);
    recorder.AddFrame((*pictures)[static_cast<std::size_t>(i)], shown_at_ms[i]);
  }
  // A frame lasts until the next one starts; for the last, only this end time tells how long.
  recorder.Finish(60);

  const std::vector<GifFrame> frames = ReadGif(dir.File("run.gif"));
  ASSERT_EQ(frames.size(), 4u);
  const int expected_delays[] = {1, 2, 1, 2};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(frames[i].delay_cs, expected_delays[i]);
    EXPECT_TRUE(frames[i].rgb == ShownColours((*pictures)[i]));
  }
}

// A GIF delay is a 16-bit count of centiseconds, at most 65535. The single picture of 70000 cs
// therefore comes back as two frames, of 65535 and 4465 cs, and the 5 ms left over are too short
// to add one.
TEST(GifRecorder, SplitsAFrameLongerThanTheLongestGifDelay) {
  TempDir dir;
  std::string error;
  GifRecorder recorder;
  ASSERT_TRUE(recorder.Open(dir.File("long.gif"), error)) << error;
  auto picture = std::make_unique<Picture>();
  FillTestPicture(*picture, 0);
  recorder.AddFrame(*picture, 0);
  recorder.Finish(700005);  // 70000 cs and 5 ms left over
  const std::vector<GifFrame> frames = ReadGif(dir.File("long.gif"));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].delay_cs, 65535);
  EXPECT_EQ(frames[1].delay_cs, 70000 - 65535);
}

TEST(GifRecorder, RefusesAFileItCannotCreate) {
  TempDir dir;
  std::string error;
  GifRecorder recorder;
  EXPECT_FALSE(recorder.Open(dir.File("missing/run.gif"), error));
  EXPECT_NE(error.find("missing/run.gif"), std::string::npos);
}

}  // namespace
}  // namespace host
