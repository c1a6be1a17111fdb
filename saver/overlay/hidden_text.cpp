#include "saver/overlay/hidden_text.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/dos.h"
#include "saver/overlay/lock_beeps.h"
#include "saver/overlay/overlay_text.h"
#include "saver/overlay/prompt_line.h"

namespace overlay {
namespace {

constexpr int kEsc = 27;
constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kLeftArrowScan = 75;
constexpr uint32_t kMsPerSecond = 1000;
// A modern host would spin through the wait for a key; a short sleep
// between looks keeps the prompt from taking a whole core.
constexpr unsigned kLookIntervalMs = 1;

enum class EntryEnd { kNone, kAccepted, kAbandoned };

char Lowered(int code) {
  return static_cast<char>(code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code);
}

// The entry being typed: the text, the dots shown for it, and its count.
struct Entry {
  char* output;
  int16_t y;
  int16_t maxLength;
  int16_t count = 0;
  char echo[kMaxEntryLength + 1] = {};

  void Show() const { DrawPromptLine(echo, y, kMessage); }

  void TakeBack() {
    if (count == 0) {
      LockBeep();
      return;
    }
    --count;
    output[count] = '\0';
    echo[count] = ' ';
    Show();
  }

  void Take(char code) {
    if (count == maxLength) {
      LockBeep();
      return;
    }
    output[count] = code;
    echo[count] = '.';
    ++count;
    output[count] = '\0';
    Show();
  }

  // One key: its code, or 0 and the scan code of an extended key.
  EntryEnd Handle(int code, int scan) {
    if (code == kEsc) {
      return EntryEnd::kAbandoned;
    }
    if (code == kEnter) {
      return EntryEnd::kAccepted;
    }
    if (code == kBackspace || (code == 0 && scan == kLeftArrowScan)) {
      TakeBack();
    } else {
      Take(Lowered(code));
    }
    return EntryEnd::kNone;
  }
};

}  // namespace

bool ReadHiddenText(char* output, int16_t y, int16_t maxLength, int16_t timeoutSeconds) {
  Entry entry{output, y, std::clamp<int16_t>(maxLength, 0, kMaxEntryLength)};
  std::memset(output, 0, static_cast<size_t>(entry.maxLength) + 1);
  std::memset(entry.echo, ' ', static_cast<size_t>(entry.maxLength));
  const uint32_t timeoutMs = static_cast<uint32_t>(timeoutSeconds) * kMsPerSecond;
  uint32_t noted = dos::clock_ms();
  EntryEnd end = EntryEnd::kNone;
  while (end == EntryEnd::kNone) {
    if (dos::kbhit() == 0) {
      if (dos::clock_ms() - noted > timeoutMs || dos::host_exit_requested()) {
        end = EntryEnd::kAbandoned;
      } else {
        dos::delay(kLookIntervalMs);
      }
      continue;
    }
    noted = dos::clock_ms();
    const int code = dos::getch();
    const int scan = code == 0 ? dos::getch() : 0;
    end = entry.Handle(code, scan);
  }
  ErasePromptLine(entry.echo, y);
  return end == EntryEnd::kAccepted;
}

}  // namespace overlay
