// The main program of a picture sheet: a picture drawn through the kernel
// in the 640 x 350 mode, scanned out of the VGA card and written as a PNG.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/bgi/graphics.h"
#include "platform/host/png_writer.h"
#include "platform/pc/machine.h"
#include "platform/pc/vga.h"

namespace bgi_test {

// Usage: PROGRAM OUTPUT.png. Returns the program's exit status.
inline int DrawPictureSheet(int argc, char** argv, const std::function<void()>& draw) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  int driver = bgi::VGA;
  int mode = bgi::VGAMED;
  bgi::initgraph(&driver, &mode, "");
  if (bgi::graphresult() != bgi::grOk) {
    std::fprintf(stderr, "%s: graphics mode not available\n", argv[0]);
    return 1;
  }
  draw();
  auto picture = std::make_unique<host::Picture>();
  pc::TheMachine().vga().ScanOut(*picture);
  bgi::closegraph();
  std::string error;
  if (!host::WritePng(argv[1], *picture, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace bgi_test
