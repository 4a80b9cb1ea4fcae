// The record preview of the main screen.
#pragma once

// Shows the record in the preview zone of the main screen.
void ShowRecordPreview();
