// kxcv's main: host options, the machine, then the program or a dump.
#pragma once

#include "host/frontend.h"

namespace host {

int RunLauncher(int argc, char** argv, char** environment, const HostParts& parts);

}  // namespace host
