// Drives for runs of the whole program over random keys: a directory that
// holds one host directory per drive, filled with good and damaged address
// data and CSV files, beside a canary that no run may touch; and the check
// of what a run left there.
#pragma once

#include <map>
#include <string>
#include <vector>

// Every file and directory under a root: the path relative to it ("a/X.DAT",
// directories end in "/"), its bytes and whether it was read-only.
struct TreeEntry {
  std::string bytes;
  bool readOnly = false;
};
using TreeFiles = std::map<std::string, TreeEntry>;

// The drive directories under the root and their kinds.
constexpr char kFloppyDir[] = "b";         // B:, a floppy drive
constexpr char kEjectedFloppyDir[] = "b-out";  // where its disk is while out
// --drive specs for the drives under `root`: A: fixed, B: floppy, C: CD-ROM,
// E: fixed and empty (D: left out).
std::vector<std::string> ProgramDriveSpecs(const std::string& root);

// Empties `root` and fills it: the drives' files and the canary.
void MakeProgramDrives(const std::string& root);
// Puts the floppy disk out of drive B: or back in.
void ToggleFloppyDisk(const std::string& root);
// Puts the floppy disk back if it is out.
void InsertFloppyDisk(const std::string& root);
TreeFiles ReadTree(const std::string& root);

// What is wrong with `after`, a run's leftovers, against `before`; empty
// when every file is as it was or a complete conversion, a backup holds an
// earlier file or conversion, no temporary file is left unless the run was
// cut off (`cutOff`: the keys ran out), and nothing beside the drives changed.
std::string CheckProgramDrives(const TreeFiles& before, const TreeFiles& after, bool cutOff);

// The checks' parts, for their own tests: whether bytes are a whole
// address data piece as the program writes it, or lines of the program's
// CSV; the entries a reader finds in a file of either kind.
bool IsCompleteDataFile(const std::string& bytes);
bool IsProgramCsv(const std::string& bytes);
int DataEntryCount(const std::string& bytes);  // -1: it ends inside an entry
int LineCount(const std::string& bytes);
