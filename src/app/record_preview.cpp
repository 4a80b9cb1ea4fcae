#include "app/record_preview.h"

// The main screen is not built yet, so there is no preview zone to draw.
void ShowRecordPreview() {}
