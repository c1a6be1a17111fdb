// The sequencer (ports 3C4h index, 3C5h data). Of its registers only the map
// mask (2) changes what the card does here: which planes a CPU write reaches.
#include "platform/pc/vga.h"

namespace pc {

void Vga::WriteSequencerData(uint8_t value) {
  // Only registers 0-4 exist; writes to other indexes go nowhere.
  if (sequencer_index_ >= sequencer_.size()) return;
  sequencer_[sequencer_index_] = value;
  RecomputeDerived();
}

uint8_t Vga::ReadSequencerData() const {
  if (sequencer_index_ >= sequencer_.size()) return 0xFF;
  return sequencer_[sequencer_index_];
}

}  // namespace pc
