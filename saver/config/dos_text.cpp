/*
 * Translates line ends one character at a time over stdio, so sizes and counts are those of the
 * text after CR LF has become LF.
 */
#include "saver/config/dos_text.h"

#include <cstring>

namespace saver {

namespace {

// The next character of the text-mode stream: CR LF arrives as LF.
int GetTextChar(std::FILE* file) {
  const int c = std::getc(file);
  if (c != '\r') {
    return c;
  }
  const int next = std::getc(file);
  if (next == '\n') {
    return next;
  }
  // The character after a lone CR belongs to the next call.
  if (next != EOF) {
    std::ungetc(next, file);
  }
  return c;
}

}  // namespace

size_t ReadTextPiece(std::FILE* file, char* buffer, size_t size) {
  size_t count = 0;
  while (count + 1 < size) {
    const int c = GetTextChar(file);
    if (c == EOF) {
      break;
    }
    buffer[count++] = static_cast<char>(c);
    if (c == '\n') {
      break;
    }
  }
  buffer[count] = '\0';
  // A read error gives 0 even when characters were stored, so a caller looping while the result is
  // above 0 stops.
  return std::ferror(file) ? 0 : count;
}

bool WriteText(std::FILE* file, const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == '\n' && std::putc('\r', file) == EOF) {
      return false;
    }
    if (std::putc(text[i], file) == EOF) {
      return false;
    }
  }
  return true;
}

bool WriteText(std::FILE* file, const char* text) {
  return WriteText(file, text, std::strlen(text));
}

}  // namespace saver
