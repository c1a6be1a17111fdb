// The one switch of the AVX-512 paths. Each runs only where the processor
// has the extensions it needs and the switch lets it: MGLIDE_NO_AVX512=1
// sends every one of them to its plain twin for the whole run, the path
// that processors without AVX-512 (most desktop ones) take.
#pragma once

namespace pc {

// False when MGLIDE_NO_AVX512 is set to anything but "" or "0" (read at
// the first question), or after AllowAvx512(false).
bool Avx512Allowed();

// Sets the switch from now on, as the variable would for a whole run: for
// a benchmark that measures both paths in one process. What was set up
// before keeps the path it chose.
void AllowAvx512(bool allowed);

}  // namespace pc
