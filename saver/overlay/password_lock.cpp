#include "saver/overlay/password_lock.h"

#include <cstring>

#include "platform/dos/dos.h"
#include "saver/overlay/hidden_text.h"
#include "saver/overlay/lock_beeps.h"
#include "saver/overlay/overlay_text.h"
#include "saver/overlay/password_hash.h"
#include "saver/overlay/password_store.h"
#include "saver/overlay/prompt_line.h"

namespace overlay {
namespace {

// The texts the lock shows, in this order.
enum class LockMessage : int16_t {
  kEnterCurrent,
  kIncorrect,
  kEnterNew,
  kEnterNewAgain,
  kEntriesDontMatch,
  kNotChanged,
  kNotEntered,
  kUpdated,
  kDisabled,
};

constexpr const char* kMessages[] = {
    "ENTER CURRENT PASSWORD",   "PASSWORD INCORRECT",  "ENTER NEW PASSWORD",
    "ENTER NEW PASSWORD AGAIN", "ENTRIES DON'T MATCH", "PASSWORD NOT CHANGED",
    "PASSWORD NOT ENTERED",     "PASSWORD UPDATED",    "PASSWORD DISABLED",
};

constexpr int16_t kCurrentTimeoutSeconds = 15;
constexpr int16_t kNewTimeoutSeconds = 10;
constexpr unsigned kStoredMessageMs = 1000;

// "PASSWORD INCORRECT" was shown during the current check.
int16_t incorrectShown = 0;

const char* Text(LockMessage message) {
  return kMessages[static_cast<int16_t>(message)];
}

// A failure message: shown, the error beep and its pause, then erased;
// nothing when the host is ending the program.
void ShowFailure(LockMessage message) {
  if (dos::host_exit_requested()) {
    return;
  }
  DrawPromptLine(Text(message), kPromptY, kMessage);
  LockErrorBeep();
  ErasePromptLine(Text(message), kPromptY);
}

// One prompted entry; false when it was abandoned.
bool Ask(LockMessage prompt, HiddenEntry& entry, int16_t timeoutSeconds) {
  DrawPromptLine(Text(prompt), kPromptY, kPrompt);
  const bool accepted = ReadHiddenText(entry.text, kEntryY, kMaxEntryLength, timeoutSeconds);
  ErasePromptLine(Text(prompt), kPromptY);
  return accepted;
}

// The two new entries, equal; false (the mismatch shown) otherwise.
bool AskNewPassword(HiddenEntry& entry) {
  HiddenEntry again;
  if (!Ask(LockMessage::kEnterNew, entry, kNewTimeoutSeconds) ||
      !Ask(LockMessage::kEnterNewAgain, again, kNewTimeoutSeconds)) {
    return false;
  }
  if (std::strcmp(entry.text, again.text) != 0) {
    ShowFailure(LockMessage::kEntriesDontMatch);
    return false;
  }
  return true;
}

// The new password into the program file, and then into memory.
bool StoreNewPassword(const char* entry) {
  PasswordBlock updated = CurrentPasswordBlock();
  const bool stored = SetPasswordOf(updated, entry) && ReplaceCurrentPasswordBlock(updated);
  sodium_memzero(&updated, sizeof updated);
  return stored;
}

bool ChangeSucceeded() {
  if (PasswordIsSet(CurrentPasswordBlock()) && !VerifyPassword()) {
    return false;
  }
  HiddenEntry entry;
  return AskNewPassword(entry) && StoreNewPassword(entry.text);
}

}  // namespace

bool VerifyPassword() {
  HiddenEntry entry;
  if (!Ask(LockMessage::kEnterCurrent, entry, kCurrentTimeoutSeconds)) {
    return false;
  }
  if (EntryMatches(CurrentPasswordBlock(), entry.text)) {
    return true;
  }
  ShowFailure(LockMessage::kIncorrect);
  incorrectShown = 1;
  return false;
}

bool CheckPasswordBeforeQuit() {
  incorrectShown = 0;
  if (!PasswordIsSet(CurrentPasswordBlock())) {
    return true;
  }
  LockBeep();
  if (VerifyPassword()) {
    return true;
  }
  if (incorrectShown == 0) {
    ShowFailure(LockMessage::kNotEntered);
  }
  return false;
}

void ChangePassword() {
  LockBeep();
  incorrectShown = 0;
  if (!ChangeSucceeded()) {
    ShowFailure(LockMessage::kNotChanged);
    return;
  }
  const LockMessage done =
      PasswordIsSet(CurrentPasswordBlock()) ? LockMessage::kUpdated : LockMessage::kDisabled;
  DrawPromptLine(Text(done), kPromptY, kMessage);
  LockBeep();
  dos::delay(kStoredMessageMs);
  ErasePromptLine(Text(done), kPromptY);
}

}  // namespace overlay
