// Where the program file lives and where the settings files are looked for.
#pragma once

// ProgramDir and OwnSettingsName from the program's path.
void FindProgramDir();
// SettingsDir and SettingsName from "KXDEF", else the program directory.
void FindSettingsDir();
