// Disk reset (INT 21h 0Dh): what the file services changed in directories
// (a file made, removed or renamed) is put on the disk. A close commits a
// file's data; a reset commits the names, so that a rename that has been
// done is still done after a power loss.
#pragma once

#include <string>

namespace msdos {

// Notes that the directory holding `hostPath` had an entry changed.
void NoteDirectoryChanged(const std::string& hostPath);
// Syncs every directory changed since the last reset; false when any
// sync failed (kept in the failure record). Forgets them either way.
bool ResetDisk();
// Syncs one host directory, the names in it put on the disk: 0, or the
// host's error (a file system that cannot sync a directory counts as done).
int SyncHostDirectory(const std::string& dir);
// Forgets them without syncing (a new program run).
void ForgetChangedDirectories();

}  // namespace msdos
