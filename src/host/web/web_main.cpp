// kxcv in a web page: the launcher with the web frontend, drive A: on the
// in-memory directory /A that the page fills. The page calls main
// (callMain) and types keys through kxcv_keys.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "host/contacts/contacts_commands.h"
#include "host/launcher.h"
#include "host/postal/postal_command.h"
#include "host/web/page_buzzer.h"
#include "host/web/web_frontend.h"
#include "pc98/font.h"

extern "C" {

// Key-script tokens from the page, typed when the program asks for keys.
EMSCRIPTEN_KEEPALIVE int kxcv_keys(const char* tokens) { return host::PageKeys().Add(tokens ? tokens : ""); }

}

// Drive A: is the current directory, made before main so that the page
// can put the user's files into it. The runtime starts with the umask
// 0777, which would leave a file kxcv writes (the contacts export's)
// unreadable to the page: the usual 022 instead.
__attribute__((constructor)) static void MakeDriveA() {
  umask(022);
  mkdir("/A", 0777);
  chdir("/A");
}

int main(int argc, char** argv) {
  // The glyphs, packed at build time and embedded in the module.
  pc98::SetFontFile("/kxcv/unifont_jp.kxglyph");
  host::HostParts parts;
  parts.terminal = host::MakeWebFrontend;
  parts.audio = host::OpenPageBuzzer;
  // "Download as contacts": the page runs --export-vcard in a module of
  // its own. No libcsv here, so a line of the program's CSV that is not as
  // the program writes it is split at its quoted commas.
  parts.contacts = [](const host::Options& options, const char* argv0) {
    return host::RunContactsCommand(options, argv0, nullptr);
  };
  // "Postal codes": --postal-codes in a module of its own, the table
  // postal-codes.bin (served beside kxcv.js) fetched by the page and given
  // with --postal-table; the CSV's lines split as for the contacts.
  parts.postal = [](const host::Options& options, const char*) {
    return host::RunPostalCommand(options, nullptr);
  };
  // The program is KXCV.EXE, as natively (its own settings file KXCV.def),
  // whatever page or script loaded the module.
  std::vector<char*> args(argv, argv + argc);
  char name[] = "kxcv";
  if (args.empty()) args.push_back(nullptr);
  args[0] = name;
  args.push_back(nullptr);
  // An empty environment: a page has no VEZ_ADD or KXDEF to give.
  char* environment[] = {nullptr};
  int code = host::RunLauncher(static_cast<int>(args.size()) - 1, args.data(), environment, parts);
  // exit, not return: the runtime ends and the page hears onExit.
  std::exit(code);
}
