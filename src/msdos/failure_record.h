// The file faults of a program run. The program passes such failures on
// as a result only and ends without a message of its own; the host names
// each file and the system's reason once the run is over (after the
// display is restored), one line each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace msdos {

// Keeps "VERB NAME failed: REASON" ("writing", "reading", "deleting",
// "looking up", ...; NAME the DOS name in UTF-8, REASON the text of
// `error`).
void RecordFailure(std::string_view verb, std::string_view dosPath, int error);
// Keeps "writing NAME failed: REASON".
void RecordWriteFailure(std::string_view dosPath, int error);
// Keeps "renaming FROM to TO failed: REASON".
void RecordRenameFailure(std::string_view fromPath, std::string_view toPath, int error);
// Keeps "exchanging A and B failed: REASON".
void RecordExchangeFailure(std::string_view aPath, std::string_view bPath, int error);
// Keeps "VERB the directory DIR failed: REASON" ("syncing", "looking
// up"), DIR the host's path (UTF-8): a directory has no DOS name of its
// own here.
void RecordDirectoryFailure(std::string_view verb, std::string_view hostDir, int error);
// Keeps "NAME: TEXT" (TEXT in Shift-JIS like the name): what the program
// found wrong with a file that no system call failed on.
void RecordFileNote(std::string_view dosPath, std::string_view text);
// The first failure kept, "" when there was none.
const std::string& FirstFailure();
// Every failure kept, in order, each once; a run that goes wrong keeps
// its first few (later ones mostly follow from them).
const std::vector<std::string>& Failures();
// Forgets them (a new program run).
void ClearFailures();
// The number kept, and forgetting those kept after the first `count`: a
// fault that a retry got past is no failure of the run.
size_t FailureCount();
void ForgetFailuresAfter(size_t count);

}  // namespace msdos
