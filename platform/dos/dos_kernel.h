// What the DOS services share: servicing the machine, DOS's break check and
// the keyboard service behind kbhit, getch, bioskey and int86 (16h).
#pragma once

#include <cstdint>
#include <optional>

namespace dos::kernel {

// Pumps the host's input into the machine, then raises interrupts 1Bh and
// 23h for the Ctrl+Break and Ctrl-C that arrived.
void ServiceMachine();
// DOS's break check: a break its 1Bh handler noted becomes interrupt 23h.
void CheckForBreak();

// Interrupt 16h; `enhanced` picks functions 10h-12h over 00h-02h.
// 00h/10h: waits (sleeping, never spinning) until a key comes; `dos_call`
// marks DOS's console input, which checks for a break while it waits.
uint16_t WaitForKeyWord(bool enhanced, bool dos_call);
// 01h/11h: the waiting key word, left in the buffer.
std::optional<uint16_t> PollKeyWord(bool enhanced);
// 02h (the flags of 0040:0017) / 12h (with the per-side flags in the high byte).
uint16_t ShiftState(bool enhanced);

}  // namespace dos::kernel
