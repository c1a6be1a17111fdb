// The file that keeps the password block: the program file. A running
// executable cannot be rewritten in place, so a change writes a patched copy
// beside it, syncs it and renames it over the original with the same mode
// bits; the file is therefore always either the old one or the new one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "saver/overlay/password_block.h"

namespace saver {

// The file that holds the block: "mglide" in the program's own directory
// (the name the program was started under plays no part). Empty when the
// program's path is unknown.
std::string PasswordStorePath();

// The offset of the first whole block whose marker (its zero byte included)
// starts at or after `searchStart` in `file`, the file's bytes as read once.
std::optional<size_t> FindPasswordBlock(std::span<const uint8_t> file, const char* marker,
                                        size_t searchStart);

// Replaces the block in the file at `path` by `block`. False, with the file
// as it was, when the file is missing, not a regular file, not writable by
// this user, holds no block, or its directory takes no new file or the copy
// cannot be written in full (a full disk).
bool StorePasswordBlock(const std::string& path, const PasswordBlock& block);

}  // namespace saver
