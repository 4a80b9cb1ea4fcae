// kxcv in a web page: the launcher with the web frontend, drive A: on the
// in-memory directory /A that the page fills. The page calls main
// (callMain) and types keys through kxcv_keys.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "host/launcher.h"
#include "host/web/web_frontend.h"
#include "pc98/font.h"

extern "C" {

// Key-script tokens from the page, typed when the program asks for keys.
EMSCRIPTEN_KEEPALIVE int kxcv_keys(const char* tokens) { return host::PageKeys().Add(tokens ? tokens : ""); }

}

// Drive A: is the current directory, made before main so that the page
// can put the user's files into it.
__attribute__((constructor)) static void MakeDriveA() {
  mkdir("/A", 0777);
  chdir("/A");
}

int main(int argc, char** argv) {
  // The glyphs, packed at build time and embedded in the module.
  pc98::SetFontFile("/kxcv/unifont_jp.kxglyph");
  host::HostParts parts;
  parts.terminal = host::MakeWebFrontend;
  char* environment[] = {nullptr};
  int code = host::RunLauncher(argc, argv, environment, parts);
  // exit, not return: the runtime ends and the page hears onExit.
  std::exit(code);
}
