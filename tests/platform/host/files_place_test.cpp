// Where the programs keep their files: the per-user directory's name from the
// environment, and its creation with mode 0700.
#include "platform/host/files/files_place.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/host/picture_files.h"

namespace host::files {
namespace {

// A relative HOME counts as no directory at all: with XDG_CONFIG_HOME unset and "h" as home the
// result is empty, not a path relative to the working directory.
TEST(FilesPlace, PerUserDirectoryFollowsXdgConfigHomeThenHome) {
  const struct {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/x/cfg", "/h", "/x/cfg/moonglide/"},
      {"/x/cfg/", "/h", "/x/cfg/moonglide/"},
      {"cfg", "/h", "/h/.config/moonglide/"},  // relative: not valid, ignored
      {"", "/h", "/h/.config/moonglide/"},
      {nullptr, "/h/", "/h/.config/moonglide/"},
      {nullptr, "h", ""},
      {nullptr, nullptr, ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    // The null checks come first because a std::string must not be built from a null pointer.
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(PerUserDirectory(c.xdg, c.home), c.expected);
  }
}

mode_t ModeOf(const std::string& path) {
  // The mask drops the file type bits, so a directory's 040700 reads as 0700. A failed stat gives
  // 0, which equals no mode expected below.
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

TEST(FilesPlace, MakesMissingDirectoriesPrivateAndLeavesExistingOnes) {
  TempDir dir;
  const std::string top = dir.File("");
  std::filesystem::create_directory(top + "existing");
  // Set explicitly because the mode from create_directory depends on the umask: under 077 it would
  // already be 0700, and a wrongly tightened directory would go unnoticed.
  std::filesystem::permissions(top + "existing", std::filesystem::perms(0755));
  ASSERT_TRUE(MakePrivateDirectory(top + "existing/config/moonglide/"));
  EXPECT_EQ(ModeOf(top + "existing"), 0755u);
  EXPECT_EQ(ModeOf(top + "existing/config"), 0700u);
  EXPECT_EQ(ModeOf(top + "existing/config/moonglide"), 0700u);
  EXPECT_TRUE(MakePrivateDirectory(top + "existing/config/moonglide/"));  // already there

  // The temporary stream closes at the end of this statement, so the plain file is in place before
  // both calls.
  std::ofstream(top + "file") << "not a directory";
  EXPECT_FALSE(MakePrivateDirectory(top + "file/"));
  EXPECT_FALSE(MakePrivateDirectory(top + "file/moonglide/"));
}

TEST(FilesPlace, DirectoryOfAPathKeepsItsSlash) {
  EXPECT_EQ(DirectoryOf("/usr/bin/mglide"), "/usr/bin/");
  EXPECT_EQ(DirectoryOf("/mglide"), "/");
  EXPECT_EQ(DirectoryOf("mglide"), "./");
}

}  // namespace
}  // namespace host::files
