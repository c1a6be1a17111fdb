// A fresh machine on a fake host for each test of the DOS services.
#pragma once

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/pc/machine.h"
#include "tests/platform/pc/fake_host.h"

namespace dos::testing {

class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::ResetMachine();
    pc::TheMachine().AttachHost(&host_);
  }
  void TearDown() override { pc::ResetMachine(); }

  // Press and release, as the host reports it at its next pump.
  void QueueKey(uint8_t scan, bool extended = false) {
    host_.Queue([=](host::InputSink& sink) {
      sink.KeyDown(scan, extended);
      sink.KeyUp(scan, extended);
    });
  }
  static REGS Call(int intno, uint16_t ax, uint16_t bx = 0, uint16_t dx = 0) {
    REGS r{};
    r.x.ax = ax;
    r.x.bx = bx;
    r.x.dx = dx;
    int86(intno, &r, &r);
    return r;
  }

  pc::testing::FakeHost host_;
};

}  // namespace dos::testing
