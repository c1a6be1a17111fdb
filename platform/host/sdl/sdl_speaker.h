// The PC speaker through SDL audio: the timer-driven speaker's square wave,
// played at a modest volume. Without an audio device the speaker is silent.
#pragma once

#include <SDL2/SDL_audio.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace host::sdl {

// A square wave of +/- `amplitude` as signed 16-bit samples; 0 Hz is silence.
// SetFrequency may be called from another thread than Fill.
class SquareWave {
 public:
  SquareWave(int sample_rate, int16_t amplitude)
      : sample_rate_(static_cast<uint32_t>(sample_rate)), amplitude_(amplitude) {}

  void SetFrequency(uint32_t hz);
  void Fill(int16_t* samples, std::size_t count);

 private:
  const uint32_t sample_rate_;
  const int16_t amplitude_;
  std::atomic<uint32_t> hz_{0};
  // Where in the period the wave is, in 1/sample_rate_ of a period per hertz:
  // exact, so every half period is as long as the next. Audio thread only.
  uint32_t phase_ = 0;
};

class SdlSpeaker {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int16_t kAmplitude = 3000;  // about a tenth of full scale

  SdlSpeaker() = default;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;
  ~SdlSpeaker();

  // The device is opened at the first tone, so a program that never sounds
  // the speaker never touches the audio system.
  void Tone(uint32_t hz);
  // Silence for good: the device is closed.
  void Close();

 private:
  void Open();
  static void Callback(void* speaker, Uint8* stream, int length_bytes);

  SquareWave wave_{kSampleRate, kAmplitude};
  SDL_AudioDeviceID device_ = 0;
  bool open_tried_ = false;
};

}  // namespace host::sdl
