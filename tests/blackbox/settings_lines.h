// Runs of the built program set up through what a user controls: the
// default settings file with some values changed, an input script, and the
// values the program wrote back.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/blackbox/saver_in_temp_dir.h"
#include "tests/saver/config/default_settings_file.h"

namespace blackbox {

using SettingValues = std::vector<std::pair<std::string, std::string>>;

// Where the value of `key` starts and ends in a settings file, or npos.
inline std::pair<size_t, size_t> ValueSpan(const std::string& ini, const std::string& key) {
  const std::string start = "\n" + key + " = ";
  const size_t at = ini.find(start);
  if (at == std::string::npos) {
    return {at, at};
  }
  const size_t from = at + start.size();
  return {from, ini.find("\r\n", from)};
}

// The default settings file with the values of these keys replaced.
inline std::string DefaultsWith(const SettingValues& values) {
  std::string ini(saver::testing::kDefaultSettingsFile);
  for (const auto& [key, value] : values) {
    const auto [from, to] = ValueSpan(ini, key);
    EXPECT_NE(from, std::string::npos) << key;
    if (from != std::string::npos) {
      ini.replace(from, to - from, value);
    }
  }
  return ini;
}

// The value of `key` in a settings file; "(missing)" when there is none.
inline std::string SettingOf(const std::string& ini, const std::string& key) {
  const auto [from, to] = ValueSpan(ini, key);
  return from == std::string::npos || to == std::string::npos ? "(missing)"
                                                              : ini.substr(from, to - from);
}

// Writes the input script beside the program; returns its --input option.
inline std::string ScriptOption(const SaverInTempDir& saver, const std::string& lines) {
  const std::filesystem::path script = saver.dir() / "input.txt";
  std::ofstream(script) << lines;
  return "--input=" + script.string();
}

}  // namespace blackbox
