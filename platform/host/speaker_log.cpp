#include "platform/host/speaker_log.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

namespace host {

SpeakerLog::~SpeakerLog() {
  Close();
}

bool SpeakerLog::Open(const std::string& path, std::string& error) {
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) {
    error = path + ": cannot create the speaker log: " + std::strerror(errno);
    return false;
  }
  return true;
}

void SpeakerLog::Tone(uint64_t now_ms, uint32_t hz) {
  if (file_ == nullptr || hz == hz_) return;
  hz_ = hz;
  if (hz == 0) {
    std::fprintf(file_, "%" PRIu64 " nosound\n", now_ms);
  } else {
    std::fprintf(file_, "%" PRIu64 " sound %" PRIu32 "\n", now_ms, hz);
  }
}

void SpeakerLog::Close() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace host
