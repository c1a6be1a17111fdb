// The sequencer (ports 3C4h index, 3C5h data). Of its registers only the map
// mask (2) changes what the card does here: which planes a CPU write reaches.
// Its writes are inline in vga.h.
#include "platform/pc/vga.h"

namespace pc {

uint8_t Vga::ReadSequencerData() const {
  if (sequencer_index_ >= kSequencerRegisters) return 0xFF;
  return sequencer_[sequencer_index_];
}

}  // namespace pc
