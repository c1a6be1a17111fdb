// The password as the block keeps it: a salted Argon2id hash that only the
// right entry matches, and a damaged block that no entry passes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "saver/overlay/password_block.h"
#include "saver/overlay/password_hash.h"

namespace overlay {
namespace {

// Starts from a copy of the program's block so that the marker is in place. The check is an EXPECT
// because a gtest ASSERT cannot be used in a function that returns a value.
PasswordBlock BlockFor(const char* entry) {
  PasswordBlock block = ProgramPasswordBlock();
  EXPECT_TRUE(SetPasswordOf(block, entry));
  return block;
}

TEST(PasswordHash, OnlyTheSameEntryMatches) {
  const PasswordBlock block = BlockFor("moonlight");
  EXPECT_TRUE(PasswordIsSet(block));
  EXPECT_EQ(block.length, kPasswordSet);
  // rfind with position 0 can match only at the start, so this tests the prefix: Argon2id, 65536
  // KiB of memory, two passes, one lane.
  EXPECT_EQ(std::string(block.hash).rfind("$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u) << block.hash;
  EXPECT_EQ(std::strstr(block.hash, "moonlight"), nullptr);
  // Setting a password must leave the marker alone, since the store finds the block by it.
  EXPECT_EQ(std::memcmp(block.marker, ProgramPasswordBlock().marker, kMarkerBytes), 0);
  const struct {
    const char* entry;
    bool matches;
  } entries[] = {
      {"moonlight", true},   {"moonlighT", false}, {"moonligh", false},
      {"moonlightx", false}, {"", false},          {"noonlight", false},
  };
  for (const auto& e : entries) {
    EXPECT_EQ(EntryMatches(block, e.entry), e.matches) << e.entry;
  }
}

TEST(PasswordHash, TheSameEntryHashesWithADifferentSaltEachTime) {
  EXPECT_STRNE(BlockFor("moonlight").hash, BlockFor("moonlight").hash);
}

TEST(PasswordHash, AnEmptyEntryMeansNoPassword) {
  PasswordBlock block = BlockFor("moonlight");
  ASSERT_TRUE(SetPasswordOf(block, ""));
  EXPECT_FALSE(PasswordIsSet(block));
  EXPECT_EQ(block.length, 0);
  // The whole array has to be zero, not just its first byte: a hash left behind with length 0
  // still counts as a set password.
  for (const char c : block.hash) {
    ASSERT_EQ(c, 0);
  }
}

// Each damage leaves a set password that even the right entry cannot pass.
TEST(PasswordHash, ADamagedBlockIsASetPasswordNothingMatches) {
  const struct {
    const char* what;
    std::function<void(PasswordBlock&)> damage;
  } damages[] = {
      {"flag cleared, hash kept", [](PasswordBlock& b) { b.length = 0; }},
      {"flag of another value", [](PasswordBlock& b) { b.length = 2; }},
      {"a byte of the hash changed", [](PasswordBlock& b) { b.hash[40] ^= 1; }},
      {"hash cut short", [](PasswordBlock& b) { b.hash[50] = 0; }},
      {"hash without its zero byte",
       [](PasswordBlock& b) { std::memset(b.hash, 'a', kHashBytes); }},
      {"hash emptied, flag kept", [](PasswordBlock& b) { std::memset(b.hash, 0, kHashBytes); }},
      {"argon2i instead of argon2id",
       [](PasswordBlock& b) {
         std::memset(b.hash, 0, kHashBytes);
         // This is a valid hash of the right entry, 9 being its length without the zero byte.
         // libsodium's own verification accepts such a string, so EntryMatches has to reject it by
         // its parameters.
         ASSERT_EQ(crypto_pwhash_str_alg(
                       b.hash, "moonlight", 9, crypto_pwhash_argon2i_OPSLIMIT_INTERACTIVE,
                       crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2I13),
                   0);
       }},
      {"a cheaper cost than the program writes",
       [](PasswordBlock& b) {
         std::memset(b.hash, 0, kHashBytes);
         // Again a valid hash of the right entry, this time Argon2id, so only the lower cost tells
         // it from one the program wrote.
         ASSERT_EQ(crypto_pwhash_str_alg(b.hash, "moonlight", 9, crypto_pwhash_OPSLIMIT_MIN,
                                         crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13),
                   0);
       }},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.what);
    PasswordBlock block = BlockFor("moonlight");
    d.damage(block);
    EXPECT_TRUE(PasswordIsSet(block));
    EXPECT_FALSE(EntryMatches(block, "moonlight"));
    // The empty entry is tried too, because a block with its hash emptied must not pass for one
    // without a password.
    EXPECT_FALSE(EntryMatches(block, ""));
  }
}

}  // namespace
}  // namespace overlay
