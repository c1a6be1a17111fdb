/*
 * Tests a path by really opening it for writing, first as a new file, then as an existing one.
 */
#include "platform/host/output_file_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

bool CheckWritable(const std::string& path, const char* what, std::string& error) {
  int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor >= 0) {
    // O_EXCL makes the first open fail for an existing file, so only one made here is unlinked.
    close(descriptor);
    unlink(path.c_str());
    return true;
  }
  if (errno == EEXIST) {
    descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0) {
      close(descriptor);
      return true;
    }
  }
  error = path + ": cannot write the " + what + ": " + std::strerror(errno);
  return false;
}

}  // namespace host
