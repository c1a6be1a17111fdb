// The settings file the built saver writes when it finds none: made by
// running it with -X in a directory of its own.
#pragma once

#include <string>

namespace launcher_test {

// The file's text, or "" (with a test failure) when it could not be made.
std::string DefaultSettingsText();

}  // namespace launcher_test
