#include "host/contacts/contacts_commands.h"
#include "host/csv/csv_commands.h"
#include "host/csv/csv_rows.h"
#include "host/launcher.h"
#include "host/postal/postal_command.h"
#include "host/snapshots/snapshots.h"
#include "host/terminal/terminal_frontend.h"
#include "host/window/buzzer_audio.h"
#include "host/window/window_frontend.h"

int main(int argc, char** argv, char** envp) {
  host::HostParts parts;
  parts.terminal = host::MakeTerminalFrontend;
  parts.window = host::MakeWindowFrontend;
  parts.snapshots = host::WriteSnapshot;
  parts.csv = host::RunCsvCommand;
  parts.contacts = [](const host::Options& options, const char* argv0) {
    return host::RunContactsCommand(options, argv0, host::ReadProgramReaderLine);
  };
  parts.postal = [](const host::Options& options, const char*) {
    return host::RunPostalCommand(options, host::ReadProgramReaderLine);
  };
  parts.audio = host::OpenBuzzerAudio;
  return host::RunLauncher(argc, argv, envp, parts);
}
