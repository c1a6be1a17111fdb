/*
 * Keeps the answer in one optional: the first query fills it from the environment, unless
 * AllowAvx512 has set it already, and then the variable goes unread.
 */
#include "platform/pc/wide_paths.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace pc {

namespace {

std::optional<bool> allowed;

bool HeldBackByTheEnvironment() {
  const char* setting = std::getenv("MGLIDE_NO_AVX512");
  return setting != nullptr && setting[0] != '\0' && std::strcmp(setting, "0") != 0;
}

}  // namespace

bool Avx512Allowed() {
  if (!allowed) {
    allowed = !HeldBackByTheEnvironment();
  }
  return *allowed;
}

void AllowAvx512(bool allow) {
  allowed = allow;
}

}  // namespace pc
