// DOS drives A: to Z:, each mapped to a host directory or to a FAT volume
// in a disk image, and the resolution of DOS paths to host paths through
// the directories.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace msdos {

class FatVolume;
class SectorDevice;

enum class DriveKind { Fixed, Floppy, Cdrom };

struct Drive {
  bool mapped = false;
  std::string hostDir;  // absolute, without a trailing slash (except "/"); an image's file
  DriveKind kind = DriveKind::Fixed;
  std::shared_ptr<FatVolume> volume;  // set: the drive is this volume, not hostDir
  // A floppy image's disk again once its file is back or replaced; null
  // when there is none.
  std::function<std::unique_ptr<SectorDevice>()> reopen;
};

constexpr int kDriveCount = 26;

void ResetDrives();
// letter 'A' to 'Z' (either case); false for any other letter.
bool MapDrive(char letter, std::string hostDir, DriveKind kind);
// Maps the letter to a FAT volume; `imagePath` names it in messages.
bool MapVolumeDrive(char letter, std::string imagePath, std::shared_ptr<FatVolume> volume, DriveKind kind,
                    std::function<std::unique_ptr<SectorDevice>()> reopen = nullptr);
// The volume a DOS path's drive is, with `rest` the path without its
// drive; nullptr for a drive that is a host directory or is not mapped.
FatVolume* VolumeOfPath(std::string_view dosPath, std::string_view& rest, int* drive = nullptr);
const Drive& DriveAt(int index);  // 0 = A:
int CurrentDrive();               // 0 = A:; A: after ResetDrives
// Makes a mapped drive the current one; false (nothing changes) otherwise.
bool SetCurrentDrive(int index);
// Whether the drive's host directory is there: an existing directory whose
// owner may read it (a floppy drive without it has no disk in); for a
// volume, whether its image file is there.
bool DriveDirectoryPresent(int index);

struct HostPath {
  std::string path;   // the host file or directory
  bool exists;        // every component was found
  bool nulDevice;     // the name is the NUL device
};

// A DOS path (Shift-JIS) to its host path. Components are matched to host
// names without regard to case, an exact match first; "." and ".." are
// resolved by name and never climb above the drive's root. When only the
// last component is missing the path names a file that could be created,
// under the name as given. Nothing when the drive is not mapped, a
// directory on the way is missing or a name does not convert to UTF-8.
std::optional<HostPath> ResolvePath(std::string_view dosPath);
// The host's error when the last ResolvePath gave nothing because the host
// failed to answer (an I/O error reading a directory, a search refused),
// which is kept in the failure record as "looking up NAME failed"; 0 when
// it gave nothing for a reason of its own (no drive, a missing directory,
// a name that does not convert) or gave a path.
int LookupFault();

// Whether the path holds a wildcard, "*" or "?": DOS refuses to create or
// rename to such a name. (No Shift-JIS trail byte is either of them.)
bool HoldsWildcard(std::string_view dosPath);

// Whether two DOS paths name the same host entry: their host paths are
// equal once the directories are made canonical (two drives, or a link,
// may lead to one directory). The last component is not followed: a link
// there is an entry of its own. false when either does not resolve.
bool SameHostEntry(std::string_view a, std::string_view b);

// A run of lookups: one conversion, which looks up a thousand names in its
// output directory. Inside it the listing of a directory, read at the
// run's first lookup there, answers every later lookup in it without asking
// the host, canonical directories are kept, and so is what each path
// resolved to until this layer next changes an entry of a name on its way
// (in any case, in any directory); this layer's own changes
// keep the listing true, and a file another program makes meanwhile under a
// name the run creates still stops the rename onto it. Outside a run every
// lookup asks the host, so a file put in by hand is seen at once.
void BeginLookupRun();
void EndLookupRun();
// A number of the run going on, different for every run; 0 outside one.
unsigned LookupRunNumber();

// Tell the resolution that this layer created, or removed, the entry at
// `hostPath`: it keeps a listing of the directory it last searched.
void NoteEntryAdded(const std::string& hostPath);
void NoteEntryRemoved(const std::string& hostPath);

}  // namespace msdos
