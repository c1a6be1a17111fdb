#include "saver/core/scene_setup.h"

#include <new>
#include <utility>

#include "platform/bgi/graphics.h"
#include "platform/dos/dos.h"
#include "saver/core/animation_loop.h"
#include "saver/core/camera_director.h"
#include "saver/core/com_ports.h"
#include "saver/core/frame_timing.h"
#include "saver/core/run_options.h"
#include "saver/core/settings.h"
#include "saver/core/wake_sensing.h"
#include "saver/lib3d/fatal.h"
#include "saver/overlay/help_overlay.h"

namespace saver {

CycleObjects Objects;

namespace {

// The 16 palette entries (colour register numbers of colours 0..15).
constexpr bgi::palettetype kScenePalette = {
    16, {0, 56, 7, 16, 2, 18, 1, 9, 11, 20, 4, 24, 3, 59, 62, 63}};

struct RgbRegister {
  int colourRegister;
  int red, green, blue;  // 6-bit DAC components
};
// Tree branches (colours 4 and 6) and trunks (9 and 14), by the registers
// their palette entries name.
constexpr RgbRegister kTreeColours[] = {
    {2, 0, 30, 22}, {1, 0, 34, 31}, {20, 30, 21, 20}, {62, 23, 13, 13}};

constexpr int16_t kWholeScreenViewport = 0;
constexpr int16_t kSceneViewport = 1;
constexpr int16_t kHelpSceneViewport = 2;
// The forest is a strip 12000 units wide and 30000 deep.
constexpr int32_t kForestHalfWidth = 6000;
constexpr int32_t kForestDepth = 15000;

// Allocates one object of the cycle, or ends the program with `message`.
template <typename T, typename... Args>
std::unique_ptr<T> Create(const char* message, Args&&... args) {
  std::unique_ptr<T> object(new (std::nothrow) T(std::forward<Args>(args)...));
  if (!object) {
    lib3d::FatalMessage(message);
  }
  return object;
}

void EnterGraphicsMode(lib3d::Graphics& graphics) {
  bgi::registerbgidriver(bgi::EGAVGA_driver);
  bgi::registerbgifont(bgi::small_font);
  graphics.Open(bgi::VGA, bgi::VGAMED, "");
}

void SetPalette() {
  bgi::setallpalette(&kScenePalette);
  for (const RgbRegister& c : kTreeColours) {
    bgi::setrgbpalette(c.colourRegister, c.red, c.green, c.blue);
  }
  bgi::setfillstyle(bgi::SOLID_FILL, 0);
}

void DefineViewports(lib3d::Graphics& graphics) {
  const int16_t maxX = static_cast<int16_t>(bgi::getmaxx());
  const int16_t maxY = static_cast<int16_t>(bgi::getmaxy());
  graphics.DefineViewport(kWholeScreenViewport, 0, 0, maxX, maxY, 1, 0);
  graphics.DefineViewport(kSceneViewport, 0, 0, maxX, maxY, 1, 0);
  graphics.DefineViewport(kHelpSceneViewport, 0, 50, maxX, 205, 1, 0);
}

// Page flipping on, the hidden page drawn by direct video-memory addressing,
// the shown page chosen through the kernel; both pages start cleared.
void StartDoubleBuffering(lib3d::Graphics& graphics) {
  graphics.SetPageModes(1, 0);
  graphics.ResetPages();
  graphics.SelectViewport(kSceneViewport);
  graphics.ClearViewport();
}

void CreateSceneObjects(Settings& settings) {
  CycleObjects& o = Objects;
  o.scene = Create<scene::Scene>("Mem:scene", *o.graphics, settings);
  o.flock = Create<scene::Flock>("Mem:flock", *o.graphics, *o.viewer, settings, settings.max_birds,
                                 0, settings.bird_elev, 0);
  o.message = Create<scene::Message>("Mem:message", *o.viewer, *o.graphics, settings);
  o.ground = Create<scene::Ground>("Mem:ground", *o.viewer, settings);
  o.environment = Create<scene::SceneEnvironment>("Mem:env", *o.viewer, *o.graphics);
  o.forest = Create<scene::Forest>("Mem:forest", *o.environment, settings, settings.max_trees,
                                   kForestHalfWidth, kForestDepth);
  o.keyboard.reset(new (std::nothrow) lib3d::Keyboard());
  if (!o.keyboard) {
    lib3d::FatalError(0);
  }
}

void BuildScene(Settings& settings) {
  // Each AddTree moves `trees` along with the active count.
  const int16_t trees = settings.trees;
  for (int16_t i = 0; i < trees; ++i) {
    Objects.forest->AddTree();
  }
  Objects.flock->PrepareBirds();
  Objects.scene->Create();
  Objects.scene->Build(*Objects.flock, *Objects.forest, *Objects.ground, *Objects.message);
  Objects.scene->ClearKeys();
}

}  // namespace

void SetUpMouseSensing() {
  if (RunOptions.mouseSensing == 0) {
    return;
  }
  // The Graphics device does not exist yet; the Mouse only keeps the pointer.
  Objects.mouse = Create<lib3d::Mouse>("Out of memory", nullptr);
  lib3d::Mouse& mouse = *Objects.mouse;
  mouse.Reset();
  if (mouse.present != 0) {
    // Positions are used as the driver reports them: no offset.
    mouse.offsetEnabled = 0;
    mouse.SetOffset(4, 0);
    mouse.referenceX = -1;
    mouse.referenceY = -1;
  }
}

void SetUpScene() {
  Settings& settings = LiveSettings();
  Loop = {};
  ResetTreeCountdowns();
  comPorts.lineStatus = 0;
  dos::srand(static_cast<unsigned>(dos::time(nullptr)));
  StartDirector();
  overlay::SetUpOverlays(settings.use_metric);

  Objects.graphics = Create<lib3d::Graphics>("Mem:graphics");
  Objects.viewer = Create<lib3d::Viewer>("Mem:viewer");
  EnterGraphicsMode(*Objects.graphics);
  SetPalette();
  DefineViewports(*Objects.graphics);
  StartDoubleBuffering(*Objects.graphics);
  Objects.viewer->SetMagnification(settings.zoom);

  CreateSceneObjects(settings);
  BuildScene(settings);
  TakeKeyboardPortReference();
}

}  // namespace saver
