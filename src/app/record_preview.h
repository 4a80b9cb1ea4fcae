// The record preview of the main screen: what each CSV column carries.
#pragma once

// Rows 12 to 24: the field of the record each position of the sequence
// names, blank for Null. Nothing is drawn in a batch run.
void ShowRecordPreview();

// The preview of the entry a conversion has just taken: drawn when the
// host is about to present the screen (once: the entries after it until
// the presentation are kept too), otherwise kept (a copy of the record)
// until then or until FlushRecordPreview. Drawing it after each of
// a hundred thousand entries would cost more than converting them, and
// only what is presented can be seen.
void PreviewEntry();
// Draws a kept preview: before anything else is shown (a message box) and
// when the conversion ends, so that the screen is what drawing after every
// entry would have left.
void FlushRecordPreview();
