// The reader and writer of the settings file: lines of the form key, "=",
// value. Keys are found wherever they stand (sections mean nothing here) and
// read as text, flags and numbers; a value is replaced by copying the whole
// file through the temporary copy beside it. What the file holds (how to
// create, load, save and remove it) is left to the derived class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "saver/config/settings_keys.h"

namespace saver {

// The program's base name. DOS file names are case-blind; the host's are not,
// so the settings file and its temporary copy are spelled as DOS lists them.
inline constexpr char kBaseName[] = "MGLIDE";

// Lines are read in pieces of at most 49 characters, as the original's
// 50-byte line buffer held; a longer line arrives as several pieces.
inline constexpr size_t kPieceSize = 50;
// The buffer a caller of GetValue provides.
inline constexpr size_t kValueSize = 52;
// Paths of the host's length (the original's 120 characters are too few).
inline constexpr size_t kPathSize = 4096;

// A line (piece) matches a key when the text before its first "=",
// upper-cased and with trailing spaces removed, equals the key's name in upper
// case. Leading spaces stay, and only the space counts as blank.
bool KeyMatches(const char* line, Key key);

class IniFile {
 public:
  // Derives the directory from the program's own path; the settings file is
  // MGLIDE.INI and its temporary copy MGLIDE.TMP there. An empty path (the
  // program's own could not be had) or one that does not fit leaves the
  // paths empty: the file then cannot be opened, and nothing is written.
  explicit IniFile(const char* programPath);
  virtual ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // Makes sure the file exists and `file` is open for reading at its first
  // line; succeeds at once while a batch is open.
  virtual bool Open() = 0;
  virtual void Load() = 0;      // every known key into the program's settings
  virtual void Save() = 0;      // what changed since Load
  virtual void Remove() = 0;    // deletes the settings file
  virtual void Snapshot() = 0;  // remembers the values as read

  // A batch keeps the file open between lookups: it is one forward pass, so
  // keys must be asked for in the order in which they stand in the file.
  bool BeginBatch();
  int EndBatch();

  // Lookups return true when the key was found and leave the target alone
  // otherwise. `value` holds at least kValueSize characters.
  bool GetValue(Key key, char* value);
  bool GetBool(Key key, int16_t& flag);   // Y: 1; N or empty: 0; else unchanged
  bool GetInt(Key key, int16_t& number);  // the low 16 bits of atol
  bool GetLong(Key key, int32_t& number);

  // Replaces the value of the key's first line; a missing key is never added.
  // Writers in the same directory take turns: each rewrite is one whole
  // result. A rewrite that fails keeps the old file and says so on standard
  // error, once in the program's life.
  void SetValue(Key key, const char* text);
  void SetBool(Key key, int16_t flag);  // "y" for exactly 1, else "n"
  void SetInt(Key key, int16_t number);
  void SetLong(Key key, int32_t number);
  void SetString(Key key, const char* text);
  void SetStatus(const char* text);

  const char* IniPath() const { return iniPath; }
  const char* TmpPath() const { return tmpPath; }
  const char* Dir() const { return dir; }  // the program's directory, with its separator

 protected:
  bool PathsUsable() const { return iniPath[0] != '\0'; }
  bool IniFileExists() const;
  // Opens the settings file for reading into `file`; only a regular file is
  // opened (a directory or a device would read as junk or block).
  bool OpenForReading();
  void CloseFile();

  // Holds every other writer of the program's directory off while it lives
  // (an advisory lock on the directory, taken in turn by every rewrite and
  // every creation of the default file). A holder may take it again: only
  // the outermost hold locks and unlocks.
  class WriterExclusion {
   public:
    explicit WriterExclusion(IniFile& owner);
    ~WriterExclusion();
    WriterExclusion(const WriterExclusion&) = delete;
    WriterExclusion& operator=(const WriterExclusion&) = delete;
    bool Held() const { return held_; }

   private:
    IniFile& owner_;
    bool held_ = false;
  };

  // Creates the temporary copy anew for writing. A leftover copy is removed
  // first, never opened, and the new one is made exclusively, so a link,
  // FIFO or device planted under its name is neither written through nor
  // waited on. Null when it cannot be made, errno telling why.
  std::FILE* CreateTemporary();
  // Ends a write into the temporary copy: flushes it to the disk and closes
  // it; then, when the copy is complete (`complete` and every write went
  // through), renames it over the settings file in one step, so the old file
  // stays whole until the new one is. Otherwise deletes the copy.
  // True when the copy replaced the file; otherwise errno tells why.
  bool CommitTemporary(std::FILE* temporary, bool complete);

  std::FILE* file = nullptr;  // the settings file while it is open for reading
  int16_t batchOpen = 0;
  char iniPath[kPathSize] = {};
  char tmpPath[kPathSize] = {};
  char dir[kPathSize] = {};

 private:
  int lockDescriptor = -1;  // the directory, while writers are held off
  int lockHolds = 0;

  // Copies the settings file into `temporary`, the first piece that matches
  // the key cut after its "=" and continued with " text\n". Returns false when
  // a read or write failed; `replaced` tells whether a piece matched.
  bool CopyReplacing(std::FILE* temporary, Key key, const char* text, bool& replaced);
};

}  // namespace saver
