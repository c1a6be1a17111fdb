// The settings file MGLIDE.INI: its default contents, and the load and save of
// the program's live settings record through it.
#pragma once

#include <cstdio>

#include "saver/config/ini_file.h"

namespace saver {

class SettingsFile : public IniFile {
 public:
  using IniFile::IniFile;

  // Creates the default file when none exists, then opens it for reading.
  bool Open() override;
  // Reads the 21 settings in one batch into the live record, snapshots them
  // into the as-read copy, then applies the limits.
  void Load() override;
  // Refreshes the viewer position from the Viewer, then writes each setting
  // whose live value differs from the as-read copy. Nothing when the file is
  // gone.
  void Save() override;
  void Remove() override;
  void Snapshot() override;

 private:
  void CreateDefaultFile();
  bool IniFileAbsent() const;
};

// The default file's text, written in text mode. False when a write failed.
bool WriteDefaultFile(std::FILE* file);

}  // namespace saver
