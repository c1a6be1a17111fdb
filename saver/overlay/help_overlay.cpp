/*
 * Moves the picture between two layouts, the scene filling the screen or running in a band with
 * help and status text around it, and keeps the status values current. Overlay holds what has to
 * last between calls, so SetUpOverlays must come before ShowHelp and RefreshStatus, which use its
 * display factor. Text is drawn with slot 1 selected.
 */
#include "saver/overlay/help_overlay.h"

#include "saver/core/frame_timing.h"
#include "saver/core/scene_setup.h"
#include "saver/overlay/help_screen.h"
#include "saver/overlay/limit_message.h"
#include "saver/overlay/overlay_text.h"
#include "saver/overlay/status_format.h"

namespace overlay {

HelpOverlay Overlay;

namespace {

constexpr int16_t kWholeScreenSlot = 1;
constexpr int16_t kSceneBandSlot = 2;
constexpr int16_t kHelpMagnification = 60;

ShownValues Live() {
  return LiveValues(saver::LiveSettings(), saver::Rate.actualRate);
}

}  // namespace

void SetUpOverlays(int16_t useMetric) {
  Overlay = {};
  Overlay.displayFactor = DisplayFactor(useMetric);
  LimitMessage = {};
}

void ShowHelp() {
  lib3d::Graphics& graphics = lib3d::TheGraphics();
  const saver::Settings& settings = saver::LiveSettings();
  graphics.SelectViewport(kWholeScreenSlot);
  OnBothPages(graphics, [&] {
    graphics.FillViewport(kWholeScreenSlot, kErase);
    SetTextStyle();
    DrawHelpScreen(graphics);
    DrawStatusLabels(graphics, settings);
    DrawStatusValues(graphics, settings, Overlay.displayFactor, Live());
  });
  // The band is selected before the magnification is set, because SetMagnification takes the
  // centre and scales from the clip rectangle.
  graphics.SelectViewport(kSceneBandSlot);
  saver::Objects.viewer->SetMagnification(kHelpMagnification);
  Overlay.helpShown = 1;
}

void HideHelp() {
  lib3d::Graphics& graphics = lib3d::TheGraphics();
  graphics.SelectViewport(kWholeScreenSlot);
  saver::Objects.viewer->SetMagnification(saver::LiveSettings().zoom);
  OnBothPages(graphics, [&] { graphics.FillViewport(kWholeScreenSlot, kErase); });
  Overlay.helpShown = 0;
}

void RefreshStatus() {
  lib3d::Graphics& graphics = lib3d::TheGraphics();
  const saver::Settings& settings = saver::LiveSettings();
  const ShownValues live = Live();
  graphics.SelectViewport(kWholeScreenSlot);
  OnBothPages(graphics, [&] {
    RefreshChangedValues(graphics, settings, Overlay.displayFactor, Overlay.shown, live);
  });
  // Stored only once both pages are drawn; stored inside the lambda, it would leave the second
  // page with no difference to redraw.
  Overlay.shown = live;
  graphics.SelectViewport(kSceneBandSlot);
  saver::Objects.viewer->SetMagnification(settings.zoom);
}

}  // namespace overlay
