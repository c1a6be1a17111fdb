/*
 * Asks FileExists about one directory after another and stops at the first hit; the caller's
 * directory is written only then, so a failed search leaves it as it was.
 */
#include "launcher/program_search.h"

namespace launcher {

namespace {

std::string PathPieceDirectory(std::string piece) {
  if (piece.empty()) return ".";
  if (piece.back() == '/') piece.pop_back();
  return piece;
}

bool HoldsFile(Windows& windows, const std::string& directory, const std::string& file) {
  return windows.FileExists(directory + "/" + file);
}

}  // namespace

bool FindProgram(Windows& windows, const std::string& file, std::string& directory) {
  const std::string windowsDirectory = windows.GetWindowsDirectory();
  for (const std::string& candidate : {windowsDirectory, std::string(".")}) {
    if (HoldsFile(windows, candidate, file)) {
      directory = candidate;
      return true;
    }
  }
  std::string path;
  if (!windows.GetEnvironment("PATH", path)) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = path.find(':', start);
    // For the last piece colon is npos, and npos - start still reaches past the end of the text,
    // so substr takes whatever is left.
    const std::string piece = PathPieceDirectory(path.substr(start, colon - start));
    if (HoldsFile(windows, piece, file)) {
      directory = piece;
      return true;
    }
    if (colon == std::string::npos) return false;
    start = colon + 1;
  }
}

}  // namespace launcher
