// DOS text-mode file access over a host stream opened in binary: a line end
// is CR LF in the file and a single LF in the program. Reading drops the CR of
// each CR LF (a CR alone is an ordinary character); writing puts a CR before
// every LF.
#pragma once

#include <cstddef>
#include <cstdio>

namespace saver {

// fgets in text mode: reads at most size - 1 characters, up to and including
// the next line end, and terminates them. Returns the number of characters
// stored (a piece may hold NUL bytes), 0 at the end of the file or on a read
// error (ferror tells which).
size_t ReadTextPiece(std::FILE* file, char* buffer, size_t size);

// Writes `length` characters in text mode. False when any byte could not be
// written.
bool WriteText(std::FILE* file, const char* text, size_t length);
bool WriteText(std::FILE* file, const char* text);

}  // namespace saver
