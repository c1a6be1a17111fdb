// The library's fatal exits, for start-up and allocation failures: a short
// text on standard output, then the program ends with exit status 255 (the
// exit handlers, such as the break handling's restore, still run). Graphics
// mode is not left first.
#pragma once

namespace lib3d {

// Writes `text` unchanged (no line end is added).
[[noreturn]] void FatalMessage(const char* text);
// Code 0 writes "Not enough memory to run.\n"; other codes write nothing.
[[noreturn]] void FatalError(int code);

}  // namespace lib3d
