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
// Console input as DOS's console driver gives it, over interrupt 16h's
// enhanced functions. Every query first services the machine (host input);
// one that finds no key waiting lets the host know (Host::IdlePoll).
int kbhit();  // 1 when a key waits in the BIOS buffer
int getch();  // the character of the next key (0 first for extended keys), no echo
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
// Interrupts 16h (keyboard), 21h function 33h (break state), 33h (mouse);
// other interrupts and functions leave the registers as they were. The carry
// flag comes back clear (cflag 0). Returns the AX that comes back; `in` and
// `out` may be the same block.
int int86(int intno, REGS* in, REGS* out);

// Interrupt vectors 1Bh (Ctrl-Break) and 23h (Ctrl-C); others read null and
// ignore writes. Ctrl+Break raises 1Bh, whose DOS handler notes the break;
// DOS's next check (kbhit and getch always, delay when the extended checking
// is on) then raises 23h, whose DOS handler prints "^C" and ends the program
// with exit code 255. The terminal's Ctrl-C raises 23h at once.
using InterruptHandler = void (*)();
InterruptHandler getvect(int intno);
void setvect(int intno, InterruptHandler handler);

// --- speaker --------------------------------------------------------------------
void sound(unsigned hz);
void nosound();

// --- strings and numbers ------------------------------------------------------
// Buffer sizes for fnsplit's parts, terminator included. DOS allowed 80-byte
// paths and 8.3 names; real paths here are far longer (PATH_MAX, NAME_MAX),
// so the sizes are the host's, and a buffer of the classic size would
// silently cut the program's own directory short.
constexpr int MAXPATH = 4096;
constexpr int MAXDRIVE = 3;
constexpr int MAXDIR = 4096;
constexpr int MAXFILE = 256;
constexpr int MAXEXT = 256;
// Flags returned by fnsplit.
constexpr int WILDCARDS = 0x01, EXTENSION = 0x02, FILENAME = 0x04, DIRECTORY = 0x08, DRIVE = 0x10;
// Splits a path into drive ("" on POSIX hosts), directory (with its trailing
// separator), file name and extension (with its dot: from the last dot of the
// name). Any output may be null; each part is cut to its MAX... size. Returns
// the flags of the parts found.
int fnsplit(const char* path, char* drive, char* dir, char* name, char* ext);
// Radix 2..36 (another gives ""), lower-case digits; a minus sign only in
// radix 10, other radixes show the value's bits as unsigned. `buffer` needs
// room for the value's bits as binary digits, a sign and the terminator.
char* itoa(int value, char* buffer, int radix);
char* ltoa(long value, char* buffer, int radix);

// --- random numbers -------------------------------------------------------------
// The classic 15-bit generator: seed = seed * 22695477 + 1; (seed >> 16) & 7FFFh,
// in unsigned 32-bit arithmetic; the seed starts at 1. (The limit is not named
// RAND_MAX: the host's C library defines that name as a macro.)
constexpr int kRandMax = 0x7FFF;
int rand();
void srand(unsigned seed);

// --- the program's own file and its end -------------------------------------
// The real path of the running program file (on Linux /proc/self/exe).
const char* program_path();
// A path named like the program file in the directory where the program keeps
// its files: the program file itself for a copy in a directory this user may
// write; for an installed copy, "mglide" in the per-user directory
// ($XDG_CONFIG_HOME/moonglide/, else ~/.config/moonglide/, created with mode
// 0700 on first use). The settings file and its temporary copy lie beside it.
const char* files_path();
// The file that holds the password block: the program file itself beside its
// settings, or MGLIDE.PWD in the per-user directory of an installed copy.
const char* password_store_path();
// Register a function to run at exit (in reverse order), like atexit: 0, or
// nonzero when the table of 32 functions is full.
int atexit(void (*fn)());
// End the program: run the exit handlers, let the host finish its recordings,
// then leave with `code`.
[[noreturn]] void exit(int code);
// True once the host asks the program to end: the desktop's SIGTERM or
// SIGHUP, or the --frames count reached. DOS had no such request (a task was
// simply stopped); here the program takes it at its next frame, as an exit
// request that needs no password, and leaves through its orderly exit.
bool host_exit_requested();

}  // namespace dos
