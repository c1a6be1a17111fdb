/*
 * Drives a cycle in a fixed order: settings records and file, loading, option reset, command line,
 * scene, save, exit. The early ends and the normal one share a single exit function, which works
 * on the file-level settings file pointer and the restart flag. With that flag set it returns to
 * its caller instead of ending the process.
 */
#include "saver/core/cycle.h"

#include <cstdio>
#include <new>

#include "platform/bgi/graphics.h"
#include "platform/dos/dos.h"
#include "saver/core/break_handling.h"
#include "saver/core/com_ports.h"
#include "saver/core/command_line.h"
#include "saver/core/exit_status.h"
#include "saver/core/run_options.h"
#include "saver/core/scene_seam.h"
#include "saver/core/settings.h"
#include "saver/lib3d/fatal.h"

namespace saver {

int16_t restartFlag = 0;

namespace {

SettingsFile* settingsFile = nullptr;

void AllocateCycleRecords() {
  const bool recordsAllocated = AllocateSettingsRecords();
  settingsFile = new (std::nothrow) SettingsFile(dos::files_path());
  if (!recordsAllocated || settingsFile == nullptr) {
    lib3d::FatalMessage("Out of memory");
  }
}

// -P -TEST: the four COM port addresses as the BIOS lists them.
void PrintComPortTable() {
  for (const uint16_t base : comPorts.base) {
    std::printf("%x\n", static_cast<unsigned>(base));
  }
}

}  // namespace

SettingsFile* CycleSettingsFile() {
  return settingsFile;
}

void RunCycle(int argc, char** argv) {
  restartFlag = 0;
  InstallBreakHandling();
  AllocateCycleRecords();
  settingsFile->Load();
  ResetCycleOptions();
  // Parsed after the reset, which would otherwise wipe the per-cycle options the arguments have
  // just set.
  const CommandLineResult commandLine = ApplyCommandLine(argc, argv);
  if (commandLine.exitNow) {
    OrderlyExit("");
  }
  if (RunOptions.comSensing != 0) {
    ReadComPortTable();
    if (commandLine.testDump) {
      PrintComPortTable();
      OrderlyExit("");
    }
  }
  RunScene();
  settingsFile->Save();
  DestroySceneObjects();
  ReleaseSettingsRecords();
  OrderlyExit("");
}

void OrderlyExit(const char* text) {
  bgi::closegraph();
  if (settingsFile != nullptr) {
    // A caller's own text takes precedence over the recorded exit status.
    settingsFile->SetStatus(text[0] != '\0' ? text : ExitStatusText());
    if (restartFlag != 0) {
      settingsFile->Remove();
    }
  }
  delete settingsFile;
  // Nulled so that a further call skips the status write and deletes nothing twice.
  settingsFile = nullptr;
  DestroyGraphics();
  RestoreBreakHandling();
  if (restartFlag == 0) {
    dos::exit(0);
  }
}

}  // namespace saver
