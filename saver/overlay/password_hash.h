// The password as the block keeps it: a salted Argon2id hash made with
// libsodium's interactive limits, never the characters themselves.
#pragma once

#include "saver/overlay/password_block.h"

namespace overlay {

// `block` with the hash of `entry` in it (the flag set), or with an empty
// hash field and the flag 0 for an empty entry ("no password"); the marker is
// kept. False when the hash could not be made (libsodium unusable, no memory).
bool SetPasswordOf(PasswordBlock& block, const char* entry);

// True only when the block holds a well-formed Argon2id string made with
// the interactive limits, the flag says "set", and `entry` matches it. A
// damaged block therefore never lets an entry pass.
bool EntryMatches(const PasswordBlock& block, const char* entry);

}  // namespace overlay
