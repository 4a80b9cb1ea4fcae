// The record preview of the main screen: what each CSV column carries.
#pragma once

// Rows 12 to 24: the field of the record each position of the sequence
// names, blank for Null. Nothing is drawn in a batch run.
void ShowRecordPreview();
