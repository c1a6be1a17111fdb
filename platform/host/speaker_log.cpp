/*
 * Writes changes of the speaker's pitch to a text file, remembering the last pitch so that
 * repeated calls add no line; without an open file, Tone and Close do nothing.
 */
#include "platform/host/speaker_log.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

namespace host {

SpeakerLog::~SpeakerLog() {
  std::string ignored;
  Close(ignored);
}

bool SpeakerLog::Open(const std::string& path, std::string& error) {
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) {
    error = path + ": cannot create the speaker log: " + std::strerror(errno);
    return false;
  }
  path_ = path;
  return true;
}

void SpeakerLog::Tone(uint64_t now_ms, uint32_t hz) {
  // The pitch starts out as 0, so a nosound before the first sound is not logged.
  if (file_ == nullptr || hz == hz_) return;
  hz_ = hz;
  if (hz == 0) {
    std::fprintf(file_, "%" PRIu64 " nosound\n", now_ms);
  } else {
    std::fprintf(file_, "%" PRIu64 " sound %" PRIu32 "\n", now_ms, hz);
  }
}

bool SpeakerLog::Close(std::string& error) {
  if (file_ == nullptr) return true;
  const bool written = std::ferror(file_) == 0 && std::fflush(file_) == 0;
  // Copied now because fclose may change errno before the message is built.
  const int write_error = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (written && closed) return true;
  error = path_ + ": cannot write the speaker log: " + std::strerror(written ? errno : write_error);
  return false;
}

}  // namespace host
