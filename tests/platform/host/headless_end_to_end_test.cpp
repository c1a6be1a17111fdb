// The headless host under the virtual PC: pages written through the VGA
// registers, flipped by the BGI kernel, scripted keys read back through
// interrupt 16h, and what the screenshot and the recording then hold.
#include <gtest/gtest.h>

#include "platform/bgi/graphics.h"
#include "platform/dos/dos.h"
#include "platform/host/headless/headless_host.h"
#include "platform/pc/machine.h"
#include "tests/platform/host/picture_files.h"

namespace host {
namespace {

constexpr uint16_t kPageSegment[2] = {0xA000, 0xA800};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kEgaRed{0xAA, 0x00, 0x00};        // colour 4
constexpr Rgb kEgaLightBlue{0x55, 0x55, 0xFF};  // colour 9

// Fills whole rows of a page with one colour by write mode 0 and set/reset,
// as the program's own direct drawing does, then restores what BGI expects.
void FillRows(int page, int first_row, int rows, uint8_t colour) {
  dos::outportb(0x3C4, 2);
  dos::outportb(0x3C5, 0x0F);  // all planes
  dos::outportb(0x3CE, 0);
  dos::outportb(0x3CF, colour);  // set/reset
  dos::outportb(0x3CE, 1);
  dos::outportb(0x3CF, 0x0F);  // enable set/reset on all planes
  dos::outportb(0x3CE, 8);
  dos::outportb(0x3CF, 0xFF);  // bit mask
  for (int offset = first_row * 80; offset < (first_row + rows) * 80; ++offset) {
    dos::pokeb(kPageSegment[page], static_cast<uint16_t>(offset), 0);
  }
  dos::outportb(0x3CE, 1);
  dos::outportb(0x3CF, 0);
}

Rgb PixelAt(const std::vector<Rgb>& rgb, int x, int y) {
  return rgb[static_cast<std::size_t>(y * kScreenWidth + x)];
}

class HeadlessEndToEnd : public testing::Test {
 protected:
  void SetUp() override { pc::ResetMachine(); }
  void TearDown() override { pc::ResetMachine(); }

  // A headless host playing `script_text`, attached to the machine.
  void AttachHost(const HostOptions& options, const std::string& script_text) {
    InputScript script;
    ScriptError script_error;
    ASSERT_TRUE(ParseInputScript(script_text, script, script_error)) << script_error.message;
    std::string error;
    host_ = MakeHeadlessHost(options, std::move(script), error);
    ASSERT_NE(host_, nullptr) << error;
    pc::TheMachine().AttachHost(host_.get());
  }

  // Graphics mode with page 0 red in rows 0..99 and page 1 light blue in
  // rows 200..249, neither shown yet.
  static void OpenTwoMarkedPages() {
    int driver = bgi::DETECT, mode = 0;
    bgi::initgraph(&driver, &mode, "");
    ASSERT_EQ(bgi::graphresult(), bgi::grOk);
    FillRows(0, 0, 100, 4);
    FillRows(1, 200, 50, 9);
  }

  TempDir dir_;
  std::unique_ptr<Host> host_;
};

TEST_F(HeadlessEndToEnd, FlippedPagesScriptedKeysScreenshotsAndRecording) {
  HostOptions options;
  options.screenshot_file = dir_.File("last.png");
  options.record_file = dir_.File("run.gif");
  options.frame_cost_ms = 30;
  ASSERT_NO_FATAL_FAILURE(AttachHost(
      options, "1 key Shift+F1\n2 screenshot " + dir_.File("second.png") + "\n+5ms key Esc\n"));
  ASSERT_NO_FATAL_FAILURE(OpenTwoMarkedPages());
  EXPECT_EQ(dos::bioskey(0x11), 0);  // no frame shown yet: the script waits

  bgi::setvisualpage(1);  // shown frame 1
  const uint64_t first_shown_ms = host_->NowMs();
  EXPECT_EQ(dos::bioskey(0x11), 0x5400);
  EXPECT_EQ(dos::bioskey(0x10), 0x5400);

  bgi::setvisualpage(0);  // shown frame 2
  const uint64_t second_shown_ms = host_->NowMs();
  EXPECT_EQ(dos::bioskey(0x11), 0);  // the screenshot fires; Esc is 5 ms away
  dos::delay(5);
  EXPECT_EQ(dos::bioskey(0x11), 0x011B);
  bgi::closegraph();
  const uint64_t end_ms = host_->NowMs();
  host_->Shutdown();
  pc::TheMachine().AttachHost(nullptr);

  for (const char* file : {"second.png", "last.png"}) {
    SCOPED_TRACE(file);
    const PngContents png = ReadPng(dir_.File(file));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(PixelAt(png.rgb, 0, 0), kEgaRed);
    EXPECT_EQ(PixelAt(png.rgb, 639, 99), kEgaRed);
    EXPECT_EQ(PixelAt(png.rgb, 320, 100), kBlack);
    EXPECT_EQ(PixelAt(png.rgb, 320, 220), kBlack);
  }
  const std::vector<GifFrame> frames = ReadGif(options.record_file);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(PixelAt(frames[0].rgb, 5, 200), kEgaLightBlue);
  EXPECT_EQ(PixelAt(frames[0].rgb, 5, 249), kEgaLightBlue);
  EXPECT_EQ(PixelAt(frames[0].rgb, 5, 250), kBlack);
  EXPECT_EQ(PixelAt(frames[0].rgb, 5, 0), kBlack);
  EXPECT_EQ(PixelAt(frames[1].rgb, 5, 0), kEgaRed);
  // Delays from the virtual clock, in whole centiseconds with the remainder
  // carried: the first frame's is exact, and the total falls short by less
  // than one centisecond.
  EXPECT_EQ(static_cast<uint64_t>(frames[0].delay_cs), (second_shown_ms - first_shown_ms) / 10);
  const uint64_t total_ms = end_ms - first_shown_ms;
  const uint64_t recorded_ms = 10u * static_cast<uint64_t>(frames[0].delay_cs + frames[1].delay_cs);
  EXPECT_LE(recorded_ms, total_ms);
  EXPECT_GT(recorded_ms + 10, total_ms);
}

// Without a recording, frames after the last script screenshot are not
// scanned out; the screenshot at exit still shows the page shown then.
TEST_F(HeadlessEndToEnd, ScreenshotsShowTheShownPageWithoutARecording) {
  HostOptions options;
  options.screenshot_file = dir_.File("last.png");
  ASSERT_NO_FATAL_FAILURE(AttachHost(options, "2 screenshot " + dir_.File("second.png") + "\n"));
  ASSERT_NO_FATAL_FAILURE(OpenTwoMarkedPages());
  bgi::setvisualpage(1);
  bgi::setvisualpage(0);
  EXPECT_EQ(dos::bioskey(0x11), 0);  // the screenshot of page 0 fires
  EXPECT_FALSE(host_->WantsFramePictures());
  bgi::setvisualpage(1);
  bgi::closegraph();
  host_->Shutdown();
  pc::TheMachine().AttachHost(nullptr);

  const PngContents second = ReadPng(dir_.File("second.png"));
  ASSERT_TRUE(second.ok);
  EXPECT_EQ(PixelAt(second.rgb, 5, 0), kEgaRed);
  EXPECT_EQ(PixelAt(second.rgb, 5, 200), kBlack);
  const PngContents last = ReadPng(dir_.File("last.png"));
  ASSERT_TRUE(last.ok);
  EXPECT_EQ(PixelAt(last.rgb, 5, 0), kBlack);
  EXPECT_EQ(PixelAt(last.rgb, 5, 200), kEgaLightBlue);
}

}  // namespace
}  // namespace host
