// A frontend presents the machine's display and feeds it keys; the
// keyboard BIOS calls it whenever the program wants a key and none waits.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/sound/buzzer_sound.h"
#include "host/sound/sound_log.h"
#include "host/keys/key_script.h"
#include "host/options.h"

namespace host {

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Presents the screen and waits briefly for input, pushing the keys it
  // gets. False when no key can ever come.
  virtual bool WaitForInput() = 0;
  // During long work, at most every 16 ms: present the screen.
  virtual void Present() {}
  // The terminal's bell, where there is one.
  virtual void Bell() {}
  // Called before the run ends from inside the program (std::exit):
  // leave the output device as it was found.
  virtual void Close() {}
};

// Writes a key script's snapshot into a host file; an error text, empty
// when written. The snapshot files live in their own library (libpng), so
// kxcv's main hands the writer in.
using SnapshotWriter = std::function<std::string(SnapshotKind kind, const std::string& path)>;

// Headless: nothing shown, keys only from the script.
std::unique_ptr<Frontend> MakeHeadlessFrontend(KeyScript script, SnapshotWriter snapshots);

// A frontend that presents on an outside device; an error text (and
// nothing) when the device cannot be opened.
using FrontendMaker = std::function<std::unique_ptr<Frontend>(KeyScript script, SnapshotWriter snapshots,
                                                               Pixels pixels, std::string& error)>;

// A desktop window at a whole-number scale (none: the largest that fits
// the desktop); an error text (and nothing) when there is no desktop.
using WindowMaker = std::function<std::unique_ptr<Frontend>(KeyScript script, SnapshotWriter snapshots,
                                                             std::optional<int> scale, std::string& error)>;

// --import-csv or --export-csv: runs the one the options name and gives
// kxcv's exit status. It lives with libcsv in its own library.
using CsvCommand = std::function<int(const Options& options, const char* argv0)>;

// What kxcv's main links in beyond this library: the frontends with outside
// libraries, the snapshot writer, the CSV and contacts commands and the
// audio device. A part left empty is not built in.
struct HostParts {
  FrontendMaker terminal;
  WindowMaker window;
  SnapshotWriter snapshots;
  CsvCommand csv;
  CsvCommand contacts;  // --export-vcard or --import-vcard, called the same way
  CsvCommand postal;    // --postal-codes, called the same way
  BuzzerSoundOpener audio;
};

// Connects the frontend to the keyboard BIOS for the run; a script that
// runs out while a headless program waits ends the run with exit code 3.
void AttachFrontend(Frontend& frontend);
void DetachFrontend();

// The buzzer as the host hears it: the bell of `bell` at the start of each
// sound (--sound=bell; none when null), the audio device (none when null)
// and the sound log (when open).
void AttachBuzzer(Frontend* bell, BuzzerSound* audio, SoundLog& log);
void DetachBuzzer();

}  // namespace host
