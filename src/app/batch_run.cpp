#include "app/batch_run.h"

#include "app/app_state.h"
#include "app/message_box.h"
#include "app/message_texts.h"
#include "app/startup_state.h"
#include "convert/channels.h"
#include "convert/conversion_run.h"

int RunBatch(Arguments args) {
  ReadStartUpState(args);
  // Set after the start values, which clear it; nothing before this point
  // shows a box.
  App.BatchRun = 1;
  FinishStartUpState(args);
  if (FileExists(Text(App.InputNames[App.Mode])) == 0) {
    MessageBox(0, 0, 0, kErrorTitle, kFileNotFoundText, kErrorStyle);
    return 1;
  }
  if (OpenInput() != 0 || OpenOutput() != 0) return 1;
  return RunConversion() == 0 ? 0 : 1;
}
