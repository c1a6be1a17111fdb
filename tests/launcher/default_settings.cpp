/*
 * Runs a copy of the program named by MGLIDE_BIN in a fresh temporary directory, so that the
 * MGLIDE.INI found there afterwards holds its defaults, and returns that text.
 */
#include "tests/launcher/default_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace launcher_test {

std::string DefaultSettingsText() {
  const char* built = std::getenv("MGLIDE_BIN");
  EXPECT_NE(built, nullptr) << "MGLIDE_BIN is not set";
  // EXPECT_NE records the failure but does not leave the function, and copy_file needs a real
  // path.
  if (built == nullptr) return "";
  std::string dir = (std::filesystem::temp_directory_path() / "mg_quillon_ini_XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) return "";
  std::filesystem::copy_file(built, dir + "/mglide");
  const int status = std::system(("'" + dir + "/mglide' --headless -X >/dev/null").c_str());
  EXPECT_EQ(status, 0);
  std::ostringstream text;
  text << std::ifstream(dir + "/MGLIDE.INI", std::ios::binary).rdbuf();
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(text.str().empty());
  return text.str();
}

}  // namespace launcher_test
