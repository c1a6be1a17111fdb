// The password lock through the built program: F2 sets the password into the
// program file, a later run asks for it before it may end, and every failed
// change keeps the old one. Checked through screenshots taken while the
// prompts wait, the speaker log, the exit code and the program file itself.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/blackbox/password_lines.h"
#include "tests/blackbox/saver_in_temp_dir.h"
#include "tests/blackbox/settings_lines.h"
#include "tests/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using blackbox::Ink;
using blackbox::kEntryY;
using blackbox::kPromptY;
using blackbox::SaverInTempDir;
using blackbox::SaverRun;
using blackbox::ShowsLine;
using test_files::ReadBytes;

constexpr char kMarker[] = "~MGLIDE~LOCK~";
constexpr char kPassword[] = "qzxvkjwq";

struct Tone {
  long ms;
  int hz;  // 0: silence
};

// The speaker log: "<ms> sound <hz>" and "<ms> nosound" lines.
std::vector<Tone> ReadTones(const fs::path& log) {
  std::vector<Tone> tones;
  std::istringstream lines(ReadBytes(log));
  long ms = 0;
  std::string what;
  while (lines >> ms >> what) {
    int hz = 0;
    if (what == "sound") {
      lines >> hz;
    }
    tones.push_back({ms, hz});
  }
  return tones;
}

int CountTones(const std::vector<Tone>& tones, int hz) {
  return static_cast<int>(
      std::count_if(tones.begin(), tones.end(), [hz](const Tone& t) { return t.hz == hz; }));
}

size_t CountOf(const std::string& haystack, const std::string& needle) {
  size_t count = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The keys that set `password` from no password, after frame 5.
std::string SetScript(const std::string& password) {
  return "5 key F2\n+200ms text " + password + "\n+50ms key Enter\n+200ms text " + password +
         "\n+50ms key Enter\n";
}

// Ends a run that asks for `password`: Esc at frame `frame`, then the password.
std::string QuitScript(int frame, const std::string& password) {
  return std::to_string(frame) + " key Esc\n+300ms text " + password + "\n+50ms key Enter\n";
}

class PasswordLock : public ::testing::Test {
 protected:
  PasswordLock() {
    std::string pattern = (fs::temp_directory_path() / "mg_shots_XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    shots_ = pattern;
    fs::permissions(shots_, fs::perms::all);
  }
  ~PasswordLock() override {
    std::error_code ignored;
    fs::remove_all(shots_, ignored);
  }

  fs::path Shot(const std::string& name) const { return shots_ / (name + ".png"); }
  fs::path Log() const { return shots_ / "speaker.log"; }

  // The script, its screenshots written beside it as NAME.png. Every run
  // is to end by its own keys; a guard ends one that a fault keeps going, as
  // the host's exit request that asks no password, and marks it.
  std::vector<std::string> Options(const std::string& script) const {
    std::string lines = script + "250 screenshot guard\n";
    for (size_t at = lines.find("screenshot "); at != std::string::npos;
         at = lines.find("screenshot ", at + 1)) {
      const size_t name = at + std::string("screenshot ").size();
      const size_t end = lines.find('\n', name);
      lines.replace(name, end - name, Shot(lines.substr(name, end - name)).string());
    }
    const fs::path input = shots_ / "input.txt";
    std::ofstream(input) << lines;
    fs::permissions(input, fs::perms::all);
    fs::remove(Shot("guard"));
    return {"--input=" + input.string(), "--log=" + Log().string(), "--frames=300"};
  }

  // The run ended by its script's keys, before the guard.
  void ExpectEndedByTheScript(const SaverRun& run) const {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(Shot("guard"))) << "the run went on past its script";
  }

  void Run(const std::string& script) const { ExpectEndedByTheScript(saver_.Run(Options(script))); }

  void SetPassword(const std::string& password) {
    Run(SetScript(password) + "+300ms screenshot stored\n" + QuitScript(40, password));
    ASSERT_TRUE(ShowsLine(Shot("stored"), "PASSWORD UPDATED", kPromptY, Ink::kMessage));
  }

  SaverInTempDir saver_;
  fs::path shots_;
};

TEST_F(PasswordLock, WithoutAPasswordQuittingNeverAsks) {
  Run("5 key Esc\n");
  EXPECT_TRUE(ReadTones(Log()).empty());
}

// The password set in one run is asked for in the next: a wrong entry is
// refused with the error pause, beeping only when password_beep is on, the
// animation goes on, and the right entry typed in capitals ends the run.
TEST_F(PasswordLock, ALaterRunAsksAndOnlyTheRightEntryEndsIt) {
  fs::permissions(saver_.Program(), fs::perms(0751));
  SetPassword(kPassword);
  const std::string wrong = std::string(kPassword).substr(0, 7) + "x";
  const std::string script = "5 key Esc\n+300ms screenshot ask\n+0ms text " + wrong +
                             "\n+10ms screenshot dots\n+0ms key Enter\n"
                             "+1100ms screenshot incorrect\n+300ms screenshot after\n" +
                             QuitScript(30, Upper(kPassword));
  for (const char* beep : {"y", "n"}) {
    SCOPED_TRACE(std::string("password_beep = ") + beep);
    saver_.WriteIni(blackbox::DefaultsWith({{"password_beep", beep}}));
    Run(script);
    EXPECT_EQ(blackbox::SettingOf(saver_.ReadIni(), "status"), "USER_ESC");
    EXPECT_TRUE(ShowsLine(Shot("ask"), "ENTER CURRENT PASSWORD", kPromptY, Ink::kPrompt));
    EXPECT_TRUE(ShowsLine(Shot("dots"), "........                 ", kEntryY, Ink::kMessage));
    EXPECT_TRUE(ShowsLine(Shot("incorrect"), "PASSWORD INCORRECT", kPromptY, Ink::kMessage));
    EXPECT_FALSE(ShowsLine(Shot("after"), "PASSWORD INCORRECT", kPromptY, Ink::kMessage));
    const std::vector<Tone> tones = ReadTones(Log());
    if (beep[0] == 'y') {
      EXPECT_EQ(CountTones(tones, 800), 2);  // each time the lock asks
      ASSERT_EQ(CountTones(tones, 300), 1);
      const auto error =
          std::find_if(tones.begin(), tones.end(), [](const Tone& t) { return t.hz == 300; });
      ASSERT_NE(error + 1, tones.end());
      EXPECT_EQ((error + 1)->ms - error->ms, 20);
    } else {
      EXPECT_TRUE(tones.empty());
    }
  }
  struct stat status {};
  ASSERT_EQ(::stat(saver_.Program().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0751u);
}

// Every end by the user asks first: Esc, a key under -K, the mouse under -M.
// After a refused check the mouse has a new reference, so a movement made
// at the prompt does not wake the program again at once.
TEST_F(PasswordLock, EveryWakeUpAsksBeforeTheRunEnds) {
  SetPassword(kPassword);
  const std::string answer =
      "+300ms screenshot ask\n+0ms text " + std::string(kPassword) + "\n+50ms key Enter\n";
  const struct {
    const char* what;
    std::vector<std::string> options;
    std::string wake;
    const char* status;
  } wakes[] = {
      {"Esc", {}, "30 key Esc\n", "USER_ESC"},
      {"-K and a key that is no command", {"-K"}, "30 key q\n", "USER_ESC"},
      {"-M and a movement", {"-M"}, "20 mouse 323 175\n", "MOUSE_MOVED"},
      {"-M and a held button", {"-M"}, "20 button left down\n", "MOUSE_CLICKED"},
  };
  for (const auto& w : wakes) {
    SCOPED_TRACE(w.what);
    fs::remove(Shot("ask"));
    std::vector<std::string> options = Options(w.wake + answer);
    options.insert(options.end(), w.options.begin(), w.options.end());
    ExpectEndedByTheScript(saver_.Run(options));
    EXPECT_TRUE(ShowsLine(Shot("ask"), "ENTER CURRENT PASSWORD", kPromptY, Ink::kPrompt));
    EXPECT_EQ(blackbox::SettingOf(saver_.ReadIni(), "status"), w.status);
  }
  std::vector<std::string> options =
      Options("20 mouse 323 175\n+300ms mouse 400 200\n+0ms text wrong\n+50ms key Enter\n" +
              QuitScript(60, kPassword));
  options.push_back("-M");
  ExpectEndedByTheScript(saver_.Run(options));
  const std::vector<Tone> tones = ReadTones(Log());
  EXPECT_EQ(CountTones(tones, 800), 2);  // the movement and Esc; not the move at the prompt
  EXPECT_EQ(CountTones(tones, 300), 1);
}

// The program file keeps a salted Argon2id hash in its one block; neither it
// nor any file beside it holds the password's characters in any form.
TEST_F(PasswordLock, TheProgramFileKeepsOnlyASaltedHash) {
  const std::string original = ReadBytes(saver_.Program());
  EXPECT_EQ(CountOf(original, std::string(kMarker, sizeof kMarker)), 1u);
  SetPassword(kPassword);
  const std::string patched = ReadBytes(saver_.Program());
  ASSERT_EQ(patched.size(), original.size());
  const size_t block = patched.find(std::string(kMarker, sizeof kMarker));
  ASSERT_NE(block, std::string::npos);
  EXPECT_EQ(CountOf(patched, std::string(kMarker, sizeof kMarker)), 1u);
  const std::string hash = patched.c_str() + block + sizeof kMarker;
  EXPECT_EQ(hash.rfind("$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u) << hash;
  // Outside the block nothing changed.
  EXPECT_EQ(patched.substr(0, block), original.substr(0, block));
  const size_t after = block + sizeof kMarker + 128 + 2;
  EXPECT_EQ(patched.substr(after), original.substr(after));

  std::string reversed(kPassword);
  std::reverse(reversed.begin(), reversed.end());
  std::string wide;
  for (const char c : std::string(kPassword)) {
    wide += c;
    wide += '\0';
  }
  const std::string forms[] = {kPassword, Upper(kPassword), reversed, Upper(reversed),
                               wide,      "Qzxvkjwq"};
  for (const auto& entry : fs::directory_iterator(saver_.dir())) {
    const std::string bytes = ReadBytes(entry.path());
    for (const std::string& form : forms) {
      EXPECT_EQ(bytes.find(form), std::string::npos) << entry.path() << " holds " << form;
    }
  }
}

// A damaged block is a set password that even the right entry cannot pass:
// the run goes on until the host's exit request, which asks no password.
TEST_F(PasswordLock, ADamagedBlockNeverOpensTheLock) {
  SetPassword(kPassword);
  const std::string stored = ReadBytes(saver_.Program());
  const size_t block = stored.find(std::string(kMarker, sizeof kMarker));
  ASSERT_NE(block, std::string::npos);
  const struct {
    const char* what;
    size_t at;  // from the block's start
    char value;
  } damages[] = {
      {"the flag cleared", sizeof kMarker + 128, 0},
      {"a character of the hash changed", sizeof kMarker + 60, '#'},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.what);
    std::string damaged = stored;
    damaged[block + d.at] = d.value;
    test_files::WriteBytes(saver_.Program(), damaged);
    const SaverRun run =
        saver_.Run(Options("5 key Esc\n+300ms screenshot ask\n+0ms text " + std::string(kPassword) +
                           "\n+50ms key Enter\n+600ms screenshot incorrect\n"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(Shot("guard"))) << "the run ended before the host asked";
    EXPECT_TRUE(ShowsLine(Shot("ask"), "ENTER CURRENT PASSWORD", kPromptY, Ink::kPrompt));
    EXPECT_TRUE(ShowsLine(Shot("incorrect"), "PASSWORD INCORRECT", kPromptY, Ink::kMessage));
  }
}

TEST_F(PasswordLock, TheQuitPromptGivesUpFifteenSecondsAfterTheLastKey) {
  SetPassword(kPassword);
  Run("5 key Esc\n+14900ms screenshot waiting\n+500ms screenshot gave_up\n"
      "40 key Esc\n+10000ms text q\n+10000ms screenshot restarted\n+5500ms screenshot "
      "gave_up_again\n" +
      QuitScript(80, kPassword));
  EXPECT_TRUE(ShowsLine(Shot("waiting"), "ENTER CURRENT PASSWORD", kPromptY, Ink::kPrompt));
  EXPECT_TRUE(ShowsLine(Shot("gave_up"), "PASSWORD NOT ENTERED", kPromptY, Ink::kMessage));
  EXPECT_TRUE(ShowsLine(Shot("restarted"), "ENTER CURRENT PASSWORD", kPromptY, Ink::kPrompt));
  EXPECT_TRUE(ShowsLine(Shot("restarted"), ".                        ", kEntryY, Ink::kMessage));
  EXPECT_TRUE(ShowsLine(Shot("gave_up_again"), "PASSWORD NOT ENTERED", kPromptY, Ink::kMessage));
  EXPECT_EQ(CountTones(ReadTones(Log()), 300), 2);
}

// Backspace at an empty entry and the 26th character beep and take nothing;
// Left Arrow takes back like Backspace.
TEST_F(PasswordLock, TheEntryTakesTwentyFiveCharactersAndBeepsAtEitherEnd) {
  // Typed in two halves: the keyboard buffer holds 15 keys.
  const std::string typed = "abcdefghijklmnopqrstuvwxyz";
  const std::string entry = "+200ms key Backspace\n+10ms text " + typed.substr(0, 13) +
                            "\n+10ms text " + typed.substr(13) +
                            "\n+10ms key Left\n+10ms text Q\n+10ms screenshot dots\n"
                            "+10ms key Enter\n";
  Run("5 key F2\n" + entry + entry + "+300ms screenshot stored\n" + "40 key Esc\n+300ms text " +
      typed.substr(0, 12) + "\n+10ms text " + typed.substr(12, 12) + "q\n+50ms key Enter\n");
  EXPECT_TRUE(ShowsLine(Shot("dots"), std::string(25, '.'), kEntryY, Ink::kMessage));
  EXPECT_TRUE(ShowsLine(Shot("stored"), "PASSWORD UPDATED", kPromptY, Ink::kMessage));
  // F2, two beeps in each entry, "updated", and the quit check's ask.
  EXPECT_EQ(CountTones(ReadTones(Log()), 800), 1 + 2 + 2 + 1 + 1);
}

// A change that fails at any step shows "PASSWORD NOT CHANGED" and leaves
// the old password in the file and in memory: the same run then ends with it.
TEST_F(PasswordLock, AFailedChangeKeepsTheOldPassword) {
  SetPassword(kPassword);
  const std::string current =
      "5 key F2\n+200ms text " + std::string(kPassword) + "\n+50ms key Enter\n";
  const struct {
    const char* what;
    std::string script;
    const char* firstMessage;  // shown in screenshot "first", if any
    Ink firstInk;
  } changes[] = {
      {"entries differing by one letter",
       current + "+200ms text abcd\n+50ms key Enter\n+200ms text abce\n+50ms key "
                 "Enter\n+600ms screenshot first\n+1000ms screenshot not_changed\n",
       "ENTRIES DON'T MATCH", Ink::kMessage},
      {"a wrong current password",
       "5 key F2\n+200ms text abcd\n+50ms key Enter\n+600ms screenshot first\n+1000ms "
       "screenshot not_changed\n",
       "PASSWORD INCORRECT", Ink::kMessage},
      {"Esc at the new entry",
       current + "+200ms text abcd\n+50ms key Esc\n+600ms screenshot not_changed\n",
       nullptr,
       {}},
      {"the second entry's 10 s time-out",
       current + "+200ms text abcd\n+50ms key Enter\n+9900ms screenshot first\n+600ms "
                 "screenshot not_changed\n",
       "ENTER NEW PASSWORD AGAIN", Ink::kPrompt},
  };
  const std::string before = ReadBytes(saver_.Program());
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    Run(change.script + QuitScript(60, kPassword));
    if (change.firstMessage != nullptr) {
      EXPECT_TRUE(ShowsLine(Shot("first"), change.firstMessage, kPromptY, change.firstInk));
    }
    EXPECT_TRUE(ShowsLine(Shot("not_changed"), "PASSWORD NOT CHANGED", kPromptY, Ink::kMessage));
    EXPECT_TRUE(ReadBytes(saver_.Program()) == before) << "the program file changed";
  }
}

// Two empty entries remove the password: the program file is as built again,
// and the next run ends without asking.
TEST_F(PasswordLock, TwoEmptyEntriesDisableThePassword) {
  const std::string built = ReadBytes(saver_.Program());
  SetPassword(kPassword);
  Run("5 key F2\n+200ms text " + std::string(kPassword) +
      "\n+50ms key Enter\n+200ms key Enter\n+200ms key "
      "Enter\n+300ms screenshot disabled\n40 key Esc\n");
  EXPECT_TRUE(ShowsLine(Shot("disabled"), "PASSWORD DISABLED", kPromptY, Ink::kMessage));
  EXPECT_TRUE(ReadBytes(saver_.Program()) == built) << "the program file is not as built";
  Run("5 key Esc\n");
  EXPECT_TRUE(ReadTones(Log()).empty());
}

// As an ordinary user: a program file that may not be written, or a
// directory that takes no new file (and no per-user directory to go to),
// keeps the old password, in the file and in the running program.
TEST_F(PasswordLock, AProgramFileThatCannotBeReplacedKeepsThePassword) {
  SetPassword(kPassword);
  const std::string change = "5 key F2\n+200ms text " + std::string(kPassword) +
                             "\n+50ms key Enter\n+200ms text abcd\n+50ms key Enter\n+200ms "
                             "text abcd\n+50ms key Enter\n+300ms screenshot not_changed\n" +
                             QuitScript(40, kPassword);
  const struct {
    const char* what;
    fs::perms directory;
    fs::perms program;
  } cases[] = {
      {"a read-only program file", fs::perms::all, fs::perms(0555)},
      {"a read-only directory", fs::perms(0555), fs::perms::all},
  };
  const std::string before = ReadBytes(saver_.Program());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaverInTempDir saver;
    fs::copy_file(saver_.Program(), saver.Program(), fs::copy_options::overwrite_existing);
    const fs::path program = saver.Program();
    fs::permissions(program, c.program);
    fs::permissions(saver.dir(), c.directory);
    fs::remove(Log());  // root's, from setting the password
    ExpectEndedByTheScript(saver.RunAsUser("nobody", program, Options(change)));
    EXPECT_TRUE(ShowsLine(Shot("not_changed"), "PASSWORD NOT CHANGED", kPromptY, Ink::kMessage));
    EXPECT_TRUE(ReadBytes(program) == before) << "the program file changed";
    fs::permissions(saver.dir(), fs::perms::owner_all);
    EXPECT_EQ(std::distance(fs::directory_iterator(saver.dir()), fs::directory_iterator()),
              c.directory == fs::perms::all ? 2 : 1);  // the program (and the settings file)
  }
}

// A small file system of its own for a copy of the program, unmounted at
// the end; empty when this machine lets no test mount one.
class SmallDisk {
 public:
  explicit SmallDisk(uintmax_t bytes) {
    std::string pattern = (fs::temp_directory_path() / "mg_disk_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      return;
    }
    dir_ = pattern;
    const std::string size = "size=" + std::to_string(bytes);
    mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, size.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) {
      ::umount(dir_.c_str());
    }
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
  bool mounted_ = false;
};

// A disk with no room for the patched copy keeps the password: the program
// file stays as it was and no part of the copy is left beside it.
TEST_F(PasswordLock, AFullDiskKeepsThePassword) {
  SetPassword(kPassword);
  const std::string before = ReadBytes(saver_.Program());
  SmallDisk disk(before.size() + 256 * 1024);
  if (!disk.mounted()) {
    GTEST_SKIP() << "no small file system can be mounted here";
  }
  const fs::path program = disk.dir() / "mglide";
  fs::copy_file(saver_.Program(), program);
  ExpectEndedByTheScript(
      saver_.RunAs(program, Options("5 key F2\n+200ms text " + std::string(kPassword) +
                                    "\n+50ms key Enter\n+200ms text abcd\n+50ms key Enter\n+200ms "
                                    "text abcd\n+50ms key Enter\n+300ms screenshot not_changed\n" +
                                    QuitScript(40, kPassword))));
  EXPECT_TRUE(ShowsLine(Shot("not_changed"), "PASSWORD NOT CHANGED", kPromptY, Ink::kMessage));
  EXPECT_TRUE(ReadBytes(program) == before) << "the program file changed";
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(disk.dir())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"MGLIDE.INI", "mglide"}));
}

// An installed copy, in a directory its user cannot write, keeps the
// password in a store file of the user's own and never touches the program.
TEST_F(PasswordLock, AnInstalledCopyKeepsThePasswordInTheUsersOwnStore) {
  const std::string built = ReadBytes(saver_.Program());
  fs::permissions(saver_.dir(), fs::perms(0755));
  const std::vector<std::string> config = {"XDG_CONFIG_HOME=" + (shots_ / "config").string()};
  ExpectEndedByTheScript(saver_.RunAsUser(
      "nobody", saver_.Program(),
      Options(SetScript(kPassword) + "+300ms screenshot stored\n" + QuitScript(40, kPassword)),
      config));
  EXPECT_TRUE(ShowsLine(Shot("stored"), "PASSWORD UPDATED", kPromptY, Ink::kMessage));
  EXPECT_TRUE(ReadBytes(saver_.Program()) == built) << "the program file changed";
  const fs::path store = shots_ / "config" / "moonglide" / "MGLIDE.PWD";
  const std::string block = ReadBytes(store);
  ASSERT_EQ(block.size(), sizeof kMarker + 128 + 2);
  EXPECT_EQ(block.substr(0, sizeof kMarker), std::string(kMarker, sizeof kMarker));
  EXPECT_EQ(block.find("$argon2id$"), sizeof kMarker);
  EXPECT_EQ(block.find(kPassword), std::string::npos);
  EXPECT_EQ(fs::status(store).permissions(), fs::perms(0600));

  fs::remove(Shot("ask"));
  ExpectEndedByTheScript(saver_.RunAsUser("nobody", saver_.Program(),
                                          Options("5 key Esc\n+300ms screenshot ask\n+0ms text " +
                                                  std::string(kPassword) + "\n+50ms key Enter\n"),
                                          config));
  EXPECT_TRUE(ShowsLine(Shot("ask"), "ENTER CURRENT PASSWORD", kPromptY, Ink::kPrompt));
}

}  // namespace
