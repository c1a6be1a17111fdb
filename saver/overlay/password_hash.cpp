#include "saver/overlay/password_hash.h"

#include <cstring>

namespace overlay {
namespace {

constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// The hash field holds a zero-terminated string of the Argon2id form whose
// limits are the ones this program writes: a changed cost (a damaged or
// edited block) would make a check slow or memory-hungry, and fails instead.
bool HoldsOurHash(const PasswordBlock& block) {
  if (block.length != kPasswordSet || std::memchr(block.hash, 0, kHashBytes) == nullptr) {
    return false;
  }
  constexpr size_t kPrefixBytes = sizeof crypto_pwhash_argon2id_STRPREFIX - 1;
  return std::strncmp(block.hash, crypto_pwhash_argon2id_STRPREFIX, kPrefixBytes) == 0 &&
         crypto_pwhash_str_needs_rehash(block.hash, kOpsLimit, kMemLimit) == 0;
}

}  // namespace

bool SetPasswordOf(PasswordBlock& block, const char* entry) {
  sodium_memzero(block.hash, kHashBytes);
  const size_t length = std::strlen(entry);
  if (length == 0) {
    block.length = 0;
    return true;
  }
  if (sodium_init() < 0 || crypto_pwhash_str_alg(block.hash, entry, length, kOpsLimit, kMemLimit,
                                                 crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return false;
  }
  block.length = kPasswordSet;
  return true;
}

bool EntryMatches(const PasswordBlock& block, const char* entry) {
  return sodium_init() >= 0 && HoldsOurHash(block) &&
         crypto_pwhash_str_verify(block.hash, entry, std::strlen(entry)) == 0;
}

}  // namespace overlay
