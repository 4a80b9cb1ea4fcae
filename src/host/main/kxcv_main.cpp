#include "host/launcher.h"

int main(int argc, char** argv, char** envp) { return host::RunLauncher(argc, argv, envp); }
