// The program file as the password store: the block found by its marker,
// and a change written as a patched copy renamed over the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "saver/overlay/password_block.h"
#include "saver/overlay/password_hash.h"
#include "saver/overlay/password_store.h"
#include "tests/file_bytes.h"
#include "tests/saver/config/program_dir.h"

namespace overlay {
namespace {

namespace fs = std::filesystem;

using test_files::ReadBytes;
using test_files::WriteBytes;

const char* Marker() {
  return ProgramPasswordBlock().marker;
}

// `before`, a whole block with no password, and `after`.
std::string FileWithBlock(const std::string& before, const std::string& after) {
  // Zeros after the marker mean length 0 and an empty hash, the same state that SetPasswordOf
  // leaves for an empty entry.
  std::string block(kBlockBytes, '\0');
  std::memcpy(block.data(), Marker(), kMarkerBytes);
  return before + block + after;
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(FindPasswordBlock, FindsTheFirstWholeBlockFromTheSearchStart) {
  // The marker's last byte is zero and belongs to it, so the length is given explicitly; building
  // the string from the pointer alone would stop at a zero byte.
  const std::string marker(Marker(), kMarkerBytes);
  const std::string wholeBlock = FileWithBlock("", "");
  const std::string markerWithoutZero = marker.substr(0, kMarkerBytes - 1) + "x";
  // Offsets count from the start of the file even when the search begins later. With "ab" in front
  // the first block is at 2, so a search from 3 has just missed it and finds the next at 2 +
  // kBlockBytes.
  const struct {
    const char* what;
    std::string file;
    size_t searchStart;
    std::optional<size_t> found;
  } cases[] = {
      {"at the start", wholeBlock, 0, 0},
      {"in the middle", FileWithBlock(std::string(1000, 'q'), "tail"), 0, 1000},
      {"the first of two", FileWithBlock("ab", wholeBlock), 0, 2},
      {"the second, past the first", FileWithBlock("ab", wholeBlock), 3, 2 + kBlockBytes},
      {"search start past it", FileWithBlock("ab", ""), 3, std::nullopt},
      {"search start past the end", wholeBlock, kBlockBytes + 1, std::nullopt},
      {"no marker", std::string(500, 'q'), 0, std::nullopt},
      {"the marker without its zero byte", markerWithoutZero + std::string(200, '\0'), 0,
       std::nullopt},
      {"too few bytes after the marker", "ab" + marker + std::string(10, '\0'), 0, std::nullopt},
      {"an empty file", "", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindPasswordBlock(Bytes(c.file), Marker(), c.searchStart), c.found) << c.what;
  }
}

class StorePasswordBlockTest : public ::testing::Test {
 protected:
  std::string Program() const { return dir_.ProgramPath(); }

  // The directory's files other than the program file.
  std::vector<std::string> OtherFiles() const {
    // A copy left beside the program file by a change shows up in this list.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      if (entry.path() != Program()) {
        names.push_back(entry.path().filename().string());
      }
    }
    return names;
  }

  PasswordBlock NewBlock() const {
    PasswordBlock block = ProgramPasswordBlock();
    EXPECT_TRUE(SetPasswordOf(block, "moonlight"));
    return block;
  }

  saver::testing::ProgramDir dir_;
};

TEST_F(StorePasswordBlockTest, PatchesOnlyTheBlockAndKeepsTheModeBits) {
  const std::string before(3000, 'b');
  const std::string after(5000, 'a');
  WriteBytes(Program(), FileWithBlock(before, after));
  // An unusual mode, which a newly created file would not get by default, shows that the bits are
  // carried over to the file that replaces the old one.
  std::filesystem::permissions(Program(), std::filesystem::perms(0751));
  const PasswordBlock block = NewBlock();

  ASSERT_TRUE(StorePasswordBlock(Program(), block, false));

  const std::string file = ReadBytes(Program());
  ASSERT_EQ(file.size(), before.size() + kBlockBytes + after.size());
  EXPECT_EQ(file.substr(0, before.size()), before);
  EXPECT_EQ(file.substr(before.size() + kBlockBytes), after);
  EXPECT_EQ(std::memcmp(file.data() + before.size(), &block, kBlockBytes), 0);
  struct stat status {};
  ASSERT_EQ(::stat(Program().c_str(), &status), 0);
  // The mask drops the file type from st_mode and keeps the permission and set-id bits.
  EXPECT_EQ(status.st_mode & 07777, 0751u);
  EXPECT_TRUE(OtherFiles().empty());

  // The second change has to find the block that the first one wrote, so the marker must have
  // survived. Clearing the password then restores the original file byte for byte.
  PasswordBlock disabled = block;
  ASSERT_TRUE(SetPasswordOf(disabled, ""));
  ASSERT_TRUE(StorePasswordBlock(Program(), disabled, false));
  EXPECT_EQ(ReadBytes(Program()), FileWithBlock(before, after));
}

TEST_F(StorePasswordBlockTest, AFailedChangeLeavesTheFileAndItsDirectoryAsTheyWere) {
  const struct {
    const char* what;
    std::string file;  // written as the program file unless empty
    bool directory;    // the program file's name is a directory
  } cases[] = {
      {"no program file", "", false},
      {"a directory in its place", "", true},
      {"no block in the file", std::string(4000, 'x'), false},
      {"only a marker at the end", std::string(4000, 'x') + std::string(Marker(), kMarkerBytes),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a directory of its own, so the entry count at the end cannot include what an
    // earlier case left.
    saver::testing::ProgramDir dir;
    const std::string program = dir.ProgramPath();
    if (!c.file.empty()) {
      WriteBytes(program, c.file);
    }
    if (c.directory) {
      std::filesystem::create_directory(program);
    }
    // With false as the last argument a missing file is an error and is not created, which the
    // first case relies on.
    EXPECT_FALSE(StorePasswordBlock(program, NewBlock(), false));
    if (!c.file.empty()) {
      EXPECT_EQ(ReadBytes(program), c.file);
    }
    // The one entry is the program file or the directory in its place; with neither, nothing may
    // appear. A leftover copy would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              c.file.empty() && !c.directory ? 0 : 1);
  }
}

// A copy left by a change killed while writing it is removed by the next
// change; a copy whose writer still holds it, and other files, stay.
TEST_F(StorePasswordBlockTest, TheNextChangeRemovesCopiesOfKilledChanges) {
  WriteBytes(Program(), FileWithBlock("head", "tail"));
  // Both copies carry the name prefix that the clean-up looks for and differ only in whether
  // somebody holds a lock; notes.txt lacks the prefix.
  const fs::path abandoned = dir_.path() / ".mglide-password-k1lled";
  const fs::path live = dir_.path() / ".mglide-password-wr1tes";
  const fs::path other = dir_.path() / "notes.txt";
  for (const fs::path& file : {abandoned, live, other}) {
    WriteBytes(file, "x");
  }
  // Plays the part of a writer still at work. A flock belongs to the open file description, so it
  // conflicts with a separate open of the same file even within one process, and a read-only
  // descriptor is enough to take it. It must stay open until the store call has returned.
  const int writer = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);

  ASSERT_TRUE(StorePasswordBlock(Program(), NewBlock(), false));
  ::close(writer);
  EXPECT_FALSE(fs::exists(abandoned));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(other));
  // The two are the locked copy and notes.txt; the copy made by this change has become the program
  // file.
  EXPECT_EQ(OtherFiles().size(), 2u);
}

// A store file of its own is made when it is missing: the block alone, for
// this user only.
TEST_F(StorePasswordBlockTest, AMissingStoreFileIsMadeWhenAsked) {
  const std::string store = (dir_.path() / "MGLIDE.PWD").string();
  const PasswordBlock block = NewBlock();
  ASSERT_TRUE(StorePasswordBlock(store, block, true));
  const std::string file = ReadBytes(store);
  // The file has nothing around the block, and since the block includes the marker, a later search
  // finds it at offset 0.
  ASSERT_EQ(file.size(), kBlockBytes);
  EXPECT_EQ(std::memcmp(file.data(), &block, kBlockBytes), 0);
  struct stat status {};
  ASSERT_EQ(::stat(store.c_str(), &status), 0);
  // Only the owner may read or write the file, as it holds the password hash.
  EXPECT_EQ(status.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace overlay
