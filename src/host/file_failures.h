// The file faults of the run, told once the display is closed: every way
// out of kxcv passes here, also those that end it at once (a key script
// that ran out, a snapshot that failed, the window closed).
#pragma once

namespace host {

// Writes each fault kept in the failure record as one "kxcv: " line on
// stderr, and forgets them, so that no way out tells them twice.
void ReportFileFailures();

}  // namespace host
