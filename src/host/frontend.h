// A frontend presents the machine's display and feeds it keys; the
// keyboard BIOS calls it whenever the program wants a key and none waits.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/key_script.h"

namespace host {

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Presents the screen and waits briefly for input, pushing the keys it
  // gets. False when no key can ever come.
  virtual bool WaitForInput() = 0;
  // During long work, at most every 16 ms: present the screen.
  virtual void Present() {}
  // Called before the run ends from inside the program (std::exit):
  // leave the output device as it was found.
  virtual void Close() {}
};

// Headless: nothing shown, keys only from the script.
std::unique_ptr<Frontend> MakeHeadlessFrontend(std::vector<ScriptStep> script);
// The current terminal; an error text (and nothing) when there is none.
std::unique_ptr<Frontend> MakeTerminalFrontend(std::vector<ScriptStep> script, std::string& error);

// Connects the frontend to the keyboard BIOS for the run; a script that
// runs out while a headless program waits ends the run with exit code 3.
void AttachFrontend(Frontend& frontend);
void DetachFrontend();

}  // namespace host
