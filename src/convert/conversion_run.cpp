#include "convert/conversion_run.h"

#include <string>

#include "app/app_state.h"
#include "app/message_box.h"
#include "app/message_texts.h"
#include "app/record_preview.h"
#include "convert/channels.h"
#include "convert/csv.h"
#include "convert/data_file.h"
#include "msdos/drives.h"
#include "msdos/failure_record.h"

namespace {

void ShowError(const char* text) { MessageBox(0, 0, 0, kErrorTitle, text, kErrorStyle); }

// Opening the output deletes a stale temporary file and committing it
// the old backup: when either name is the input, the input would go.
bool EndangersInput(const char* output) {
  std::string_view input = Text(App.InputNames[App.Mode]);
  return SameFile(SiblingName(output, "$$$"), input) || SameFile(SiblingName(output, "bak"), input);
}

// 0 the output is open on channel 2; -1 refused or failed (message shown,
// all channels aborted). A later piece deletes an old file of its name
// (the run's backup is taken), so that file must not be the input either.
int OpenOutputPiece(bool later) {
  const char* name = App.OutputNames[App.Mode].data();
  // A directory is no output: the commit would rename it to the backup
  // name and put a file in its place ("." or "A:" would be the drive's own).
  bool refused = IsDirectory(name) || EndangersInput(name) ||
                 (later && SameFile(name, Text(App.InputNames[App.Mode])));
  if (refused || OpenChannel(name, kReplaceKind, 2) != kOpened) {
    ShowError(kOutputFailedText);
    CloseAllChannels(kAbort);
    return -1;
  }
  return 0;
}

int ReadEntry() { return App.Mode == kCsvToData ? ReadCsvEntry() : ReadDataEntry(); }
int WriteEntry() { return App.Mode == kCsvToData ? WriteDataEntry() : WriteCsvEntry(); }

// Ends the piece being written and opens the next one under its numbered
// name; 0, or -1 with all channels closed.
int NextPiece(int piece) {
  // A piece whose text did not all reach the disk fails the run: the
  // pieces after it would otherwise stand beside a hole.
  if (WriteLine(kEndLine, 2) != 0 || CloseChannel(kCommit, 2) != 0) return -1;
  NumberedName(App.OutputNames[App.Mode], piece);
  if (OpenOutputPiece(true) != 0) {
    CloseAllChannels(kAbort);
    ShowError(kFaultText);
    return -1;
  }
  return 0;
}

// An address data file that ends inside an entry fails the run, and
// nothing on the screen says so: the host tells the user where (a failed
// read has its own reason, kept where it happened).
void NoteCutEntry() {
  if (App.Mode != kDataToCsv || Channel(1).readFailed) return;
  msdos::RecordFileNote(Text(App.InputNames[App.Mode]), CutEntryNote(EntryLine));
}

// The run itself, between the first commit of its series and the last.
int ConvertEntries() {
  PieceCount = 0;
  // A first piece that is itself a numbered piece (the slot names the last
  // piece of an earlier split run) is followed by the next numbers: from
  // .001 the later pieces would replace the first one.
  int piece = PieceNumber(Text(App.OutputNames[App.Mode]));
  int result;
  for (;;) {
    result = ReadEntry();
    if (result < 0) NoteCutEntry();
    if (result != 0) break;
    if (WriteEntry() != 0) {
      result = -1;
      break;
    }
    if (App.Mode == kCsvToData && PieceCount >= kPieceEntries) {
      PieceCount = 0;
      ++piece;
      if (piece > kLastPiece) {
        ShowError(kTooManyPiecesText);
        result = -1;
        break;
      }
      if (NextPiece(piece) != 0) {
        CloseAllChannels(kAbort);
        FlushRecordPreview();
        return -1;
      }
    }
    PreviewEntry();
  }
  FlushRecordPreview();
  if (result == 1) {
    result = 0;
    if (App.Mode == kCsvToData && WriteLine(kEndLine, 2) != 0) result = -1;
  }
  if (result == -1) {
    CloseAllChannels(kAbort);
  } else if (CloseAllChannels(kCommit) != 0) {
    result = -1;
  }
  return result;
}

}  // namespace

int OpenInput() {
  App.ColumnCount = static_cast<int16_t>(ColumnCount(App.Sequence));
  if (OpenChannel(App.InputNames[App.Mode].data(), kReadKind, 1) != kOpened) {
    ShowError(kInputUnreadableText);
    return -1;
  }
  if (ChannelSize(1) == 0) {
    CloseAllChannels(kAbort);
    ShowError(kInputEmptyText);
    return -1;
  }
  return 0;
}

int OpenOutput() { return OpenOutputPiece(false); }

int RunConversion() {
  // The backup keeps the first file the run replaced, the one the user
  // named when there was one; the pieces would otherwise take turns in it.
  BeginBackupSeries();
  // A split run looks up a dozen names for every piece, all in the
  // output's directory: one listing of it serves them.
  msdos::BeginLookupRun();
  int result = ConvertEntries();
  msdos::EndLookupRun();
  EndBackupSeries();
  return result;
}

int LoadPreview() {
  int opened = OpenInput();
  if (opened != 0) return opened;
  ReadEntry();
  CloseChannel(kCommit, 1);
  ShowRecordPreview();
  return 0;
}
