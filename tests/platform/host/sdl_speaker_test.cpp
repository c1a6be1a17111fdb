/*
 * Runs SquareWave without an audio device: each test sets a frequency, has Fill write samples into
 * a buffer, and inspects them. Pitch is judged by counting level changes, silence by every sample
 * being zero.
 */
#include "platform/host/sdl/sdl_speaker.h"

#include <gtest/gtest.h>

#include <vector>

namespace host::sdl {
namespace {

constexpr int kRate = 48000;
constexpr int16_t kAmplitude = 3000;

// Level changes in one second of samples: two per period.
int LevelChanges(const std::vector<int16_t>& samples) {
  int changes = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) changes += samples[i] != samples[i - 1] ? 1 : 0;
  return changes;
}

TEST(SquareWave, PlaysTheAskedFrequencyAtTheAmplitude) {
  for (uint32_t hz : {440u, 1000u, 1193u, 3000u}) {
    SquareWave wave(kRate, kAmplitude);
    wave.SetFrequency(hz);
    std::vector<int16_t> second(kRate);
    wave.Fill(second.data(), second.size());
    for (int16_t sample : second) ASSERT_TRUE(sample == kAmplitude || sample == -kAmplitude);
    // One off is allowed because the ends of the buffer are not changes: at 1000 Hz, 48000 samples
    // hold 2000 half periods of 24, with only 1999 changes between them.
    EXPECT_NEAR(LevelChanges(second), 2 * static_cast<int>(hz), 1) << hz;
  }
}

TEST(SquareWave, HalfPeriodsAreEvenAt1000Hz) {
  SquareWave wave(kRate, kAmplitude);
  wave.SetFrequency(1000);
  std::vector<int16_t> samples(96);  // two periods of 48 samples
  wave.Fill(samples.data(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    ASSERT_EQ(samples[i], (i / 24) % 2 == 0 ? kAmplitude : -kAmplitude) << i;
  }
}

TEST(SquareWave, ZeroHertzIsSilence) {
  SquareWave wave(kRate, kAmplitude);
  // Filled with 77 so that samples Fill left unwritten would show up as non-zero.
  std::vector<int16_t> samples(512, 77);
  wave.Fill(samples.data(), samples.size());
  for (int16_t sample : samples) ASSERT_EQ(sample, 0);

  // Silence must also follow a tone, when the buffer still holds the 500 Hz samples.
  wave.SetFrequency(500);
  wave.Fill(samples.data(), samples.size());
  wave.SetFrequency(0);
  wave.Fill(samples.data(), samples.size());
  for (int16_t sample : samples) ASSERT_EQ(sample, 0);
}

}  // namespace
}  // namespace host::sdl
