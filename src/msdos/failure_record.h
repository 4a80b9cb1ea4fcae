// The first failure of a file write or rename in a program run. The
// program passes such failures on as a result only and ends without a
// message of its own; the host names the file and the system's reason
// once the run is over.
#pragma once

#include <string>
#include <string_view>

namespace msdos {

// Keeps "writing NAME failed: REASON" (NAME the DOS name in UTF-8, REASON
// the text of `error`) unless a failure is kept already.
void RecordWriteFailure(std::string_view dosPath, int error);
// Keeps "renaming FROM to TO failed: REASON" likewise.
void RecordRenameFailure(std::string_view fromPath, std::string_view toPath, int error);
// The failure kept, "" when there was none.
const std::string& FirstFailure();
// Forgets it (a new program run).
void ClearFailures();

}  // namespace msdos
