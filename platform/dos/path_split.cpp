// fnsplit on POSIX paths: no drives, '/' separates directories.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/dos/dos.h"

namespace dos {

namespace {

// Copies at most size - 1 characters and terminates, as the classic library
// cuts each part to its buffer size.
void CopyPart(std::string_view part, char* out, int size) {
  if (out == nullptr) return;
  const size_t length = std::min(part.size(), static_cast<size_t>(size - 1));
  std::memcpy(out, part.data(), length);
  out[length] = '\0';
}

}  // namespace

int fnsplit(const char* path, char* drive, char* dir, char* name, char* ext) {
  const std::string_view whole(path);
  const size_t name_start = whole.rfind('/') + 1;  // 0 when there is no '/'
  const std::string_view directory = whole.substr(0, name_start);
  const std::string_view file = whole.substr(name_start);
  const size_t dot = file.rfind('.');
  const std::string_view base = file.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? "" : file.substr(dot);

  CopyPart("", drive, MAXDRIVE);
  CopyPart(directory, dir, MAXDIR);
  CopyPart(base, name, MAXFILE);
  CopyPart(extension, ext, MAXEXT);

  int flags = 0;
  if (whole.find_first_of("*?") != std::string_view::npos) flags |= WILDCARDS;
  if (!extension.empty()) flags |= EXTENSION;
  if (!base.empty()) flags |= FILENAME;
  if (!directory.empty()) flags |= DIRECTORY;
  return flags;
}

}  // namespace dos
