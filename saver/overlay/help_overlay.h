// The information overlay that F1 brings up: the status panel at the top of
// the screen, the help screen at the bottom, and the scene running in the
// band between them (viewport slot 2) instead of the whole screen (slot 1).
// Everything is drawn on both pages.
#pragma once

#include <cstdint>

#include "saver/overlay/status_panel.h"

namespace overlay {

struct HelpOverlay {
  int16_t helpShown = 0;     // the overlay is on the screen
  double displayFactor = 0;  // world units per shown metre or foot
  ShownValues shown;         // the status values on the screen
};

extern HelpOverlay Overlay;

// Scene set-up: the display factor of use_metric, no value on the screen
// yet, the overlay hidden and no limit message.
void SetUpOverlays(int16_t useMetric);

// Draws the help screen, the labels and every value on both pages, then
// gives the scene the band at the help magnification.
void ShowHelp();
// Clears both pages and gives the scene the whole screen again, at the
// settings' zoom.
void HideHelp();
// Once a frame while the overlay is shown: the changed values redrawn on
// both pages, and the scene back in its band at the settings' zoom.
void RefreshStatus();

}  // namespace overlay
