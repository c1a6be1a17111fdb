// The file that keeps the password block: the program file itself, or, for
// an installed copy, a store file of the user's own holding the same block
// (the place is the platform's password_store_path). A running executable
// cannot be rewritten in place, so a change writes a patched copy beside the
// file, syncs it and renames it over the original with the same mode bits;
// the file is therefore always either the old one or the new one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "saver/overlay/password_block.h"

namespace overlay {

// The block the lock checks and changes: the program's own, or, where the
// password lives in a store file of its own, that file's block, read once on
// first use. A missing store file leaves the program's block (as built: no
// password); a store file without a whole block reads as a damaged block.
PasswordBlock& CurrentPasswordBlock();

// Stores `block` in the password's file and then takes it into memory; false
// with both as they were when the file cannot be replaced.
bool ReplaceCurrentPasswordBlock(const PasswordBlock& block);

// The offset of the first whole block whose marker (its zero byte included)
// starts at or after `searchStart` in `file`, the file's bytes as read once.
std::optional<size_t> FindPasswordBlock(std::span<const uint8_t> file, const char* marker,
                                        size_t searchStart);

// Replaces the block in the file at `path` by `block`; a missing file is
// made holding only the block when `createMissing` is set. False, with the
// file as it was, when the file is missing (otherwise), not a regular file,
// not writable by this user, holds no block, or its directory takes no new
// file or the copy cannot be written in full (a full disk).
bool StorePasswordBlock(const std::string& path, const PasswordBlock& block, bool createMissing);

}  // namespace overlay
