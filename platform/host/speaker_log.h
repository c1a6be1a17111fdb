// The speaker log (--log=FILE): one line per change of the speaker,
// "<ms> sound <hz>" or "<ms> nosound", with the host clock's milliseconds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace host {

class SpeakerLog {
 public:
  SpeakerLog() = default;
  SpeakerLog(const SpeakerLog&) = delete;
  SpeakerLog& operator=(const SpeakerLog&) = delete;
  ~SpeakerLog();

  bool Open(const std::string& path, std::string& error);
  // The speaker now plays `hz` (0: silent). A call that changes nothing
  // (sound at the pitch already playing, nosound while silent) is no change.
  void Tone(uint64_t now_ms, uint32_t hz);
  // False, with the reason, when a line could not be written.
  bool Close(std::string& error);

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  uint32_t hz_ = 0;
};

}  // namespace host
