#include "saver/overlay/password_block.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace overlay {

static_assert(offsetof(PasswordBlock, hash) == kHashOffset);
static_assert(offsetof(PasswordBlock, length) == kFlagOffset);
static_assert(sizeof(PasswordBlock) == kBlockBytes);

namespace {

// The marker's only copy: the store compares with the block's own bytes, so
// no second copy of the text lands elsewhere in the program file.
PasswordBlock passwordBlock = {"~MGLIDE~LOCK~", {}, 0};

}  // namespace

PasswordBlock& ProgramPasswordBlock() {
  return passwordBlock;
}

bool PasswordIsSet(const PasswordBlock& block) {
  return block.length != 0 ||
         std::any_of(std::begin(block.hash), std::end(block.hash), [](char c) { return c != 0; });
}

}  // namespace overlay
