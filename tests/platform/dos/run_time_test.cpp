// The C run time's pure pieces: fnsplit, itoa/ltoa and the 15-bit generator.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/dos/dos.h"

namespace dos {
namespace {

TEST(Rand, FollowsTheClassicGeneratorFromSeedOne) {
  // seed 1 -> 1 x 22695477 + 1 = 22695478 = 015A4036h, bits 16..30 = 015Ah = 346;
  // the next, 22695478 x 22695477 + 1 mod 2^32 = 8082A52Fh, gives 8082h & 7FFFh = 130; ...
  const int kFirst[] = {346, 130, 10982, 1090, 11656, 7117, 17595, 6415};
  // The generator keeps its state between calls, so the list holds only straight after seeding.
  srand(1);
  for (const int expected : kFirst) EXPECT_EQ(rand(), expected);
}

TEST(Rand, SameSeedSameSequenceAndAlwaysFifteenBits) {
  // All 32 seed bits are set, so a sign carried into the result would show as a negative value.
  srand(0xFFFFFFFFu);
  int first[100];
  for (int& value : first) {
    value = rand();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, kRandMax);
  }
  srand(0xFFFFFFFFu);
  for (const int value : first) EXPECT_EQ(rand(), value);
}

// A path with the parts and the flags expected from it; flags tell which parts are present and
// whether there are wildcards.
struct SplitCase {
  const char* path;
  const char* dir;
  const char* name;
  const char* ext;
  int flags;
};

// The directory keeps its slash and the extension its dot, so the parts joined give the path
// again. In "dir.d/file" the dot lies before the slash and starts no extension, while the lone dot
// of "name." counts as one.
const SplitCase kSplitCases[] = {
    {"/usr/local/games/mglide", "/usr/local/games/", "mglide", "", DIRECTORY | FILENAME},
    {"/opt/mg/MGLIDE.INI", "/opt/mg/", "MGLIDE", ".INI", DIRECTORY | FILENAME | EXTENSION},
    {"mglide.exe", "", "mglide", ".exe", FILENAME | EXTENSION},
    {"a.tar.gz", "", "a.tar", ".gz", FILENAME | EXTENSION},
    {"/tmp/", "/tmp/", "", "", DIRECTORY},
    {"/", "/", "", "", DIRECTORY},
    {"", "", "", "", 0},
    {"dir.d/file", "dir.d/", "file", "", DIRECTORY | FILENAME},
    {"/x/*.ini", "/x/", "*", ".ini", DIRECTORY | FILENAME | EXTENSION | WILDCARDS},
    {"name.", "", "name", ".", FILENAME | EXTENSION},
};

class FnsplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(FnsplitTest, SplitsAtTheLastSlashAndTheNamesLastDot) {
  const SplitCase& c = GetParam();
  // drive starts as "?" to show that fnsplit really writes the empty string, as none of these
  // paths has a drive.
  char drive[MAXDRIVE] = "?", dir[MAXDIR], name[MAXFILE], ext[MAXEXT];
  EXPECT_EQ(fnsplit(c.path, drive, dir, name, ext), c.flags);
  EXPECT_STREQ(drive, "");
  EXPECT_STREQ(dir, c.dir);
  EXPECT_STREQ(name, c.name);
  EXPECT_STREQ(ext, c.ext);
}

INSTANTIATE_TEST_SUITE_P(Paths, FnsplitTest, ::testing::ValuesIn(kSplitCases));

TEST(Fnsplit, NullPartsAreSkippedAndLongPartsCut) {
  char dir[MAXDIR];
  // A null buffer skips only the copy; the flags still report the name and the extension.
  EXPECT_EQ(fnsplit("/a/b.c", nullptr, dir, nullptr, nullptr), DIRECTORY | FILENAME | EXTENSION);
  EXPECT_STREQ(dir, "/a/");
  const std::string long_name(MAXFILE + 10, 'n');
  char name[MAXFILE];
  fnsplit(long_name.c_str(), nullptr, nullptr, name, nullptr);
  // MAXFILE includes the closing null, so of MAXFILE + 10 characters the first MAXFILE - 1 remain.
  EXPECT_EQ(std::string(name), long_name.substr(0, MAXFILE - 1));
}

// Radixes 2 to 36 use the digits 0-9 and then a-z; 1 and 37, just outside, give an empty string.
// INT_MIN is listed because its negation does not fit an int.
TEST(Itoa, WritesEveryRadixAsTheClassicLibrary) {
  const struct {
    int value;
    int radix;
    const char* text;
  } kCases[] = {
      {0, 10, "0"},
      {-123, 10, "-123"},
      {INT_MAX, 10, "2147483647"},
      {INT_MIN, 10, "-2147483648"},
      {255, 16, "ff"},
      {-1, 16, "ffffffff"},  // no sign outside radix 10: the bits as unsigned
      {-2, 2, "11111111111111111111111111111110"},
      {5, 2, "101"},
      {35, 36, "z"},
      {36, 36, "10"},
      {10, 1, ""},
      {10, 37, ""},
  };
  for (const auto& c : kCases) {
    // Room for the longest result, 32 binary digits and the null.
    char buffer[40];
    EXPECT_EQ(itoa(c.value, buffer, c.radix), buffer);
    EXPECT_STREQ(buffer, c.text) << c.value << " radix " << c.radix;
  }
}

TEST(Ltoa, UsesTheWholeLong) {
  char buffer[70];
  EXPECT_STREQ(ltoa(-2147483648L, buffer, 10), "-2147483648");
  // The expected text is computed because the width of long depends on the platform.
  EXPECT_STREQ(ltoa(LONG_MIN, buffer, 10), std::to_string(LONG_MIN).c_str());
  // 4096 is 8 to the fourth power, hence a 1 and four zeros.
  EXPECT_STREQ(ltoa(4096L, buffer, 8), "10000");
  // Each byte of -1 gives two f digits, so an 8-byte long gives 16.
  EXPECT_STREQ(ltoa(-1L, buffer, 16), std::string(sizeof(long) * 2, 'f').c_str());
}

}  // namespace
}  // namespace dos
