#include "saver/overlay/password_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/dos/dos.h"

namespace overlay {
namespace {

constexpr char kCopyPrefix[] = ".mglide-password-";
constexpr char kCopyPattern[] = ".mglide-password-XXXXXX";

// A file descriptor closed when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool ReadAll(int fd, std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return false;
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

// The whole regular file at `path`, with its status; nullopt otherwise.
std::optional<std::vector<uint8_t>> ReadRegularFile(const std::string& path, struct stat& status) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(status.st_size));
  if (!ReadAll(file.get(), bytes)) {
    return std::nullopt;
  }
  return bytes;
}

// The file this user may write, as ReadRegularFile reads it. Root passes
// every permission check, so the check is the kernel's own for this process.
std::optional<std::vector<uint8_t>> ReadWritableFile(const std::string& path, struct stat& status) {
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    return std::nullopt;
  }
  return ReadRegularFile(path, status);
}

// A new store file: the block alone, this user's only.
std::vector<uint8_t> NewStoreFile(const PasswordBlock& block, struct stat& status) {
  status = {};
  status.st_mode = S_IRUSR | S_IWUSR;
  status.st_uid = ::geteuid();
  status.st_gid = ::getegid();
  const auto* bytes = reinterpret_cast<const uint8_t*>(&block);
  return {bytes, bytes + kBlockBytes};
}

void PatchBlock(std::vector<uint8_t>& file, size_t at, const PasswordBlock& block) {
  std::memcpy(file.data() + at + kHashOffset, block.hash, kHashBytes);
  std::memcpy(file.data() + at + kFlagOffset, &block.length, sizeof block.length);
}

// Copies left in `directory` by changes killed while writing them: a
// writer holds its copy's lock from its creation to its rename, so a copy
// whose lock can be had belongs to nobody any more.
void RemoveAbandonedCopies(const std::filesystem::path& directory) {
  DIR* folder = ::opendir(directory.c_str());
  if (folder == nullptr) {
    return;
  }
  while (const dirent* entry = ::readdir(folder)) {
    if (std::strncmp(entry->d_name, kCopyPrefix, sizeof kCopyPrefix - 1) != 0) {
      continue;
    }
    const std::string copy = (directory / entry->d_name).string();
    FileDescriptor file(::open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.get() >= 0 && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
      ::unlink(copy.c_str());
    }
  }
  ::closedir(folder);
}

// Writes `bytes` into a new file beside `path` with `path`'s mode bits (and
// owner, where this process may give it), synced to the disk, and renames it
// over `path`, holding the copy's lock until then. The copy is removed on
// any failure, and copies of killed changes before it is made.
bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes,
                 const struct stat& status) {
  const std::filesystem::path directory = std::filesystem::path(path).parent_path();
  RemoveAbandonedCopies(directory);
  std::string copy = (directory / kCopyPattern).string();
  FileDescriptor out(::mkostemp(copy.data(), O_CLOEXEC));
  if (out.get() < 0) {
    return false;
  }
  // A new file's lock is free; were it refused, a cleaner could remove the
  // copy, and the rename would then fail safely.
  ::flock(out.get(), LOCK_EX);
  if (::fchown(out.get(), status.st_uid, status.st_gid) != 0) {
    // Only root may give a file away; the copy stays this user's.
  }
  const bool written = WriteAll(out.get(), bytes) &&
                       ::fchmod(out.get(), status.st_mode & 07777) == 0 &&
                       ::fsync(out.get()) == 0 && ::rename(copy.c_str(), path.c_str()) == 0;
  if (!written) {
    ::unlink(copy.c_str());
    return false;
  }
  // The rename is done; syncing the directory makes it last a power cut.
  FileDescriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) {
    ::fsync(folder.get());
  }
  return true;
}

// Where the password lives in a file of its own rather than in the
// program file.
bool SeparateStore() {
  return std::strcmp(dos::password_store_path(), dos::program_path()) != 0;
}

// The store file's block into `block` (its marker kept); a file without a
// whole block makes it a damaged one, a set password nothing matches.
void ReadStoreBlock(PasswordBlock& block) {
  struct stat status {};
  const std::optional<std::vector<uint8_t>> file =
      ReadRegularFile(dos::password_store_path(), status);
  if (!file && errno == ENOENT) {
    return;
  }
  const std::optional<size_t> at = file ? FindPasswordBlock(*file, block.marker, 0) : std::nullopt;
  if (!at) {
    sodium_memzero(block.hash, kHashBytes);
    block.length = kPasswordSet;
    return;
  }
  std::memcpy(block.hash, file->data() + *at + kHashOffset, kHashBytes);
  std::memcpy(&block.length, file->data() + *at + kFlagOffset, sizeof block.length);
}

}  // namespace

PasswordBlock& CurrentPasswordBlock() {
  static bool read = false;
  PasswordBlock& block = ProgramPasswordBlock();
  if (!read) {
    read = true;
    if (SeparateStore()) {
      ReadStoreBlock(block);
    }
  }
  return block;
}

bool ReplaceCurrentPasswordBlock(const PasswordBlock& block) {
  if (!StorePasswordBlock(dos::password_store_path(), block, SeparateStore())) {
    return false;
  }
  CurrentPasswordBlock() = block;
  return true;
}

std::optional<size_t> FindPasswordBlock(std::span<const uint8_t> file, const char* marker,
                                        size_t searchStart) {
  if (searchStart > file.size()) {
    return std::nullopt;
  }
  const auto* markerBytes = reinterpret_cast<const uint8_t*>(marker);
  const auto found = std::search(file.begin() + static_cast<ptrdiff_t>(searchStart), file.end(),
                                 markerBytes, markerBytes + kMarkerBytes);
  const auto at = static_cast<size_t>(found - file.begin());
  if (found == file.end() || file.size() - at < kBlockBytes) {
    return std::nullopt;
  }
  return at;
}

bool StorePasswordBlock(const std::string& path, const PasswordBlock& block, bool createMissing) {
  struct stat status {};
  std::optional<std::vector<uint8_t>> file = ReadWritableFile(path, status);
  if (!file && createMissing && errno == ENOENT) {
    file = NewStoreFile(block, status);
  }
  if (!file) {
    return false;
  }
  const std::optional<size_t> at = FindPasswordBlock(*file, block.marker, 0);
  if (!at) {
    return false;
  }
  PatchBlock(*file, *at, block);
  return ReplaceFile(path, *file, status);
}

}  // namespace overlay
