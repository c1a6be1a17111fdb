/*
 * Moves the settings between the live record and the settings file, and composes the default text
 * when that file is absent. One table ties each key to its field and drives both directions.
 * Loading walks the table in a single forward pass over the open file and keeps a copy of what was
 * read; saving compares the live record with that copy and rewrites the file once for each setting
 * that differs.
 */
#include "saver/config/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

#include "saver/config/dos_text.h"
#include "saver/core/scene_seam.h"
#include "saver/core/settings.h"

namespace saver {

namespace {

// Which field of the record a settings key holds, and how it is written.
enum class ValueKind : uint8_t { Long, Int, Flag };
// The member pointer that does not suit the kind is null, so kind must be checked before either is
// used. Int and Flag share shortField and differ only in their text form.
struct SettingsKey {
  Key key;
  ValueKind kind;
  int32_t Settings::*longField;
  int16_t Settings::*shortField;
};
constexpr SettingsKey LongKey(Key key, int32_t Settings::*field) {
  return {key, ValueKind::Long, field, nullptr};
}
constexpr SettingsKey IntKey(Key key, int16_t Settings::*field) {
  return {key, ValueKind::Int, nullptr, field};
}
constexpr SettingsKey FlagKey(Key key, int16_t Settings::*field) {
  return {key, ValueKind::Flag, nullptr, field};
}

// In the order of the file's keys, which is the order of reading and writing.
constexpr SettingsKey kSettingsKeys[] = {
    LongKey(Key::viewer_x, &Settings::viewer_x),
    LongKey(Key::viewer_y, &Settings::viewer_y),
    LongKey(Key::viewer_z, &Settings::viewer_z),
    IntKey(Key::zoom, &Settings::zoom),
    LongKey(Key::bird_speed, &Settings::bird_speed),
    LongKey(Key::bird_elev, &Settings::bird_elev),
    IntKey(Key::max_birds, &Settings::max_birds),
    IntKey(Key::birds, &Settings::birds),
    IntKey(Key::max_trees, &Settings::max_trees),
    IntKey(Key::trees, &Settings::trees),
    IntKey(Key::max_ground, &Settings::max_ground),
    IntKey(Key::ground, &Settings::ground),
    IntKey(Key::brightness, &Settings::brightness),
    IntKey(Key::contrast, &Settings::contrast),
    FlagKey(Key::auto_orbit, &Settings::auto_orbit),
    FlagKey(Key::auto_detail, &Settings::auto_detail),
    FlagKey(Key::ground_views, &Settings::ground_views),
    IntKey(Key::frame_rate, &Settings::frame_rate),
    FlagKey(Key::use_metric, &Settings::use_metric),
    FlagKey(Key::ground_text, &Settings::ground_text),
    FlagKey(Key::password_beep, &Settings::password_beep),
};

bool Differs(const SettingsKey& k, const Settings& a, const Settings& b) {
  return k.kind == ValueKind::Long ? a.*k.longField != b.*k.longField
                                   : a.*k.shortField != b.*k.shortField;
}

// Any value but 1 gives n, the rule SetBool also follows, so the default file and later rewrites
// spell a flag alike.
char FlagLetter(int16_t flag) {
  return flag == 1 ? 'y' : 'n';
}

// The default file, written in the original's order, a line or a few at a time.
class DefaultFileWriter {
 public:
  explicit DefaultFileWriter(std::FILE* file) : file_(file) {}

  [[gnu::format(printf, 2, 3)]] void Print(const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // After one failure the && skips all later writes, so callers need only ask ok() at the end. A
    // text over 255 characters would be cut without clearing ok_, so each call must stay within
    // that.
    ok_ = ok_ && length >= 0 && WriteText(file_, text);
  }
  // ";" and a row of dashes, a comment line that rules the file into parts.
  void Rule(int dashes) {
    // The precision limits how much of the literal is printed: Rule(61) gives a semicolon and 61
    // dashes.
    Print(";%.*s\n", dashes,
          "--------------------------------------------------------------------");
  }
  void Number(Key key, long value) { Print("%s = %ld\n", KeyName(key), value); }
  void Count(Key key, int value) { Print("%s = %d\n", KeyName(key), value); }
  void Flag(Key key, int16_t flag) { Print("%s = %c\n", KeyName(key), FlagLetter(flag)); }
  bool ok() const { return ok_; }

 private:
  std::FILE* file_;
  bool ok_ = true;
};

void WriteStatusAndUnits(DefaultFileWriter& w) {
  w.Print("; Program status\n");
  w.Print("[messages]\n");
  // The value is empty, but the line must be there: SetStatus can only replace an existing line.
  w.Print("%s = \n\n", KeyName(Key::status));
  w.Rule(61);
  w.Print("; UNITS used in this INI file for world measurements such as\n");
  w.Print("; Viewer_East, Viewer_North, Viewer_Elev, Bird_Speed and\n");
  w.Print("; Bird_Elev, use the following scale: 1 UNIT = 1/10 inch.\n");
  w.Rule(61);
}

void WriteViewAndFlight(DefaultFileWriter& w, const Settings& d) {
  w.Print("; Viewer position\n");
  w.Number(Key::viewer_x, d.viewer_x);
  w.Number(Key::viewer_y, d.viewer_y);
  w.Number(Key::viewer_z, d.viewer_z);
  w.Print("\n; Viewing magnification -- (Min:%d  Max:%d)\n", kZoomRange.low, kZoomRange.high);
  w.Number(Key::zoom, d.zoom);
  // This line is ended by the newline that opens the next Print.
  w.Print("\n; Bird speed -- (Min:%d  Max:%d)", kBirdSpeedRange.low, kBirdSpeedRange.high);
  w.Print("\n; This value dictates how many world UNITS (10ths of an inch)");
  w.Print("\n; the bird will move in each frame of animation.\n");
  w.Count(Key::bird_speed, static_cast<int>(d.bird_speed));
  w.Print("\n; Bird elevation -- (Min:%d  Max:%d)\n", kBirdElevRange.low, kBirdElevRange.high);
  w.Count(Key::bird_elev, static_cast<int>(d.bird_elev));
}

// How many of a part of the scene are made at start-up, which is the memory
// kept for them.
void WriteAvailable(DefaultFileWriter& w, const char* things, Range range, Key key, int value) {
  w.Print("\n; Maximum available %s -- (Min:%d  Max:%d)", things, range.low, range.high);
  w.Print("\n; Reduce this value if you wish to conserve memory.\n");
  w.Count(key, value);
}

// How many of those made are active, at most all of them.
void WriteActive(DefaultFileWriter& w, const char* things, int low, const char* availableName,
                 Key key, int value) {
  w.Print("\n; Active %s -- (Min:%d  Max:[Max Avail %s])\n", things, low, availableName);
  w.Count(key, value);
}

// Each maximum stands before its active count, as in kSettingsKeys; swapping the two here alone
// would make Load's forward pass miss a key.
void WriteSceneDetail(DefaultFileWriter& w, const Settings& d) {
  WriteAvailable(w, "birds", kMaxBirdsRange, Key::max_birds, d.max_birds);
  WriteActive(w, "birds in flock", kMinBirds, "Birds", Key::birds, d.birds);
  WriteAvailable(w, "trees", kMaxTreesRange, Key::max_trees, d.max_trees);
  WriteActive(w, "trees", kMinTrees, "Trees", Key::trees, d.trees);
  WriteAvailable(w, "ground points", kMaxGroundRange, Key::max_ground, d.max_ground);
  WriteActive(w, "ground points", kMinGround, "Points", Key::ground, d.ground);
}

void WriteLookAndFeatures(DefaultFileWriter& w, const Settings& d) {
  w.Print("\n; Bird brightness -- (Min:%d  Max:%d)\n", kBrightnessRange.low, kBrightnessRange.high);
  w.Count(Key::brightness, d.brightness);
  w.Print("\n; Bird contrast -- (Min:%d  Max:%d)\n", kContrastRange.low, kContrastRange.high);
  w.Count(Key::contrast, d.contrast);
  w.Print("\n; Automatic orbiting -- (y or n)\n");
  w.Flag(Key::auto_orbit, d.auto_orbit);
  w.Print("\n; Automatic detail adjustments -- (y or n)");
  w.Print("\n; If enabled, the system will dynamically add or remove");
  w.Print("\n; scene detail to achieve a given animation frame rate.\n");
  w.Flag(Key::auto_detail, d.auto_detail);
  w.Print("\n; Automatic, occasional views from the ground -- (y or n)\n");
  w.Flag(Key::ground_views, d.ground_views);
  w.Print("\n; Target frame rate: (Min:%d  Max:%d)", kFrameRateRange.low, kFrameRateRange.high);
  w.Print("\n; This will be the frame rate the automatic timing feature");
  w.Print("\n; will attempt to achieve, when enabled.\n");
  w.Count(Key::frame_rate, d.frame_rate);
  w.Print("\n; Use metric system -- (y or n)\n");
  w.Flag(Key::use_metric, d.use_metric);
  w.Print("\n; Display ground text messages -- (y or n)\n");
  w.Flag(Key::ground_text, d.ground_text);
  w.Print("\n; Password alarm -- (y or n)\n");
  w.Flag(Key::password_beep, d.password_beep);
  w.Print("\n");
}

// These three keys are not in kSettingsKeys, so Load and Save pass over them and their lines stay
// as the user leaves them.
void WriteLauncherSections(DefaultFileWriter& w) {
  w.Rule(68);
  w.Print("; Both the DOS and Windows screen savers will avoid activation if\n");
  w.Print("; any of the programs listed after the \"app\" keyword are currently\n");
  w.Print("; running.  The programs may be listed with or without an extension.\n");
  w.Print(";\n");
  w.Print("; The Windows screen saver will not start if any window is active\n");
  w.Print("; whose title is listed after the: \"win\" keyword.\n");
  w.Rule(68);
  w.Print("[disturb_not]\n");
  w.Print("%s = example1.exe,example2\n", KeyName(Key::app));
  w.Print("%s = Example Window Title1,Example Title2\n\n", KeyName(Key::win));
  w.Rule(68);
  w.Print("; The settings shown below after the \"command_line\" keyword are\n");
  w.Print("; appended to the default options used by the Windows Control Panel\n");
  w.Print("; launcher and are ignored when using the program in DOS.\n");
  w.Print(";\n");
  w.Print("; When running in DOS, indicate options on the command line, or by\n");
  w.Print("; setting the INI variables listed above.\n");
  w.Rule(68);
  w.Print("[win_settings]\n");
  w.Print("%s = -k1\n\n", KeyName(Key::command_line));
}

}  // namespace

bool WriteDefaultFile(std::FILE* file) {
  // A freshly constructed record supplies the values, so the file shows the built-in defaults
  // whatever the live record holds.
  const Settings defaults;
  DefaultFileWriter writer(file);
  WriteStatusAndUnits(writer);
  WriteViewAndFlight(writer, defaults);
  WriteSceneDetail(writer, defaults);
  WriteLookAndFeatures(writer, defaults);
  WriteLauncherSections(writer);
  return writer.ok();
}

bool SettingsFile::Open() {
  // Opening again during a batch would lose the stream in use and its place in the file.
  if (batchOpen == 1) {
    return true;
  }
  if (!PathsUsable()) {
    return false;
  }
  if (IniFileAbsent()) {
    // The outcome is not reported here: if creation failed, or another instance made the file
    // first, OpenForReading finds out by trying.
    CreateDefaultFile();
  }
  return OpenForReading();
}

// Written through the temporary copy, so that a full disk never leaves a
// partial default file behind; another instance may have made it meanwhile.
void SettingsFile::CreateDefaultFile() {
  // When SetValue is the caller of Open, this object already has the lock; the hold then only
  // raises lockHolds from 1 to 2, and the outer one still does the unlocking.
  const WriterExclusion exclusion(*this);
  // Absence is tested again under the lock, because a file renamed into place since the test in
  // Open would otherwise be replaced by the defaults.
  if (!exclusion.Held() || !IniFileAbsent()) {
    return;
  }
  if (std::FILE* temporary = CreateTemporary()) {
    // The argument is evaluated first, so the whole text is written before the commit flushes and
    // renames it; a false result makes the commit delete the copy.
    CommitTemporary(temporary, WriteDefaultFile(temporary));
  }
}

bool SettingsFile::IniFileAbsent() const {
  struct stat status {};
  // Other stat errors, such as a directory that may not be searched, do not count as absence, so
  // this is not simply the opposite of IniFileExists.
  return stat(iniPath, &status) != 0 && errno == ENOENT;
}

void SettingsFile::Load() {
  if (!BeginBatch()) {
    return;
  }
  Settings& live = LiveSettings();
  // Each lookup goes on from where the last one stopped. A key that is not found uses up the rest
  // of the file, so the keys after it in the table are not found either and keep their current
  // values.
  for (const SettingsKey& k : kSettingsKeys) {
    switch (k.kind) {
      case ValueKind::Long:
        GetLong(k.key, live.*k.longField);
        break;
      case ValueKind::Int:
        GetInt(k.key, live.*k.shortField);
        break;
      case ValueKind::Flag:
        GetBool(k.key, live.*k.shortField);
        break;
    }
  }
  // The snapshot must come before the limits. If the file says 90 and ApplyLimits makes it 50, the
  // copy still holds 90, so Save sees a difference and writes 50 back; in the other order the file
  // would keep 90.
  Snapshot();
  ApplyLimits(live);
  EndBatch();
}

void SettingsFile::Save() {
  // Without this test, a changed setting would reach Open through SetValue and bring a deleted
  // file back with default contents.
  if (!IniFileExists()) {
    return;
  }
  Settings& live = LiveSettings();
  // This has to precede the comparison, or a viewer that has moved would not show up as a change.
  CopyViewerEye(live);
  const Settings& asRead = AsReadSettings();
  // Each differing key costs a full copy of the file. The as-read copy is not renewed here, so a
  // second Save writes the same keys again.
  for (const SettingsKey& k : kSettingsKeys) {
    if (!Differs(k, live, asRead)) {
      continue;
    }
    switch (k.kind) {
      case ValueKind::Long:
        SetLong(k.key, live.*k.longField);
        break;
      case ValueKind::Int:
        SetInt(k.key, live.*k.shortField);
        break;
      case ValueKind::Flag:
        SetBool(k.key, live.*k.shortField);
        break;
    }
  }
}

void SettingsFile::Remove() {
  // Afterwards Save does nothing, while the next Load creates a default file again through Open.
  unlink(iniPath);
}

void SettingsFile::Snapshot() {
  AsReadSettings() = LiveSettings();
}

}  // namespace saver
