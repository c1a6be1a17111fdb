// The settings file: its default text, the load into the live record (one
// batch, snapshot before the limits), the save of changed fields only, and
// what happens when the file is missing or cannot be used.
#include "saver/config/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "saver/core/settings.h"
#include "tests/file_bytes.h"
#include "tests/saver/config/default_settings_file.h"
#include "tests/saver/config/full_disk.h"
#include "tests/saver/config/program_dir.h"

namespace saver {
namespace {

using test_files::Crlf;
using testing::kDefaultSettingsFile;
using testing::ProgramDir;

// The default file with one line replaced: `from` must stand in it.
std::string DefaultsWith(const std::string& from, const std::string& to) {
  std::string text(kDefaultSettingsFile);
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // The expectation above does not stop the test, so a missing `from` returns the text unedited;
  // replace at npos would throw. Only the first occurrence is replaced.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class SettingsFileTest : public ::testing::Test {
 protected:
  // The live and as-read records are reached through free functions, not through `file`, so they
  // must be allocated before a test body touches them and are released after it.
  SettingsFileTest() : file(dir.ProgramPath().c_str()) { AllocateSettingsRecords(); }
  ~SettingsFileTest() override { ReleaseSettingsRecords(); }

  // Declared before `file` because the constructor takes the program path from it. Members are
  // destroyed in reverse, so the directory goes last.
  ProgramDir dir;
  SettingsFile file;
};

TEST_F(SettingsFileTest, FirstOpenCreatesTheDefaultFile) {
  ASSERT_TRUE(file.BeginBatch());
  file.EndBatch();
  EXPECT_EQ(dir.ReadIni(), kDefaultSettingsFile);
  EXPECT_FALSE(std::filesystem::exists(dir.Tmp()));
}

// The default file is written through the temporary copy: a disk that fills
// up while it is written leaves no settings file rather than a partial one.
TEST_F(SettingsFileTest, ADefaultFileThatCannotBeStoredIsNotCreated) {
  {
    // This relies on the default text being longer than 1000 bytes. The block ends the limit
    // before the next attempt to create the file.
    const testing::FullDisk fullDisk(1000);
    EXPECT_FALSE(file.BeginBatch());
  }
  ASSERT_FALSE(std::filesystem::exists(dir.Ini()));
  EXPECT_FALSE(std::filesystem::exists(dir.Tmp()));
  EXPECT_TRUE(file.BeginBatch());  // the disk has room again
  file.EndBatch();
  EXPECT_EQ(dir.ReadIni(), kDefaultSettingsFile);
}

TEST_F(SettingsFileTest, OpenLeavesAnExistingFileAlone) {
  // The bare LF and the missing keys would both show if opening rewrote the file.
  dir.WriteIni("birds = 3\n");
  ASSERT_TRUE(file.BeginBatch());
  file.EndBatch();
  EXPECT_EQ(dir.ReadIni(), "birds = 3\n");
}

TEST_F(SettingsFileTest, TheDefaultFileLoadsAsTheDefaults) {
  // A few fields are moved off their defaults so that a load which did nothing would fail the
  // comparison.
  LiveSettings() = Settings{.viewer_x = 1, .zoom = 50, .birds = 9, .use_metric = 1};
  file.Load();
  EXPECT_EQ(LiveSettings(), Settings{});
  EXPECT_EQ(AsReadSettings(), Settings{});
}

// A live record before loading, every field off its default and in range, so
// that a field the load did not touch shows.
constexpr Settings kBefore{.viewer_x = 11,
                           .viewer_y = 12,
                           .viewer_z = 13,
                           .zoom = 33,
                           .bird_speed = 44,
                           .bird_elev = 555,
                           .max_birds = 16,
                           .birds = 3,
                           .max_trees = 10,
                           .trees = 4,
                           .max_ground = 1000,
                           .ground = 200,
                           .brightness = 5,
                           .contrast = 6,
                           .auto_orbit = 0,
                           .auto_detail = 0,
                           .ground_views = 0,
                           .frame_rate = 7,
                           .use_metric = 1,
                           .ground_text = 0,
                           .password_beep = 0};

// The live record expected after loading the default file over kBefore with
// the keys from `firstLost` on lost: those keep kBefore's values.
Settings LostFrom(int16_t Settings::*firstLost);

// Each case edits the default file and loads it over kBefore. `live` states
// the live record, from the defaults; `asRead` what the as-read copy holds
// beyond that: the values before the limits corrected them.
TEST_F(SettingsFileTest, LoadSnapshotsThenAppliesTheLimitsInFieldOrder) {
  // `live` edits a default record into the expected live one. `asRead` then edits a copy of that
  // result, so it restores only the values that the limits changed.
  struct Case {
    const char* name;
    std::string contents;
    std::function<void(Settings&)> live;
    std::function<void(Settings&)> asRead;
  };
  // For cases where no limit applies: the as-read copy equals the live record.
  const auto asLoaded = [](Settings&) {};
  std::string birdsOfTen = DefaultsWith("max_birds = 32", "max_birds = 10");
  // The 9 is the length of "birds = 2". The search passes over the max_birds line, whose text now
  // reads "birds = 10" from that point.
  birdsOfTen.replace(birdsOfTen.find("birds = 2"), 9, "birds = 50");
  std::string zoomFirst = DefaultsWith("zoom = 92\r\n", "");
  // Load looks keys up in one forward pass. With zoom above viewer_x, the pass is already beyond
  // it when zoom is wanted; that lookup runs to the end of the file, and the keys after it are
  // lost too.
  zoomFirst.insert(zoomFirst.find("viewer_x"), "zoom = 92\r\n");
  std::string rateFirst = DefaultsWith("frame_rate = 20\r\n", "");
  // The value changes to 30 as well, so the 7 expected from kBefore can be confused neither with
  // the moved line nor with the default 20.
  rateFirst.insert(rateFirst.find("zoom = 92"), "frame_rate = 30\r\n");
  // Text that is no number reads as 0 and then meets the limits like any other value, which is how
  // bird_speed "fast" ends as 30. A flag that is neither y nor n leaves its target alone, so
  // use_metric keeps kBefore's 1.
  const Case cases[] = {
      {"zoom 500 loads as 200", DefaultsWith("zoom = 92", "zoom = 500"),
       [](Settings& s) { s.zoom = 200; }, [](Settings& s) { s.zoom = 500; }},
      {"birds 50 of max 10", birdsOfTen,
       [](Settings& s) {
         // The maximum of 10 is within its own limits and stays; birds is then cut from 50 to that
         // maximum, not to the default 32.
         s.max_birds = 10;
         s.birds = 10;
       },
       [](Settings& s) { s.birds = 50; }},
      {"40 birds with the default max", DefaultsWith("birds = 2", "birds = 40"),
       [](Settings& s) { s.birds = 32; }, [](Settings& s) { s.birds = 40; }},
      {"max_birds 0 gives 1, and birds 1", DefaultsWith("max_birds = 32", "max_birds = 0"),
       [](Settings& s) {
         // The order of the limits shows here: max_birds is raised from 0 to 1 first, and birds,
         // read as 2, is then held to the corrected maximum.
         s.max_birds = 1;
         s.birds = 1;
       },
       [](Settings& s) {
         // Both fields need restoring, because the record edited here starts as a copy of the
         // corrected one.
         s.max_birds = 0;
         s.birds = 2;
       }},
      {"ground 50 loads as 100", DefaultsWith("ground = 500", "ground = 50"),
       [](Settings& s) { s.ground = 100; }, [](Settings& s) { s.ground = 50; }},
      {"frame_rate 3 loads as 5", DefaultsWith("frame_rate = 20", "frame_rate = 3"),
       [](Settings& s) { s.frame_rate = 5; }, [](Settings& s) { s.frame_rate = 3; }},
      {"brightness 99 loads as 20", DefaultsWith("brightness = 16", "brightness = 99"),
       [](Settings& s) { s.brightness = 20; }, [](Settings& s) { s.brightness = 99; }},
      {"a number that does not parse", DefaultsWith("bird_speed = 50", "bird_speed = fast"),
       [](Settings& s) { s.bird_speed = 30; }, [](Settings& s) { s.bird_speed = 0; }},
      {"the viewer has no limits", DefaultsWith("viewer_y = 1900", "viewer_y = -50000"),
       [](Settings& s) { s.viewer_y = -50000; }, asLoaded},
      {"a flag neither y nor n keeps its value", DefaultsWith("use_metric = n", "use_metric = 0"),
       [](Settings& s) { s.use_metric = kBefore.use_metric; }, asLoaded},
      {"an empty flag reads as n", DefaultsWith("auto_orbit = y", "auto_orbit ="),
       [](Settings& s) { s.auto_orbit = 0; }, asLoaded},
      {"zoom moved above viewer_x", zoomFirst, [](Settings& s) { s = LostFrom(&Settings::zoom); },
       asLoaded},
      {"frame_rate moved above zoom", rateFirst,
       [](Settings& s) { s = LostFrom(&Settings::frame_rate); }, asLoaded},
      {"the birds line deleted", DefaultsWith("birds = 2\r\n", ""),
       [](Settings& s) { s = LostFrom(&Settings::birds); }, asLoaded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.WriteIni(c.contents);
    // Both records are reset for each case; otherwise a key the load did not reach would keep a
    // value from the case before.
    LiveSettings() = kBefore;
    AsReadSettings() = kBefore;
    file.Load();
    Settings live;
    c.live(live);
    Settings asRead = live;
    c.asRead(asRead);
    EXPECT_EQ(LiveSettings(), live);
    EXPECT_EQ(AsReadSettings(), asRead);
  }
}

// The fields in file order from zoom on (the viewer coordinates are never
// among the lost keys of these cases).
Settings LostFrom(int16_t Settings::*firstLost) {
  const Settings defaults;
  Settings s = defaults;
  // The order must match the order in which the load asks for the keys, since everything from the
  // first lost key onwards is taken as lost.
  int16_t Settings::*const order[] = {
      &Settings::zoom,         &Settings::max_birds,   &Settings::birds,
      &Settings::max_trees,    &Settings::trees,       &Settings::max_ground,
      &Settings::ground,       &Settings::brightness,  &Settings::contrast,
      &Settings::auto_orbit,   &Settings::auto_detail, &Settings::ground_views,
      &Settings::frame_rate,   &Settings::use_metric,  &Settings::ground_text,
      &Settings::password_beep};
  bool lost = false;
  for (int16_t Settings::*field : order) {
    // Once set, `lost` stays set. With birds as the first lost key, max_birds keeps the default 32
    // while birds becomes 3, max_trees 10 and trees 4. These values are within the limits, so the
    // load leaves them as they are.
    lost = lost || field == firstLost;
    if (lost) {
      s.*field = kBefore.*field;
    }
  }
  // These two are not in the table. In the other cases they are read before the pass runs out, so
  // they keep their defaults.
  if (firstLost == &Settings::zoom) {  // bird_speed and bird_elev follow zoom
    s.bird_speed = kBefore.bird_speed;
    s.bird_elev = kBefore.bird_elev;
  }
  return s;
}

TEST_F(SettingsFileTest, LoadWithoutAFileKeepsTheRecordAndTakesNoSnapshot) {
  // The parent directory does not exist, so the default file cannot be created either and the load
  // has nothing to read.
  SettingsFile nowhere((dir.path() / "missing" / "mglide").c_str());
  LiveSettings() = kBefore;
  nowhere.Load();
  EXPECT_EQ(LiveSettings(), kBefore);
  // The as-read record still has its initial defaults; a snapshot would have made it equal to
  // kBefore.
  EXPECT_EQ(AsReadSettings(), Settings{});
}

TEST_F(SettingsFileTest, SaveWritesOnlyTheFieldsThatDifferFromTheAsReadCopy) {
  // There is no file yet, so this load first creates the default one.
  file.Load();
  const std::string loaded = dir.ReadIni();
  file.Save();
  EXPECT_EQ(dir.ReadIni(), loaded);  // nothing changed, nothing written

  LiveSettings().bird_speed = 75;
  LiveSettings().max_trees = 12;
  LiveSettings().ground_text = 0;
  LiveSettings().use_metric = 1;
  LiveSettings().viewer_z = -2000;
  file.Save();
  std::string expected = DefaultsWith("viewer_z = -860", "viewer_z = -2000");
  // Each count is the length of the text searched for, so only that text changes and the line end
  // after it stays.
  expected.replace(expected.find("bird_speed = 50"), 15, "bird_speed = 75");
  expected.replace(expected.find("max_trees = 20"), 14, "max_trees = 12");
  expected.replace(expected.find("use_metric = n"), 14, "use_metric = y");
  expected.replace(expected.find("ground_text = y"), 15, "ground_text = n");
  EXPECT_EQ(dir.ReadIni(), expected);
}

TEST_F(SettingsFileTest, ValuesTheLimitsCorrectedAreWrittenBack) {
  std::string contents = DefaultsWith("max_birds = 32", "max_birds = 10");
  contents.replace(contents.find("birds = 2"), 9, "birds = 50");
  dir.WriteIni(contents);
  file.Load();
  // The snapshot holds 50, taken before the limits, and the live record holds 10. Save sees a
  // difference and writes the correction although nothing changed the setting after the load.
  file.Save();
  std::string expected = DefaultsWith("max_birds = 32", "max_birds = 10");
  expected.replace(expected.find("birds = 2"), 9, "birds = 10");
  EXPECT_EQ(dir.ReadIni(), expected);
}

TEST_F(SettingsFileTest, AKeyMissingFromTheFileIsNeverWritten) {
  dir.WriteIni(DefaultsWith("contrast = 15\r\n", ""));
  file.Load();
  // Now contrast differs from the as-read copy, so Save has a change to store, but a write
  // replaces an existing line and adds none.
  LiveSettings().contrast = 3;
  file.Save();
  EXPECT_EQ(dir.ReadIni(), DefaultsWith("contrast = 15\r\n", ""));
}

TEST_F(SettingsFileTest, AFileDeletedDuringTheRunIsNotSavedButTheStatusRecreatesIt) {
  file.Load();
  file.Remove();
  EXPECT_FALSE(std::filesystem::exists(dir.Ini()));
  LiveSettings().zoom = 150;
  file.Save();
  EXPECT_FALSE(std::filesystem::exists(dir.Ini()));
  file.SetStatus("USER_ESC");
  // The status goes into a newly made default file, so the unsaved zoom of 150 is not in it.
  EXPECT_EQ(dir.ReadIni(), DefaultsWith("status = \r\n", "status = USER_ESC\r\n"));
}

TEST_F(SettingsFileTest, ASettingsFileThatCannotBeCreatedLeavesTheDefaults) {
  SettingsFile nowhere((dir.path() / "missing" / "mglide").c_str());
  nowhere.Load();
  EXPECT_EQ(LiveSettings(), Settings{});
  LiveSettings().zoom = 150;
  nowhere.Save();
  nowhere.SetStatus("USER_ESC");
  // An empty directory also shows that neither call created "missing" on the way.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(SettingsFileTest, RemoveDeletesOnlyAFile) {
  file.Load();
  file.Remove();
  EXPECT_FALSE(std::filesystem::exists(dir.Ini()));
  // An empty directory is the telling case, since the C library's remove would delete one on POSIX
  // systems.
  std::filesystem::create_directory(dir.Ini());
  file.Remove();
  EXPECT_TRUE(std::filesystem::is_directory(dir.Ini()));
}

}  // namespace
}  // namespace saver
