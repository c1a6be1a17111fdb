// The one boundary between the virtual PC and the outside world.
//
// A host shows the picture that the VGA scans out, delivers input, keeps the
// clock, plays the speaker tone and carries serial bytes. Everything else
// (key words, buffers, registers) lives in the virtual PC.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace host {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

constexpr int kGroupWidth = 8;  // the pixels of one byte of a plane
constexpr int kRowGroups = kScreenWidth / kGroupWidth;

// A bit for each of a row's 80 groups of eight pixels: group g is bit g % 64
// of word g / 64.
using RowGroups = std::array<uint64_t, 2>;

// One scanned-out picture: 640 x 350 colour numbers 0..15 and the 8-bit RGB
// colour each number shows as at this moment.
//
// A picture scanned over the one before it says what changed: each such
// scan has a `serial` of its own in the process, `scanned_over` is the serial
// of the picture it was scanned over, and `changed` marks the groups of
// pixels that differ from that one (the colours are not marked). A picture
// scanned whole has `scanned_over` 0 and every group marked; serial 0 is a
// picture on its own, whose marks mean nothing.
struct Picture {
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};
  std::array<Rgb, 16> colours{};
  uint64_t serial = 0;
  uint64_t scanned_over = 0;
  std::array<RowGroups, kScreenHeight> changed{};
};

enum class MouseButton : uint8_t { kLeft = 0, kRight = 1, kMiddle = 2 };

// What a host reports while it is pumped. The virtual PC implements it.
class InputSink {
 public:
  virtual ~InputSink() = default;
  // A key went down (or repeats while held: typematic) or up. `scan` is the
  // key's set-1 make code; `extended` marks the E0-prefixed keys (arrows,
  // keypad Enter, ...). The PC derives BIOS key words from the shift state.
  virtual void KeyDown(uint8_t scan, bool extended) = 0;
  virtual void KeyUp(uint8_t scan, bool extended) = 0;
  // Ctrl+Break pressed (interrupt 1Bh), or the terminal's Ctrl-C / SIGINT
  // (interrupt 23h).
  virtual void CtrlBreak() = 0;
  virtual void CtrlC() = 0;
  virtual void MouseMoved(int x, int y) = 0;  // 640 x 350 coordinates
  virtual void MouseButtonChanged(MouseButton button, bool down) = 0;
  virtual void SerialBytes(int port, const uint8_t* bytes, std::size_t count) = 0;  // port 1..4
  // True when no key word waits in the type-ahead buffer: the program has
  // taken every key (an input script holds a chord's modifiers until then).
  virtual bool TypeAheadEmpty() const = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // Graphics mode is entered / left. OpenDisplay returns false when the host
  // cannot show graphics (it has said why on standard error).
  virtual bool OpenDisplay() = 0;
  virtual void CloseDisplay(const Picture& last_shown) = 0;

  // The shown page changed (a page flip): one shown frame. `picture` holds
  // the shown page only when WantsFramePictures() said so; otherwise the
  // scan-out was skipped and it must not be looked at.
  virtual void ShowFrame(const Picture& picture) = 0;
  // True when ShowFrame needs the shown page's picture (a host that shows a
  // window, records, or is to save a screenshot). A scan-out builds 224 000
  // pixels, so a host that only counts frames says no.
  virtual bool WantsFramePictures() const = 0;
  // The shown page's content changed while the program polls without
  // flipping (password prompts). Hosts with a screen repaint; others ignore.
  virtual void RefreshFrame(const Picture& picture) = 0;
  // True when RefreshFrame is worth a scan-out (a host that shows a window).
  virtual bool WantsRefresh() const = 0;

  // Deliver pending input to the sink.
  virtual void Pump(InputSink& sink) = 0;

  // Milliseconds since an arbitrary start, and the calendar time in seconds
  // (what DOS `time` returns).
  virtual uint64_t NowMs() = 0;
  virtual int64_t CalendarSeconds() = 0;
  // Wait this long without spinning.
  virtual void SleepMs(uint32_t ms) = 0;
  // A keyboard query found no key waiting. The headless host moves its
  // virtual clock on by 1 ms so that polling loops with time-outs end.
  virtual void IdlePoll() = 0;

  // Speaker: a square wave of `hz`, or silence for 0.
  virtual void Tone(uint32_t hz) = 0;

  // True once the host asks the program to end (a desktop's SIGTERM or
  // SIGHUP, or the --frames count of shown frames reached): an exit request
  // the program takes at its next frame, through its orderly exit and
  // without asking for a password. It stays true.
  virtual bool ExitRequested() const = 0;

  // Serial ports 1..4 that exist on this host.
  virtual bool SerialPresent(int port) const = 0;

  // The program ends (orderly or fatal): flush recordings and logs. False
  // when an output file could not be written whole (the host has said so
  // on standard error).
  virtual bool Shutdown() = 0;
};

}  // namespace host
