// The help screen below the scene band while the overlay is shown: the
// keyboard commands in four columns and the command-line options in a fifth.
#pragma once

#include "saver/lib3d/graphics.h"

namespace overlay {

// One row of a help column. An empty key is a half-line gap; the key "end"
// ends the column.
struct HelpRow {
  const char* key;
  const char* separator;
  const char* description;
};

// A column from (x, y) down: each key in colour 8, its separator 23 to the
// right in colour 7 and its description 35 to the right in colour 12 (29
// when the separator is empty), 12 pixels a row.
void DrawHelpColumn(lib3d::Graphics& graphics, int16_t x, int16_t y, const HelpRow* rows);
// The titles and the five columns, in the current viewport (the whole
// screen), on the drawing page.
void DrawHelpScreen(lib3d::Graphics& graphics);

}  // namespace overlay
