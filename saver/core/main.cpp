// mglide: the host options are taken off first, then the DOS program runs.
#include "platform/host/launch.h"
#include "saver/core/program.h"

int main(int argc, char** argv) {
  host::StartHost(argc, argv);
  saver::ProgramMain(argc, argv);
}
