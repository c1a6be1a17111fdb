/*
 * Walks the arguments once from left to right and writes matches straight into the live settings
 * and RunOptions, so a later -F, -E, -M or -P overrides an earlier one. Only -X and -TEST travel
 * back in the result, for the caller to act on.
 */
#include "saver/core/command_line.h"

#include <cstdint>
#include <cstring>

#include "saver/core/run_options.h"
#include "saver/core/settings.h"
#include "saver/core/text_conversion.h"

namespace saver {

namespace {

// Compares two characters only, so -METRIC matches -M.
bool HasPrefix(const char* argument, const char* option) {
  return std::strncmp(argument, option, 2) == 0;
}

bool Is(const char* argument, const char* option) {
  return std::strcmp(argument, option) == 0;
}

// The "0" rule of the switch options: on, unless a third character is "0".
int16_t SwitchValue(const char* argument) {
  // A bare -M has its terminating null here, which counts as on.
  return argument[2] == '0' ? 0 : 1;
}

void ApplyFrameRate(const char* argument, Settings& settings) {
  if (std::strlen(argument) <= 2) {
    return;
  }
  const int32_t value = LongFromDecimal(argument + 2);
  // The low 16 bits are kept before the clamp: 65546 becomes 10.
  settings.frame_rate = static_cast<int16_t>(static_cast<uint16_t>(value));
  ClampInt(settings.frame_rate, kFrameRateRange.low, kFrameRateRange.high);
}

}  // namespace

CommandLineResult ApplyCommandLine(int argc, char** argv) {
  CommandLineResult result;
  Settings& settings = LiveSettings();
  for (int i = 1; i < argc; ++i) {
    char* argument = argv[i];
    UpperCaseInPlace(argument);
    if (HasPrefix(argument, "-F")) {
      ApplyFrameRate(argument, settings);
    }
    if (HasPrefix(argument, "-E")) {
      settings.use_metric = SwitchValue(argument);
    }
    if (HasPrefix(argument, "-M")) {
      RunOptions.mouseSensing = SwitchValue(argument);
    }
    if (HasPrefix(argument, "-P")) {
      RunOptions.comSensing = SwitchValue(argument);
    }
    if (HasPrefix(argument, "-K")) {
      RunOptions.keyboardSensing = 1;
      // -K0 still turns keyboard sensing on; the 0 only drops the grace.
      if (argument[2] == '0') {
        RunOptions.commandKeyGrace = 0;
      }
    }
    if (Is(argument, "-S")) {
      RunOptions.screenSaverStart = 1;
    }
    if (Is(argument, "-X")) {
      result.exitNow = true;
      return result;
    }
    if (Is(argument, "-TEST")) {
      result.testDump = true;
    }
  }
  return result;
}

}  // namespace saver
