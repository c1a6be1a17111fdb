// Fuzzes the settings file's reader and writer with arbitrary file contents:
// load, every lookup, a rewrite and a save. Besides the sanitizers it checks
// that the settings file is never lost, that no temporary copy is left
// behind, that a loaded record is within its limits and that every value
// read is a trimmed text of one piece.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "saver/config/settings_file.h"
#include "saver/core/settings.h"

namespace {

// A directory of its own for the run, in memory where there is one, so that
// the syncs of the rewrite cost nothing. Kept in a plain array: it must
// outlive the exit handler that removes the directory.
char programDir[64] = {};

void RemoveProgramDir() {
  for (const char* name : {"/MGLIDE.INI", "/MGLIDE.TMP", ""}) {
    std::remove((std::string(programDir) + name).c_str());
  }
}

const char* ProgramDir() {
  if (programDir[0] == '\0') {
    struct stat status {};
    std::snprintf(programDir, sizeof programDir, "%s/mg_ini_fuzz_XXXXXX",
                  stat("/dev/shm", &status) == 0 ? "/dev/shm" : "/tmp");
    if (mkdtemp(programDir) == nullptr) {
      std::abort();
    }
    std::atexit(RemoveProgramDir);
  }
  return programDir;
}

std::string ReadFile(const std::string& path) {
  std::string bytes;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
      bytes.append(buffer, count);
    }
    std::fclose(file);
  }
  return bytes;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
    std::abort();
  }
}

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "ini_file_fuzz: %s\n", what);
    std::abort();
  }
}

bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

void CheckValue(const char* value) {
  const size_t length = std::strlen(value);
  Check(length < saver::kPieceSize - 1, "a value longer than one piece");
  Check(std::strchr(value, '\n') == nullptr, "a line end in a value");
  Check(length == 0 || (value[0] != ' ' && value[length - 1] != ' '), "an untrimmed value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool allocated = saver::AllocateSettingsRecords();
  Check(allocated, "no settings records");
  const std::string program = std::string(ProgramDir()) + "/mglide";
  saver::SettingsFile file(program.c_str());
  const std::string ini = file.IniPath();
  const std::string tmp = file.TmpPath();
  WriteFile(ini, data, size);

  saver::LiveSettings() = saver::Settings{};
  file.Load();
  saver::Settings limited = saver::LiveSettings();
  saver::ApplyLimits(limited);
  Check(limited == saver::LiveSettings(), "a loaded field outside its limits");

  for (int key = 0; key < saver::kKeyCount; ++key) {
    char value[saver::kValueSize];
    if (file.GetValue(static_cast<saver::Key>(key), value)) {
      CheckValue(value);
    }
  }

  const std::string before = ReadFile(ini);
  const auto key = static_cast<saver::Key>(size > 0 ? data[0] % saver::kKeyCount : 0);
  file.SetValue(key, "fuzz");
  Check(IsRegularFile(ini), "the settings file was lost by a rewrite");
  Check(!IsRegularFile(tmp), "a temporary copy was left behind");
  const std::string after = ReadFile(ini);
  Check(after == before || after.find("= fuzz\r\n") != std::string::npos,
        "a rewrite changed the file without writing the value");

  saver::LiveSettings().zoom = static_cast<int16_t>(saver::LiveSettings().zoom + 1);
  saver::LiveSettings().use_metric = static_cast<int16_t>(1 - saver::LiveSettings().use_metric);
  file.Save();
  file.SetStatus("USER_ESC");
  Check(IsRegularFile(ini), "the settings file was lost by a save");
  Check(!IsRegularFile(tmp), "a temporary copy was left behind");
  return 0;
}
