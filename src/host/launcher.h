// kxcv's main: host options, the machine, then the program or a dump.
#pragma once

namespace host {

int RunLauncher(int argc, char** argv, char** environment);

}  // namespace host
