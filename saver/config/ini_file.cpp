#include "saver/config/ini_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/dos/dos.h"
#include "saver/config/dos_text.h"
#include "saver/core/text_conversion.h"

namespace saver {

namespace {

// Only the space counts as blank; tabs are ordinary characters.
bool IsBlank(const char* text) {
  for (; *text != '\0'; ++text) {
    if (*text != ' ') {
      return false;
    }
  }
  return true;
}

void TrimLeft(char* text) {
  size_t skip = 0;
  while (text[skip] == ' ') {
    ++skip;
  }
  std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

// Overwrites trailing spaces with the terminator, never the first character.
void TrimRight(char* text) {
  size_t length = std::strlen(text);
  while (length > 1 && text[length - 1] == ' ') {
    text[--length] = '\0';
  }
}

bool NamesEqualIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (UpperAscii(*a) != UpperAscii(*b)) {
      return false;
    }
  }
  return *a == *b;
}

// The value of a matching piece, as GetValue returns it. False when the text
// after the "=" is all spaces, which is tested before the line end is cut, so
// only a piece without a line end can fail it.
bool ExtractValue(const char* line, char* value) {
  const char* text = std::strchr(line, '=') + 1;
  if (IsBlank(text)) {
    return false;
  }
  std::strcpy(value, text);
  if (char* lineEnd = std::strchr(value, '\n')) {
    *lineEnd = '\0';
  }
  TrimLeft(value);
  TrimRight(value);
  return true;
}

// The directory part of `path`, through the run time's path splitter; false
// when it does not fit or the splitter did not return all of it.
bool SplitDirectory(const char* path, char* directoryOut) {
  if (std::strlen(path) >= kPathSize) {
    return false;
  }
  char drive[kPathSize] = {};
  char directory[kPathSize] = {};
  dos::fnsplit(path, drive, directory, nullptr, nullptr);
  const int length = std::snprintf(directoryOut, kPathSize, "%s%s", drive, directory);
  return length >= 0 && static_cast<size_t>(length) < kPathSize &&
         std::strncmp(path, directoryOut, static_cast<size_t>(length)) == 0 &&
         std::strchr(path + length, '/') == nullptr;
}

bool FormatPath(char* out, const char* directory, const char* extension) {
  const int length = std::snprintf(out, kPathSize, "%s%s%s", directory, kBaseName, extension);
  return length >= 0 && static_cast<size_t>(length) < kPathSize;
}

// Another writer's rewrite takes milliseconds; one that holds the lock for
// longer than this is stuck or hostile, and the write is given up.
constexpr int kLockTries = 2500;
constexpr long kLockRetryNs = 2'000'000;

bool LockExclusively(int descriptor) {
  for (int tries = 0; tries < kLockTries; ++tries) {
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
      return true;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      return false;
    }
    const timespec pause{0, kLockRetryNs};
    nanosleep(&pause, nullptr);
  }
  errno = EWOULDBLOCK;
  return false;
}

// Said once in the program's life: every later rewrite would fail alike.
void ReportUnsaved(const char* path, int error) {
  static bool reported = false;
  if (reported) {
    return;
  }
  reported = true;
  std::fprintf(stderr,
               "mglide: the settings could not be saved: %s: %s (the file is kept as it was)\n",
               path, std::strerror(error));
}

}  // namespace

bool KeyMatches(const char* line, Key key) {
  const char* equals = std::strchr(line, '=');
  if (equals == nullptr) {
    return false;
  }
  char name[kPieceSize] = {};
  const size_t length = static_cast<size_t>(equals - line);
  if (length >= sizeof name) {
    return false;
  }
  std::memcpy(name, line, length);
  UpperCaseInPlace(name);
  TrimRight(name);
  return NamesEqualIgnoringCase(name, KeyName(key));
}

IniFile::IniFile(const char* programPath) {
  if (programPath[0] == '\0' || !SplitDirectory(programPath, dir) ||
      !FormatPath(iniPath, dir, ".INI") || !FormatPath(tmpPath, dir, ".TMP")) {
    dir[0] = iniPath[0] = tmpPath[0] = '\0';
  }
}

IniFile::~IniFile() {
  CloseFile();
}

IniFile::WriterExclusion::WriterExclusion(IniFile& owner) : owner_(owner) {
  if (owner_.lockHolds > 0) {
    held_ = true;
  } else {
    owner_.lockDescriptor = open(owner_.dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    held_ = owner_.lockDescriptor >= 0 && LockExclusively(owner_.lockDescriptor);
    if (!held_ && owner_.lockDescriptor >= 0) {
      const int error = errno;
      close(owner_.lockDescriptor);
      owner_.lockDescriptor = -1;
      errno = error;
    }
  }
  if (held_) {
    ++owner_.lockHolds;
  }
}

IniFile::WriterExclusion::~WriterExclusion() {
  if (held_ && --owner_.lockHolds == 0) {
    close(owner_.lockDescriptor);  // which releases the lock
    owner_.lockDescriptor = -1;
  }
}

bool IniFile::BeginBatch() {
  if (!Open()) {
    return false;
  }
  batchOpen = 1;
  return true;
}

int IniFile::EndBatch() {
  const int result = file != nullptr ? std::fclose(file) : EOF;
  file = nullptr;
  batchOpen = 0;
  return result;
}

bool IniFile::GetValue(Key key, char* value) {
  if (!Open()) {
    return false;
  }
  bool found = false;
  char line[kPieceSize];
  while (ReadTextPiece(file, line, sizeof line) > 0) {
    if (KeyMatches(line, key)) {
      found = ExtractValue(line, value);
      break;
    }
  }
  if (batchOpen == 0) {
    CloseFile();
  }
  return found;
}

bool IniFile::GetBool(Key key, int16_t& flag) {
  char value[kValueSize];
  if (!GetValue(key, value)) {
    return false;
  }
  const char first = UpperAscii(value[0]);
  if (first == 'Y') {
    flag = 1;
  } else if (first == 'N' || first == '\0') {
    flag = 0;
  }
  return true;
}

bool IniFile::GetInt(Key key, int16_t& number) {
  char value[kValueSize];
  if (!GetValue(key, value)) {
    return false;
  }
  number = static_cast<int16_t>(static_cast<uint16_t>(LongFromDecimal(value)));
  return true;
}

bool IniFile::GetLong(Key key, int32_t& number) {
  char value[kValueSize];
  if (!GetValue(key, value)) {
    return false;
  }
  number = LongFromDecimal(value);
  return true;
}

void IniFile::SetValue(Key key, const char* text) {
  EndBatch();  // a write never joins a batch of reads
  if (!PathsUsable()) {
    return;
  }
  const WriterExclusion exclusion(*this);
  if (!exclusion.Held()) {
    ReportUnsaved(dir, errno);
    return;
  }
  if (!Open()) {
    return;
  }
  std::FILE* temporary = CreateTemporary();
  if (temporary == nullptr) {
    const int error = errno;
    CloseFile();
    ReportUnsaved(tmpPath, error);
    return;
  }
  bool replaced = false;
  const bool copied = CopyReplacing(temporary, key, text, replaced);
  const int copyError = errno;
  CloseFile();
  if (!copied) {
    CommitTemporary(temporary, false);
    ReportUnsaved(tmpPath, copyError);
  } else if (!CommitTemporary(temporary, replaced) && replaced) {
    ReportUnsaved(tmpPath, errno);
  }
}

bool IniFile::CopyReplacing(std::FILE* temporary, Key key, const char* text, bool& replaced) {
  char line[kPieceSize];
  size_t length = 0;
  while ((length = ReadTextPiece(file, line, sizeof line)) > 0) {
    bool written = false;
    if (!replaced && KeyMatches(line, key)) {
      const size_t keep = static_cast<size_t>(std::strchr(line, '=') - line) + 1;
      written = WriteText(temporary, line, keep) && WriteText(temporary, " ") &&
                WriteText(temporary, text) && WriteText(temporary, "\n");
      replaced = true;
    } else {
      written = WriteText(temporary, line, length);
    }
    if (!written) {
      return false;
    }
  }
  return std::ferror(file) == 0;
}

std::FILE* IniFile::CreateTemporary() {
  if (unlink(tmpPath) != 0 && errno != ENOENT) {
    return nullptr;  // a directory of that name, or no right to remove it
  }
  const int descriptor = open(tmpPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    return nullptr;
  }
  std::FILE* temporary = fdopen(descriptor, "wb");
  if (temporary == nullptr) {
    const int error = errno;
    close(descriptor);
    unlink(tmpPath);
    errno = error;
  }
  return temporary;
}

bool IniFile::CommitTemporary(std::FILE* temporary, bool complete) {
  bool stored = complete && std::fflush(temporary) == 0 && fsync(fileno(temporary)) == 0;
  int error = errno;
  if (std::fclose(temporary) != 0 && stored) {
    stored = false;
    error = errno;
  }
  if (stored && std::rename(tmpPath, iniPath) != 0) {
    stored = false;
    error = errno;
  }
  if (!stored) {
    unlink(tmpPath);  // never a directory: the copy is the file made above
    errno = error;
  }
  return stored;
}

void IniFile::SetBool(Key key, int16_t flag) {
  SetValue(key, flag == 1 ? "y" : "n");
}

void IniFile::SetInt(Key key, int16_t number) {
  char text[34];  // room for any int in any radix, as itoa asks
  SetValue(key, dos::itoa(number, text, 10));
}

void IniFile::SetLong(Key key, int32_t number) {
  char text[66];  // room for any long in any radix, as ltoa asks
  SetValue(key, dos::ltoa(number, text, 10));
}

void IniFile::SetString(Key key, const char* text) {
  SetValue(key, text);
}

void IniFile::SetStatus(const char* text) {
  SetString(Key::status, text);
}

bool IniFile::IniFileExists() const {
  struct stat status {};
  return stat(iniPath, &status) == 0;
}

bool IniFile::OpenForReading() {
  struct stat status {};
  if (stat(iniPath, &status) != 0 || !S_ISREG(status.st_mode)) {
    return false;
  }
  file = std::fopen(iniPath, "rb");
  return file != nullptr;
}

void IniFile::CloseFile() {
  if (file != nullptr) {
    std::fclose(file);
    file = nullptr;
  }
}

}  // namespace saver
