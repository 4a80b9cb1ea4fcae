// The program's own screens drawn in this process, for measuring and
// showing what the terminal makes of them: the main screen, the Change
// Drive box of the file-name dialog, and the Quit question's message box.
#pragma once

#include <functional>

namespace host {

enum class ProgramScreen { Main, ChangeDrive, MessageBox };
inline constexpr ProgramScreen kProgramScreens[] = {ProgramScreen::Main, ProgramScreen::ChangeDrive,
                                                    ProgramScreen::MessageBox};

const char* NameOf(ProgramScreen screen);

// Boots a fresh machine and starts the program on it, in the text look
// (/G) or the graphic one; once a process.
void StartProgram(bool textLook);

// Draws the main screen (starting the program in the graphic look if it
// has not started), opens `screen` over it through the program's
// own keys, calls `look` while the program waits for a key on it, then
// closes it. False when the program never waited there.
bool ShowProgramScreen(ProgramScreen screen, const std::function<void()>& look);

}  // namespace host
