// The launcher's profile reader: sections and keys found case-insensitively,
// blanks trimmed, the first value in the section taken, values cut to the
// caller's buffer; and the saver's own default settings file read as the
// launcher reads it.
#include "launcher/profile_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/launcher/default_settings.h"

namespace launcher_test {
namespace {

using launcher::ReadProfileString;

// One row of the table: text is searched for key in section, and what only labels a failure. text
// and expected are std::string because one row builds them at run time.
struct ProfileCase {
  const char* what;
  std::string text;
  const char* section;
  const char* key;
  const char* fallback;
  int bufferSize;
  std::string expected;
};

// The fallback is mostly "-", so that a key with an empty value, which must give "", can be told
// from a missing key. The buffer size counts a closing null as a C buffer would: 512 leaves 511
// characters, 4 cuts "abcdef" to "abc", and 0 gives an empty text.
TEST(ProfileReader, FindsTheValueAsTheWindowsReaderDoes) {
  const ProfileCase cases[] = {
      {"names in any case", "[Disturb_Not]\r\nAPP = a,b\r\n", "disturb_not", "app", "-", 512,
       "a,b"},
      {"blanks around key and value", "[s]\n  key   =   v w \t\r\n", "s", "key", "-", 512, "v w"},
      {"blanks inside the brackets", "[ s ]\nk=v\n", "s", "k", "-", 512, "v"},
      {"the key in another section", "[a]\nk=1\n[s]\nother=2\n", "s", "k", "-", 512, "-"},
      {"the key before any section", "k=1\n[s]\n", "s", "k", "-", 512, "-"},
      {"the section missing", "[a]\nk=1\n", "s", "k", "fallback", 512, "fallback"},
      {"an empty text", "", "s", "k", "fallback", 512, "fallback"},
      {"the first of two", "[s]\nk=1\nk=2\n", "s", "k", "-", 512, "1"},
      {"a section given twice", "[s]\n[t]\nk=1\n[s]\nk=2\n", "s", "k", "-", 512, "2"},
      {"a comment line", "[s]\n;k=1\nk=2\n", "s", "k", "-", 512, "2"},
      {"a line without '='", "[s]\nk\nk=v\n", "s", "k", "-", 512, "v"},
      {"'=' inside the value", "[s]\nk=a=b\n", "s", "k", "-", 512, "a=b"},
      {"an empty value", "[s]\nk=  \n", "s", "k", "-", 512, ""},
      {"no line end at the end", "[s]\nk=v", "s", "k", "-", 512, "v"},
      {"a key that only begins alike", "[s]\nkey2=1\n", "s", "key", "-", 512, "-"},
      {"a header without its bracket", "[s\nk=v\n", "s", "k", "-", 512, "v"},
      {"a value cut to the buffer", "[s]\nk=" + std::string(600, 'x') + "\n", "s", "k", "-", 512,
       std::string(511, 'x')},
      {"a fallback cut to the buffer", "", "s", "k", "abcdef", 4, "abc"},
      {"no buffer at all", "[s]\nk=v\n", "s", "k", "-", 0, ""},
  };
  // EXPECT_EQ lets the remaining rows run after a mismatch, and the label tells which row failed.
  for (const ProfileCase& c : cases) {
    EXPECT_EQ(ReadProfileString(c.text, c.section, c.key, c.fallback, c.bufferSize), c.expected)
        << c.what;
  }
}

// Ties the reader to the file the built saver really writes, so a changed default or a renamed
// section there shows up here. It needs MGLIDE_BIN, through DefaultSettingsText.
TEST(ProfileReader, ReadsTheLauncherEntriesOfTheSaversDefaultFile) {
  const std::string text = DefaultSettingsText();
  struct Entry {
    const char* section;
    const char* key;
    const char* expected;
  };
  // zoom is asked for twice: it is 92 under messages and must be missing under disturb_not, which
  // shows that a key is not taken from another section. "(missing)" is the fallback passed below,
  // not a text from the file.
  const Entry entries[] = {
      {"disturb_not", "app", "example1.exe,example2"},
      {"disturb_not", "win", "Example Window Title1,Example Title2"},
      {"win_settings", "command_line", "-k1"},
      {"messages", "zoom", "92"},
      {"disturb_not", "zoom", "(missing)"},
  };
  for (const Entry& entry : entries) {
    EXPECT_EQ(ReadProfileString(text, entry.section, entry.key, "(missing)", 512), entry.expected)
        << entry.section << " " << entry.key;
  }
}

}  // namespace
}  // namespace launcher_test
