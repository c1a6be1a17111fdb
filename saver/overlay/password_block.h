// The password block: the marker that locates it in the program file, the
// slow salted hash of the password as libsodium's string form, and the flag
// that says whether a password is set. One block lives in the program's
// initialised data, so the program file holds the same bytes, and the lock
// reads the password loaded with the program from it.
#pragma once

#include <sodium.h>

#include <cstddef>
#include <cstdint>

namespace overlay {

inline constexpr size_t kMarkerBytes = 14;  // 13 characters and a zero byte
inline constexpr size_t kHashBytes = crypto_pwhash_STRBYTES;
inline constexpr int16_t kPasswordSet = 1;

// Contiguous in this order in memory and in the file.
struct PasswordBlock {
  char marker[kMarkerBytes];
  char hash[kHashBytes];  // zero-terminated; all zero when no password is set
  int16_t length;         // kPasswordSet or 0; never the password's length
};

inline constexpr size_t kHashOffset = kMarkerBytes;
inline constexpr size_t kFlagOffset = kMarkerBytes + kHashBytes;
inline constexpr size_t kBlockBytes = kFlagOffset + sizeof(int16_t);

// The block in the program's own data, loaded with the program: the bytes
// the program file holds.
PasswordBlock& ProgramPasswordBlock();

// False only for a block that says "no password": flag 0 and an empty hash
// field. Any other content, a damaged one included, is a set password.
bool PasswordIsSet(const PasswordBlock& block);

}  // namespace overlay
