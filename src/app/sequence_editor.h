// The Edit command: which field each of the seven CSV columns carries,
// chosen on the sequence table and the field-name row of the main screen.
#pragma once

// Sequence changes live while editing; RETURN keeps it, ESC or the space
// bar puts it back as it was. The preview is loaded before and after.
void SequenceEditor();
