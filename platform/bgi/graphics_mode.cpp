// Entering and leaving the 640 x 350 16-colour two-page mode, the mode's
// figures, and the choice of the page drawn and the page shown.
#include <memory>

#include "platform/bgi/kernel_state.h"
#include "platform/bgi/planar.h"
#include "platform/pc/machine.h"
#include "platform/pc/vga.h"

namespace bgi {
namespace {

char kModeName[] = "640 x 350 EGA/VGA 16 colours, 2 pages";
char kNoModeName[] = "not a mode of the EGA/VGA driver";

constexpr uint16_t kPageStart[2] = {0x0000, 0x8000};

int ChooseMode(int* driver, int* mode) {
  if (*driver == DETECT) {
    // The one mode this kernel's driver provides.
    *driver = VGA;
    *mode = VGAMED;
  }
  if (*driver != VGA) return grInvalidDriver;
  if (*mode != VGAMED) return grInvalidMode;
  if (!Kernel().in_graphics && !pc::TheMachine().host().OpenDisplay()) return grNotDetected;
  return grOk;
}

void ClearPage(int page) {
  PlanarPen pen(PageSegment(page), 0);
  for (int y = 0; y <= kMaxY; ++y) pen.Span(y, 0, kMaxX);
}

bool ValidPage(int page) {
  if (page == 0 || page == 1) return true;
  Fail(grError);
  return false;
}

}  // namespace

// The path names where a file-based kernel would look for its driver; ours
// is linked in.
void initgraph(int* driver, int* mode, const char* /*path*/) {
  const int result = ChooseMode(driver, mode);
  if (result != grOk) {
    *driver = result;  // as the classic kernel reports a failure
    Fail(result);
    return;
  }
  Kernel().in_graphics = true;
  Kernel().error = grOk;
  LoadModeRegisters();
  LoadModePalette();
  pc::TheMachine().vga().SetDisplayStart(kPageStart[0]);
  ClearPage(0);
  ClearPage(1);
  Drawing() = DrawingState{};
}

int graphresult() {
  const int error = Kernel().error;
  Kernel().error = grOk;
  return error;
}

void closegraph() {
  if (!Kernel().in_graphics) return;
  auto last_shown = std::make_unique<host::Picture>();
  pc::TheMachine().vga().ScanOut(*last_shown);
  pc::TheMachine().host().CloseDisplay(*last_shown);
  Kernel().in_graphics = false;
}

int getgraphmode() {
  return InGraphics() ? VGAMED : grNoInitGraph;
}

char* getmodename(int mode) {
  return mode == VGAMED ? kModeName : kNoModeName;
}

int getmaxx() {
  return kMaxX;
}
int getmaxy() {
  return kMaxY;
}

// The pixels of 640 x 350 on a 4:3 screen are 0.775 times as wide as high.
void getaspectratio(int* xasp, int* yasp) {
  *xasp = 7750;
  *yasp = 10000;
}

void setactivepage(int page) {
  if (ValidPage(page)) Drawing().active_page = page;
}

// The CRTC start address selects the page scanned out; a change of it is
// one shown frame for the host.
void setvisualpage(int page) {
  if (!InGraphics() || !ValidPage(page)) return;
  pc::Vga& vga = pc::TheMachine().vga();
  if (vga.DisplayStart() == kPageStart[page]) return;
  vga.SetDisplayStart(kPageStart[page]);
  pc::TheMachine().ShowFrame();
}

}  // namespace bgi
