// The INI reader and writer: key matching, lookups in 49-character pieces,
// batches as one forward pass, typed reads and writes, and the rewrite through
// MGLIDE.TMP that replaces the file in one step or not at all.
#include "saver/config/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "saver/config/settings_file.h"
#include "tests/file_bytes.h"
#include "tests/saver/config/full_disk.h"
#include "tests/saver/config/program_dir.h"

namespace saver {
namespace {

using namespace std::string_literals;
using test_files::Crlf;
using testing::ProgramDir;

TEST(KeyMatches, ComparesTheTextBeforeTheFirstEqualsSignInFull) {
  struct Case {
    const char* line;
    Key key;
    bool matches;
  };
  const Case cases[] = {
      {"birds = 2\n", Key::birds, true},
      {"birds=2", Key::birds, true},
      {"BIRDS = 2\n", Key::birds, true},
      {"Max_Birds = 2\n", Key::max_birds, true},
      {"birds     = 2\n", Key::birds, true},
      {"birds =\n", Key::birds, true},
      {"birds = a = b\n", Key::birds, true},
      {"  birds = 2\n", Key::birds, false},  // leading spaces stay
      {"birds\t= 2\n", Key::birds, false},   // a tab is not blank
      {"bird = 2\n", Key::birds, false},     // not a prefix match
      {"birdss = 2\n", Key::birds, false},
      {"max_birds = 2\n", Key::birds, false},
      {"birds 2\n", Key::birds, false},  // no equals sign
      {"; birds = 2\n", Key::birds, false},
      {"[birds]\n", Key::birds, false},
      {"= birds\n", Key::birds, false},
      {"", Key::status, false},
      {"status = \n", Key::status, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(KeyMatches(c.line, c.key), c.matches);
  }
}

class IniFileTest : public ::testing::Test {
 protected:
  IniFileTest() : ini(dir.ProgramPath().c_str()) {}

  // The file with `contents`, then the key's lookup outside a batch.
  bool Lookup(const std::string& contents, Key key, std::string& value) {
    dir.WriteIni(contents);
    char buffer[kValueSize] = "untouched";
    const bool found = ini.GetValue(key, buffer);
    value = buffer;
    return found;
  }

  ProgramDir dir;
  SettingsFile ini;
};

TEST_F(IniFileTest, PathsAreTheProgramsDirectoryWithTheBaseName) {
  EXPECT_EQ(std::string(ini.Dir()), dir.path().string() + "/");
  EXPECT_EQ(std::string(ini.IniPath()), dir.Ini().string());
  EXPECT_EQ(std::string(ini.TmpPath()), dir.Tmp().string());
}

TEST_F(IniFileTest, GetValueReturnsTheTrimmedTextAfterTheEqualsSign) {
  struct Case {
    std::string contents;
    bool found;
    std::string value;
  };
  const std::string longComment = "; " + std::string(47, 'x');  // a 49-character piece
  const Case cases[] = {
      {"birds = 12\r\n", true, "12"},
      {"birds=12\r\n", true, "12"},
      {"birds = 12\n", true, "12"},  // LF-only line ends
      {"birds = 12", true, "12"},    // no final line end
      {"birds =\r\n", true, ""},
      {"birds =    \r\n", true, ""},        // spaces, then the line end: found, empty
      {"birds =    ", false, "untouched"},  // spaces and no line end: not found
      {"birds =", false, "untouched"},
      {"contrast = 12 ; the usual\r\n", false, "untouched"},  // a different key
      {"birds = 12 ; the usual\r\n", true, "12 ; the usual"},
      {"birds = \t5\t\r\n", true, "\t5\t"},  // tabs are not trimmed
      {"  birds = 3\r\nbirds = 4\r\n", true, "4"},
      {"birds = 3\r\nbirds = 4\r\n", true, "3"},  // the first occurrence
      {"; comment\r\n[messages]\r\nbirds = 7\r\n", true, "7"},
      {"birds = 1\r\r\n", true, "1\r"},  // only the CR of CR LF is dropped
      {"", false, "untouched"},
      // A longer line arrives in pieces: only the first 49 characters are looked at ...
      {"birds = " + std::string(60, '9') + "\r\n", true, std::string(41, '9')},
      // ... and each later piece is a line of its own.
      {longComment + "birds = 5\r\n", true, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    std::string value;
    EXPECT_EQ(Lookup(c.contents, Key::birds, value), c.found);
    EXPECT_EQ(value, c.value);
  }
}

TEST_F(IniFileTest, BatchIsOneForwardPass) {
  dir.WriteIni("zoom = 100\r\nviewer_x = 1\r\nviewer_y = 2\r\nviewer_z = 3\r\n");
  ASSERT_TRUE(ini.BeginBatch());
  char value[kValueSize];
  EXPECT_TRUE(ini.GetValue(Key::viewer_x, value));
  EXPECT_TRUE(ini.GetValue(Key::viewer_z, value));   // skipping viewer_y is fine
  EXPECT_FALSE(ini.GetValue(Key::zoom, value));      // stands before: runs to the end
  EXPECT_FALSE(ini.GetValue(Key::viewer_z, value));  // after the end, nothing is found
  EXPECT_EQ(ini.EndBatch(), 0);
  // Outside a batch every lookup starts from the top again.
  EXPECT_TRUE(ini.GetValue(Key::zoom, value));
  EXPECT_TRUE(ini.GetValue(Key::viewer_x, value));
}

TEST_F(IniFileTest, BeginBatchFailsWhenTheFileCannotBeOpened) {
  SettingsFile nowhere((dir.path() / "missing" / "mglide").c_str());
  EXPECT_FALSE(nowhere.BeginBatch());
  char value[kValueSize] = "untouched";
  EXPECT_FALSE(nowhere.GetValue(Key::birds, value));
  EXPECT_STREQ(value, "untouched");
}

TEST_F(IniFileTest, TypedReads) {
  struct Case {
    const char* value;  // as it stands after "birds = "
    bool flagChanges;
    int16_t flag;
    int16_t number;
    int32_t longNumber;
  };
  const Case cases[] = {
      {"y", true, 1, 0, 0},
      {"Yes", true, 1, 0, 0},
      {"n", true, 0, 0, 0},
      {"NO", true, 0, 0, 0},
      {"", true, 0, 0, 0},
      {"1", false, 0, 1, 1},  // digits are not flags
      {"0", false, 0, 0, 0},
      {"x", false, 0, 0, 0},
      {"12", false, 0, 12, 12},
      {"-5", false, 0, -5, -5},
      {"+7x", false, 0, 7, 7},
      {"12 ; twelve", false, 0, 12, 12},
      {"abc", false, 0, 0, 0},
      {"70000", false, 0, 4464, 70000},  // the low 16 bits
      {"65541", false, 0, 5, 65541},
      {"-50000", false, 0, 15536, -50000},
      {"2147483648", false, 0, 0, INT32_MIN},  // 32-bit wrap-around, as atol's long
      {"4294967297", false, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    dir.WriteIni(std::string("birds = ") + c.value + "\r\n");
    int16_t flag = 99;
    EXPECT_TRUE(ini.GetBool(Key::birds, flag));
    EXPECT_EQ(flag, c.flagChanges ? c.flag : 99);
    int16_t number = 99;
    EXPECT_TRUE(ini.GetInt(Key::birds, number));
    EXPECT_EQ(number, c.number);
    int32_t longNumber = 99;
    EXPECT_TRUE(ini.GetLong(Key::birds, longNumber));
    EXPECT_EQ(longNumber, c.longNumber);
  }
}

TEST_F(IniFileTest, TypedReadsOfAMissingKeyLeaveTheTarget) {
  dir.WriteIni("trees = 5\r\n");
  int16_t flag = 7, number = 7;
  int32_t longNumber = 7;
  EXPECT_FALSE(ini.GetBool(Key::birds, flag));
  EXPECT_FALSE(ini.GetInt(Key::birds, number));
  EXPECT_FALSE(ini.GetLong(Key::birds, longNumber));
  EXPECT_EQ(flag, 7);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(longNumber, 7);
}

TEST_F(IniFileTest, SetValueReplacesTheFirstMatchingPiece) {
  struct Case {
    std::string before;
    Key key;
    const char* text;
    std::string after;
  };
  const std::string longLine = "birds = " + std::string(60, '9') + "\r\n";
  const Case cases[] = {
      {"a = 1\r\nbirds = 2\r\nc = 3\r\n", Key::birds, "9", "a = 1\r\nbirds = 9\r\nc = 3\r\n"},
      {"ZOOM   =  92\r\n", Key::zoom, "120", "ZOOM   = 120\r\n"},  // spelling kept
      {"birds=2\r\n", Key::birds, "9", "birds= 9\r\n"},
      {"birds = 1\r\nbirds = 2\r\n", Key::birds, "9", "birds = 9\r\nbirds = 2\r\n"},
      {"a = 1\r\nbirds = 2", Key::birds, "9", "a = 1\r\nbirds = 9\r\n"},  // no final line end
      {"a = 1\nbirds = 2\n", Key::birds, "9", "a = 1\r\nbirds = 9\r\n"},  // copied as DOS text
      {"status = \r\n", Key::status, "USER_ESC", "status = USER_ESC\r\n"},
      // Only the first 49-character piece of a long line is replaced.
      {longLine, Key::birds, "5", "birds = 5\r\n" + std::string(19, '9') + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    dir.WriteIni(c.before);
    ini.SetValue(c.key, c.text);
    EXPECT_EQ(dir.ReadIni(), c.after);
    EXPECT_FALSE(std::filesystem::exists(dir.Tmp()));
  }
}

TEST_F(IniFileTest, SetValueKeepsEveryOtherByte) {
  // NUL bytes, a CR alone, high bytes and an "=" after a NUL.
  const std::string junk = "\x01\xff\0\x1a=\x80 \r x\r\n"s;
  dir.WriteIni(junk + "birds = 2\r\n" + junk);
  ini.SetValue(Key::birds, "3");
  EXPECT_EQ(dir.ReadIni(), junk + "birds = 3\r\n" + junk);
}

TEST_F(IniFileTest, SetValueOfAMissingKeyLeavesTheFileUnchanged) {
  const std::string contents = "; birds = 2\r\n  birds = 2\nbirdss = 2";
  dir.WriteIni(contents);
  ini.SetValue(Key::birds, "9");
  EXPECT_EQ(dir.ReadIni(), contents);
  EXPECT_FALSE(std::filesystem::exists(dir.Tmp()));
}

TEST_F(IniFileTest, TypedWrites) {
  struct Case {
    void (*write)(IniFile&);
    const char* line;
  };
  const Case cases[] = {
      {[](IniFile& f) { f.SetBool(Key::birds, 1); }, "birds = y\r\n"},
      {[](IniFile& f) { f.SetBool(Key::birds, 0); }, "birds = n\r\n"},
      {[](IniFile& f) { f.SetBool(Key::birds, 2); }, "birds = n\r\n"},
      {[](IniFile& f) { f.SetInt(Key::birds, -32768); }, "birds = -32768\r\n"},
      {[](IniFile& f) { f.SetInt(Key::birds, 0); }, "birds = 0\r\n"},
      {[](IniFile& f) { f.SetLong(Key::birds, -2147483647 - 1); }, "birds = -2147483648\r\n"},
      {[](IniFile& f) { f.SetLong(Key::birds, 12000); }, "birds = 12000\r\n"},
      {[](IniFile& f) { f.SetString(Key::birds, "some text"); }, "birds = some text\r\n"},
      {[](IniFile& f) { f.SetStatus("MOUSE_MOVED"); }, "birds = x\r\nstatus = MOUSE_MOVED\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    dir.WriteIni("birds = x\r\nstatus = \r\n");
    c.write(ini);
    EXPECT_EQ(dir.ReadIni().substr(0, std::string(c.line).size()), c.line);
  }
}

size_t OpenDescriptors() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator()));
}

TEST_F(IniFileTest, SetValueEndsABatch) {
  dir.WriteIni("birds = 2\r\ntrees = 3\r\n");
  const size_t descriptors = OpenDescriptors();
  ASSERT_TRUE(ini.BeginBatch());
  char value[kValueSize];
  ASSERT_TRUE(ini.GetValue(Key::trees, value));
  ini.SetValue(Key::birds, "4");
  EXPECT_EQ(OpenDescriptors(), descriptors);  // the batch's stream is closed, not dropped
  // The next lookup opens the new file from its top.
  ASSERT_TRUE(ini.GetValue(Key::birds, value));
  EXPECT_STREQ(value, "4");
}

// A rewrite that cannot be stored completely leaves the settings file as it
// was, byte for byte, and no temporary copy behind.
TEST_F(IniFileTest, FailedRewriteLeavesTheFileIntact) {
  const std::string contents = "birds = 2\r\ntrees = 3\r\n";
  dir.WriteIni(contents);

  std::filesystem::create_directory(dir.Tmp());  // the copy cannot be created
  ini.SetValue(Key::birds, "9");
  EXPECT_EQ(dir.ReadIni(), contents);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Tmp()));
  std::filesystem::remove(dir.Tmp());

  // A full disk: the copy may grow to 8 bytes only, so its last writes and
  // the flush are refused.
  {
    const testing::FullDisk fullDisk(8);
    ini.SetValue(Key::birds, "9");
  }
  EXPECT_EQ(dir.ReadIni(), contents);
  EXPECT_FALSE(std::filesystem::exists(dir.Tmp()));
}

TEST_F(IniFileTest, ASettingsFileThatIsADirectoryIsNeitherReadNorReplaced) {
  std::filesystem::create_directory(dir.Ini());
  char value[kValueSize] = "untouched";
  EXPECT_FALSE(ini.GetValue(Key::birds, value));
  EXPECT_FALSE(ini.BeginBatch());
  ini.SetValue(Key::birds, "9");
  EXPECT_TRUE(std::filesystem::is_directory(dir.Ini()));
  EXPECT_FALSE(std::filesystem::exists(dir.Tmp()));
}

// A program path too long for the host, or none at all (the program's own
// real path could not be had): nothing is read, and nothing written in the
// working directory either.
TEST_F(IniFileTest, AProgramPathThatCannotBeUsedOpensNothing) {
  const std::string deep = dir.path().string() + "/" + std::string(5000, 'd') + "/mglide";
  const std::filesystem::path workingDir = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  for (const std::string& path : {deep, std::string()}) {
    SCOPED_TRACE(path.size());
    SettingsFile unusable(path.c_str());
    EXPECT_STREQ(unusable.IniPath(), "");
    char value[kValueSize] = "untouched";
    EXPECT_FALSE(unusable.GetValue(Key::birds, value));
    unusable.Load();
    unusable.SetValue(Key::birds, "9");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
  std::filesystem::current_path(workingDir);
}

}  // namespace
}  // namespace saver
