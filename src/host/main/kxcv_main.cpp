#include "host/launcher.h"
#include "host/snapshots/snapshots.h"
#include "host/terminal/terminal_frontend.h"

int main(int argc, char** argv, char** envp) {
  host::HostParts parts;
  parts.terminal = host::MakeTerminalFrontend;
  parts.snapshots = host::WriteSnapshot;
  return host::RunLauncher(argc, argv, envp, parts);
}
