/*
 * Keys, mouse movement and button changes are fed into the one global machine, and a Keyboard or
 * Mouse object then reads them back from it. The fixture resets that machine before each test, so
 * no test builds on keys or buttons another one left behind.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/pc/machine.h"
#include "saver/lib3d/keyboard.h"
#include "saver/lib3d/mouse.h"

namespace lib3d {
namespace {

constexpr uint8_t kLeftShift = 0x2A;

class InputDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override { pc::ResetMachine(); }
  static void Press(uint8_t scan) {
    pc::TheMachine().KeyDown(scan, false);
    pc::TheMachine().KeyUp(scan, false);
  }
};

TEST_F(InputDevicesTest, KeyboardCombinesModifiersScanCodeAndCharacter) {
  struct Case {
    const char* what;
    bool shift;
    uint8_t scan;
    // What Read must return: letters and digits come as the bare character (0x61 for a), while
    // Enter, Esc and Space keep the scan code in bits 8 to 15. Shift+F1 is 0x5400 with a 4 above
    // bit 15 for the modifier.
    uint32_t combined;
  };
  const Case cases[] = {
      {"a", false, 0x1E, 0x61},          {"Shift+A: the character alone", true, 0x1E, 0x41},
      {"Enter", false, 0x1C, 0x1C0D},    {"Esc", false, 0x01, 0x011B},
      {"Space", false, 0x39, 0x3920},    {"F1", false, 0x3B, 0x3B00},
      {"Shift+F1", true, 0x3B, 0x45400}, {"1", false, 0x02, 0x31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Shift is pressed below and never released, so without a fresh machine it would still be down
    // in the cases after it.
    pc::ResetMachine();
    Keyboard keyboard;
    EXPECT_EQ(keyboard.Poll(), 0);
    if (c.shift) pc::TheMachine().KeyDown(kLeftShift, false);
    Press(c.scan);
    ASSERT_EQ(keyboard.Poll(), 1);
    EXPECT_EQ(keyboard.Poll(), 1);  // polling leaves the key waiting
    EXPECT_EQ(keyboard.modifiers, c.shift ? kShiftFlag : 0);
    EXPECT_EQ(keyboard.Read(), c.combined);
    EXPECT_EQ(keyboard.GetCode(), c.combined);
  }
}

TEST_F(InputDevicesTest, KeyboardReadDiscardsTheKeysQueuedBehindTheFirst) {
  Keyboard keyboard;
  Press(0x1E);  // a
  Press(0x30);  // b
  Press(0x2E);  // c
  ASSERT_EQ(keyboard.Poll(), 1);
  EXPECT_EQ(keyboard.Read(), 0x61u);
  // The whole word stays here, scan code 0x1E over character 0x61, although Read returned the
  // character alone.
  EXPECT_EQ(keyboard.key, 0x1E61);
  EXPECT_EQ(keyboard.Poll(), 0);
}

TEST_F(InputDevicesTest, MouseReportsTheAskedButtonOnly) {
  Mouse mouse(nullptr);
  EXPECT_EQ(mouse.referenceX, -1);
  mouse.Reset();
  EXPECT_EQ(mouse.present, -1);
  pc::TheMachine().MouseMoved(100, 50);
  pc::TheMachine().MouseButtonChanged(host::MouseButton::kRight, true);
  EXPECT_EQ(mouse.ButtonDown(0), 0);
  EXPECT_EQ(mouse.ButtonDown(1), 1);
  // One bit for each button: button 1 is 1 << 1 = 2. ButtonDown has already filled this in, before
  // ReadState is called.
  EXPECT_EQ(mouse.buttons, 2);
  EXPECT_EQ(mouse.ButtonDown(3), 0);
  mouse.ReadState();
  EXPECT_EQ(mouse.mouseX, 100);
  EXPECT_EQ(mouse.mouseY, 50);
  EXPECT_EQ(mouse.buttons, 2);
}

TEST_F(InputDevicesTest, MouseSetOffsetOnlyWhenEnabled) {
  Mouse mouse(nullptr);
  mouse.SetOffset(4, 0);
  EXPECT_EQ(mouse.offsetX, 0);
  mouse.offsetEnabled = 1;
  mouse.SetOffset(4, 2);
  EXPECT_EQ(mouse.offsetX, 4);
  EXPECT_EQ(mouse.offsetY, 2);
}

}  // namespace
}  // namespace lib3d
