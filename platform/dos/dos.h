// The DOS and C run-time services the program calls, as its compiler's
// library provided them. Names follow that library; they live in namespace
// dos so they never collide with the host's own C library.
#pragma once

#include <cstdint>
#include <ctime>

#include "platform/pc/memory.h"
#include "platform/pc/ports.h"

namespace dos {

using pc::inportb;
using pc::outport;
using pc::outportb;
using pc::peek;
using pc::peekb;
using pc::poke;
using pc::pokeb;

// --- time and waiting -------------------------------------------------------
void delay(unsigned milliseconds);  // waits on the host clock; never spins
long time(long* out);               // calendar seconds
// Milliseconds on the host's clock (the platform's millisecond timer).
uint32_t clock_ms();

// --- keyboard -----------------------------------------------------------------
int kbhit();   // 1 when a key waits in the BIOS buffer
int getch();   // the character of the next key (0 first for extended keys)
// bioskey (cmd): 0 read key word, 1 key word waiting or 0, 2 shift flags;
// 10h, 11h, 12h the enhanced-keyboard forms.
int bioskey(int cmd);

// --- software interrupts ------------------------------------------------------
struct WORDREGS {
  uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
  uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
  WORDREGS x;
  BYTEREGS h;
};
// Interrupts 16h (keyboard), 21h function 33h (break state), 33h (mouse).
int int86(int intno, REGS* in, REGS* out);

using InterruptHandler = void (*)();
InterruptHandler getvect(int intno);  // 1Bh and 23h
void setvect(int intno, InterruptHandler handler);

// --- speaker --------------------------------------------------------------------
void sound(unsigned hz);
void nosound();

// --- strings and numbers ------------------------------------------------------
constexpr int MAXPATH = 80;
constexpr int MAXDRIVE = 3;
constexpr int MAXDIR = 66;
constexpr int MAXFILE = 9;
constexpr int MAXEXT = 5;
// Flags returned by fnsplit.
constexpr int WILDCARDS = 0x01, EXTENSION = 0x02, FILENAME = 0x04, DIRECTORY = 0x08, DRIVE = 0x10;
// Splits a path into drive ("" on POSIX hosts), directory (with its trailing
// separator), file name and extension (with its dot). Any output may be null.
int fnsplit(const char* path, char* drive, char* dir, char* name, char* ext);
char* itoa(int value, char* buffer, int radix);
char* ltoa(long value, char* buffer, int radix);

// --- random numbers -------------------------------------------------------------
// The classic 15-bit generator: seed = seed * 22695477 + 1; (seed >> 16) & 7FFFh.
constexpr int RAND_MAX = 0x7FFF;
int rand();
void srand(unsigned seed);

// --- the program's own file and its end -------------------------------------
// The real path of the running program file (on Linux /proc/self/exe).
const char* program_path();
// Register a function to run at exit (in reverse order), like atexit.
int atexit(void (*fn)());
// End the program: run the exit handlers, let the host finish its recordings,
// then leave with `code`.
[[noreturn]] void exit(int code);

}  // namespace dos
