/*
 * Turns a requested pitch into a square wave that SDL plays from its audio thread. Tone runs on
 * the caller's side and leaves the pitch in an atomic; SDL calls Callback whenever it needs
 * samples, and Fill reads the pitch once per buffer.
 */
#include "platform/host/sdl/sdl_speaker.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace host::sdl {

void SquareWave::SetFrequency(uint32_t hz) {
  hz_.store(hz, std::memory_order_relaxed);
}

void SquareWave::Fill(int16_t* samples, std::size_t count) {
  const uint32_t hz = hz_.load(std::memory_order_relaxed);
  if (hz == 0) {
    std::fill(samples, samples + count, int16_t{0});
    return;
  }
  const auto low = static_cast<int16_t>(-amplitude_);
  const uint32_t step = hz % sample_rate_;  // above the sample rate the tone folds back
  for (std::size_t i = 0; i < count; ++i) {
    // At 48000 samples a second and 1000 Hz the phase grows by 1000 a sample: 24 samples are high
    // (0 to 23000), then 24 low, and the phase is back at 0.
    samples[i] = phase_ * 2 >= sample_rate_ ? low : amplitude_;
    phase_ += step;
    if (phase_ >= sample_rate_) phase_ -= sample_rate_;
  }
}

SdlSpeaker::~SdlSpeaker() {
  Close();
}

void SdlSpeaker::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

void SdlSpeaker::Tone(uint32_t hz) {
  // Opening is tried once only: after a failure, or after Close, later tones return without sound.
  if (hz != 0 && !open_tried_) {
    open_tried_ = true;
    Open();
  }
  if (device_ == 0) return;
  // The pitch is set before the device resumes, so playback does not restart on the old one.
  wave_.SetFrequency(hz);
  SDL_PauseAudioDevice(device_, hz == 0 ? 1 : 0);
}

void SdlSpeaker::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;  // about 11 ms: a beep starts and stops promptly
  wanted.callback = &SdlSpeaker::Callback;
  wanted.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeaker::Callback(void* speaker, Uint8* stream, int length_bytes) {
  auto* samples = reinterpret_cast<int16_t*>(stream);
  static_cast<SdlSpeaker*>(speaker)->wave_.Fill(samples,
                                                static_cast<std::size_t>(length_bytes) / 2);
}

}  // namespace host::sdl
