// The C run time's text conversions as the DOS program's compiler had them:
// a 32-bit `long` and upper-casing of the ASCII letters only.
#pragma once

#include <cstdint>

namespace saver {

// atol: optional leading white space and sign, then decimal digits up to the
// first other character; no digits gives 0. Digits beyond the range of a
// 32-bit long wrap around, as the 32-bit accumulation of the original did.
int32_t LongFromDecimal(const char* text);

char UpperAscii(char c);
void UpperCaseInPlace(char* text);  // strupr

}  // namespace saver
