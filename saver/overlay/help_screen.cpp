/*
 * Keeps the help text as constant tables of rows and prints them at fixed pixel positions.
 * DrawHelpScreen places two titles and hands each table to DrawHelpColumn, which walks it row by
 * row and works out y as it goes. The walk has no count and stops only at the "end" key, so a
 * table must close with kEnd. The text style is not set here; ShowHelp sets it before the call.
 */
#include "saver/overlay/help_screen.h"

#include <cstring>

#include "saver/overlay/overlay_text.h"

namespace overlay {
namespace {

constexpr HelpRow kGap{"", "", ""};
constexpr HelpRow kEnd{"end", "", ""};

// The keys' leading blanks line single letters up with "F10".
constexpr HelpRow kMovingColumn[] = {
    {"  U", "-", "Move Up"},     {"  D", "-", "Move Down"},    kGap,
    {"  C", "-", "Move Closer"}, {"  F", "-", "Move Farther"}, kGap,
    {"  S", "-", "Fly Faster"},  {"  B", "-", "Fly Slower"},   kGap,
    {"  H", "-", "Bird Higher"}, {"  L", "-", "Bird Lower"},   kEnd,
};

constexpr HelpRow kViewColumn[] = {
    {"  Z", "-", "Zoom In"},           {"  W", "-", "Zoom Wide"},      kGap,
    {"  X", "-", "Bird & View Down"},  {"  V", "-", "Bird & View Up"}, kGap,
    {"  -", "-", "Less Birds"},        {"  +", "-", "More Birds"},     kGap,
    {"  N", "-", "Orbit Left"},        {"  M", "-", "Orbit Right"},    kGap,
    {"  R", "-", "Reset All Options"}, {"ESC", "-", "Exit or Quit"},   kEnd,
};

constexpr HelpRow kFunctionKeyColumn[] = {
    {" F1", "-", "Show This Screen"}, {" F2", "-", "Set/Chg Password"}, kGap,
    {" F3", "-", "Less Trees"},       {" F4", "-", "More Trees"},       kGap,
    {" F5", "-", "Less Ground"},      {" F6", "-", "More Ground"},      kGap,
    {" F7", "-", "Less Contrast"},    {" F8", "-", "More Contrast"},    kGap,
    {" F9", "-", "Less Brightness"},  {"F10", "-", "More Brightness"},  kEnd,
};

constexpr HelpRow kSwitchColumn[] = {
    {"  O", "-", "Auto-Orbit On/Off"},
    {"  A", "-", "Auto-Detail On/Off"},
    {"  G", "-", "Ground Views On/Off"},
    {"  T", "-", "Ground Text On/Off"},
    kEnd,
};

constexpr HelpRow kOptionColumn[] = {
    {"-K0", "-", "Quit if Any Key is pressed"},
    {"-K1", "-", "Quit on Any Non-Command Key"},
    {"-Fn", "-", "Run at <n> frames per second"},
    {"-Mn", "-", "Sense Mouse  1=Yes, 0=No"},
    {"-Pn", "-", "Sense COM Ports  1=Yes, 0=No"},
    {"-En", "-", "Use Metric  1=Yes, 0=No"},
    kEnd,
};

constexpr int16_t kLineStep = 12;
// A gap therefore adds 12 - 6 = 6 pixels: with keys at 236 and 248, y moves to 260, the gap makes
// it 254 and then 266, so the next key sits 18 below the last.
constexpr int16_t kGapRise = 6;  // a gap row rises this much before the line step
constexpr int16_t kSeparatorOffset = 23;
constexpr int16_t kDescriptionOffset = 35;
constexpr int16_t kDescriptionWithoutSeparator = 29;

}  // namespace

void DrawHelpColumn(lib3d::Graphics& graphics, int16_t x, int16_t y, const HelpRow* rows) {
  for (const HelpRow* row = rows; std::strcmp(row->key, "end") != 0; ++row) {
    if (row->key[0] == '\0') {
      y = static_cast<int16_t>(y - kGapRise);
    } else {
      Print(graphics, x, y, kTitle, row->key);
      Print(graphics, static_cast<int16_t>(x + kSeparatorOffset), y, kSeparator, row->separator);
      // The keyed rows in the tables above have a "-" separator and so use 35; 29 applies to a row
      // that has a key but no separator.
      const int16_t offset =
          row->separator[0] == '\0' ? kDescriptionWithoutSeparator : kDescriptionOffset;
      Print(graphics, static_cast<int16_t>(x + offset), y, kValue, row->description);
    }
    y = static_cast<int16_t>(y + kLineStep);
  }
}

void DrawHelpScreen(lib3d::Graphics& graphics) {
  Print(graphics, 0, 224, kTitle, "KEYBOARD COMMANDS");
  // Starting 30 lower than the next two columns, which is two rows and a gap, puts these pairs
  // level with their later pairs: 236, 266, 296 and 326, with the last row at 338 in all three.
  DrawHelpColumn(graphics, -5, 236, kMovingColumn);
  DrawHelpColumn(graphics, 125, 206, kViewColumn);
  DrawHelpColumn(graphics, 280, 206, kFunctionKeyColumn);
  DrawHelpColumn(graphics, 440, 206, kSwitchColumn);
  // The title stands one line step above its column, 279 - 12 = 267, and clear of the switch
  // column, whose four rows end at 242.
  Print(graphics, 432, 267, kTitle, "COMMAND LINE OPTIONS");
  DrawHelpColumn(graphics, 439, 279, kOptionColumn);
}

}  // namespace overlay
