// The driver and font images linked into the program. The kernel carries
// the EGA/VGA driver and the small font itself; these images only name them,
// so that registering them is the same step as with a file-based kernel.
#include "platform/bgi/kernel_state.h"

namespace bgi {

const unsigned char EGAVGA_driver[] = "Moonglide BGI driver: EGA/VGA 16 colours";
const unsigned char small_font[] = "Moonglide BGI font: small stroked";

namespace {

int Refuse(int error) {
  Fail(error);
  return error;
}

}  // namespace

int registerbgidriver(const void* driver) {
  return driver == EGAVGA_driver ? VGA : Refuse(grInvalidDriver);
}

int registerbgifont(const void* font) {
  return font == small_font ? SMALL_FONT : Refuse(grInvalidFont);
}

}  // namespace bgi
