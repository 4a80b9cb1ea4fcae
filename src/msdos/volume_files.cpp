#include "msdos/volume_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "msdos/drives.h"
#include "msdos/failure_record.h"
#include "msdos/fat_volume.h"
#include "msdos/file_attributes.h"
#include "msdos/files.h"

namespace msdos {
namespace {

struct VolumeFile {
  bool open = false;
  bool writing = false;
  int drive = 0;
  FatEntry entry;
  uint32_t position = 0;
  FatVolume::ChainPosition chain;
  std::string name;  // the DOS name, for the failure record
};

std::array<VolumeFile, kVolumeDescriptorCount> files;

VolumeFile* Find(int fd) {
  if (!IsVolumeDescriptor(fd)) return nullptr;
  VolumeFile& f = files[static_cast<size_t>(kFirstVolumeDescriptor - fd)];
  return f.open ? &f : nullptr;
}

FatVolume* VolumeOf(const VolumeFile& f) { return DriveAt(f.drive).volume.get(); }

bool IsNul(std::string_view path) {
  size_t slash = path.find_last_of("\\/");
  std::string_view base = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
  base = base.substr(0, base.find('.'));
  return base.size() == 3 && (base[0] | 0x20) == 'n' && (base[1] | 0x20) == 'u' && (base[2] | 0x20) == 'l';
}

// After a change: put down at once outside a run.
bool Settle(FatVolume& volume, std::string_view dosPath) {
  if (LookupRunNumber() != 0) return true;
  int error = volume.Commit();
  if (error != 0) RecordFailure("writing", dosPath, error);
  return error == 0;
}

// A lookup; a fault of the disk is kept, never taken for "not there".
bool Look(FatVolume& volume, std::string_view dosPath, std::string_view path, FatLookup& found) {
  found = volume.Find(path);
  if (found.error != 0 && found.error != ENOENT) {
    RecordFailure("looking up", dosPath, found.error);
    return false;
  }
  return found.error == 0;
}

}  // namespace

bool IsVolumeDescriptor(int fd) {
  return fd <= kFirstVolumeDescriptor && fd > kFirstVolumeDescriptor - kVolumeDescriptorCount;
}

int OpenVolumeFile(std::string_view dosPath, bool appending) {
  std::string_view path;
  int drive;
  FatVolume* volume = VolumeOfPath(dosPath, path, &drive);
  if (!volume || !volume->Present()) return -1;
  if (IsNul(path)) return kNulDescriptor;
  if (appending && HoldsWildcard(path)) return -1;
  FatLookup found;
  if (!Look(*volume, dosPath, path, found) || found.root) return -1;
  VolumeFile f;
  f.drive = drive;
  f.writing = appending;
  f.name = dosPath;
  if (found.exists) {
    if (found.entry.IsDirectory() || (found.entry.attributes & kFatVolumeLabel)) return -1;
    if (appending && (found.entry.attributes & kFatReadOnly)) return -1;
    if (appending && volume->WriteProtected()) {
      RecordFailure("opening", dosPath, EROFS);
      return -1;
    }
    f.entry = found.entry;
    f.position = appending ? found.entry.size : 0;
  } else {
    if (!appending) return -1;
    if (int error = volume->Create(found.directory, found.name, f.entry); error != 0) {
      RecordFailure("creating", dosPath, error);
      return -1;
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].open) continue;
    files[i] = std::move(f);
    files[i].open = true;
    return kFirstVolumeDescriptor - static_cast<int>(i);
  }
  return -1;
}

ssize_t ReadDescriptor(int fd, void* buffer, size_t count) {
  if (!IsVolumeDescriptor(fd)) return read(fd, buffer, count);
  VolumeFile* f = Find(fd);
  FatVolume* volume = f ? VolumeOf(*f) : nullptr;
  if (!volume || f->writing) {
    errno = EBADF;
    return -1;
  }
  if (count > (1u << 30)) count = 1u << 30;
  int n = volume->ReadData(f->entry.cluster, f->entry.size, f->position, static_cast<uint8_t*>(buffer),
                           static_cast<uint32_t>(count), f->chain);
  if (n < 0) {
    errno = -n;
    return -1;
  }
  f->position += static_cast<uint32_t>(n);
  return n;
}

ssize_t WriteDescriptor(int fd, const void* buffer, size_t count) {
  if (!IsVolumeDescriptor(fd)) return write(fd, buffer, count);
  VolumeFile* f = Find(fd);
  FatVolume* volume = f ? VolumeOf(*f) : nullptr;
  if (!volume || !f->writing) {
    errno = EBADF;
    return -1;
  }
  // A FAT file ends before 4 GiB.
  if (uint64_t{f->entry.size} + count > 0xFFFFFFFFu) {
    errno = EFBIG;
    return -1;
  }
  if (int error = volume->AppendData(f->entry, static_cast<const uint8_t*>(buffer), static_cast<uint32_t>(count),
                                     f->chain);
      error != 0) {
    errno = error;
    return -1;
  }
  f->position = f->entry.size;
  return static_cast<ssize_t>(count);
}

off_t SeekDescriptor(int fd, off_t offset, int whence) {
  if (!IsVolumeDescriptor(fd)) return lseek(fd, offset, whence);
  VolumeFile* f = Find(fd);
  if (!f) {
    errno = EBADF;
    return -1;
  }
  off_t to = whence == SEEK_END ? f->entry.size + offset : whence == SEEK_CUR ? f->position + offset : offset;
  if (to < 0) {
    errno = EINVAL;
    return -1;
  }
  // A writer appends whatever the position.
  if (!f->writing) {
    f->position = static_cast<uint32_t>(to);
    f->chain = {};
  }
  return to;
}

int SyncDescriptor(int fd) {
  if (!IsVolumeDescriptor(fd)) return fsync(fd);
  VolumeFile* f = Find(fd);
  FatVolume* volume = f ? VolumeOf(*f) : nullptr;
  if (!volume) {
    errno = EBADF;
    return -1;
  }
  if (!f->writing) return 0;
  // The entry's size and first cluster go down with the FAT. Inside a run
  // the commit that follows the close (its renames and the disk reset)
  // takes the file with it: should that fail, the file never was, and no
  // temporary file is left holding the new text.
  int error = volume->UpdateEntry(f->entry);
  if (error == 0 && LookupRunNumber() == 0) error = volume->Commit();
  if (error != 0) {
    volume->Discard();
    errno = error;
    return -1;
  }
  return 0;
}

int CloseDescriptor(int fd) {
  if (!IsVolumeDescriptor(fd)) return close(fd);
  VolumeFile* f = Find(fd);
  if (!f) {
    errno = EBADF;
    return -1;
  }
  // A close writes the entry, as DOS's does, also after a failed write:
  // the clusters found so far belong to the file, and its removal frees
  // them instead of leaving them lost.
  int error = 0;
  FatVolume* volume = VolumeOf(*f);
  if (f->writing && volume && volume->Pending()) error = volume->UpdateEntry(f->entry);
  *f = VolumeFile{};
  if (error != 0) {
    errno = error;
    return -1;
  }
  return 0;
}

void ResetVolumeFiles() { files = {}; }

bool VolumeFilesOpenOn(int drive) {
  for (const VolumeFile& f : files)
    if (f.open && f.drive == drive) return true;
  return false;
}

int VolumeFileAttributes(FatVolume& volume, std::string_view dosPath, std::string_view path) {
  if (!volume.Present()) return kNotFound;
  if (IsNul(path)) return 0;
  FatLookup found;
  if (!Look(volume, dosPath, path, found)) return found.error == ENOENT ? kNotFound : kLookupFailed;
  if (!found.exists) return kNotFound;
  return found.entry.attributes & (kReadOnlyAttribute | kDirectoryAttribute);
}

bool SetVolumeFileAttributes(FatVolume& volume, std::string_view path, uint8_t attributes) {
  FatLookup found = volume.Find(path);
  if (found.error != 0 || !found.exists || found.root) return false;
  uint8_t now = found.entry.attributes;
  uint8_t wanted = (attributes & kReadOnlyAttribute) ? (now | kFatReadOnly) : (now & ~kFatReadOnly);
  if (wanted == now) return true;
  if (volume.SetAttributes(found.entry, wanted) != 0) return false;
  return Settle(volume, path);
}

bool DeleteVolumeFile(FatVolume& volume, std::string_view dosPath, std::string_view path) {
  FatLookup found;
  if (!Look(volume, dosPath, path, found) || !found.exists || found.root) return false;
  if (found.entry.IsDirectory() || (found.entry.attributes & (kFatReadOnly | kFatVolumeLabel))) return false;
  if (int error = volume.Remove(found.entry); error != 0) {
    volume.Discard();
    RecordFailure("deleting", dosPath, error);
    return false;
  }
  return Settle(volume, dosPath);
}

bool RenameVolumeFile(FatVolume& volume, std::string_view fromDos, std::string_view from, std::string_view toDos,
                      std::string_view to) {
  auto refused = [&](int error) {
    RecordRenameFailure(fromDos, toDos, error);
    return false;
  };
  if (HoldsWildcard(to)) return refused(EINVAL);
  FatLookup source = volume.Find(from);
  if (source.error != 0 || !source.exists || source.root) return refused(source.error ? source.error : ENOENT);
  FatLookup target = volume.Find(to);
  if (target.error != 0) return refused(target.error);
  if (target.exists) return refused(EEXIST);
  if (IsNul(to)) return refused(EACCES);
  if (int error = volume.Rename(source.entry, target.directory, target.name); error != 0) {
    volume.Discard();
    return refused(error);
  }
  return Settle(volume, toDos);
}

bool ExchangeVolumeFiles(FatVolume& volume, std::string_view aDos, std::string_view a, std::string_view bDos,
                         std::string_view b) {
  auto refused = [&](int error) {
    RecordExchangeFailure(aDos, bDos, error);
    return false;
  };
  FatLookup first = volume.Find(a), second = volume.Find(b);
  for (const FatLookup* found : {&first, &second}) {
    if (found->error != 0 || !found->exists || found->root) return refused(found->error ? found->error : ENOENT);
    if (found->entry.IsDirectory()) return refused(EISDIR);
  }
  if (int error = volume.Exchange(first.entry, second.entry); error != 0) {
    volume.Discard();
    return refused(error);
  }
  return Settle(volume, aDos);
}

bool SameVolumeEntry(FatVolume& volume, std::string_view a, std::string_view b) {
  FatLookup first = volume.Find(a), second = volume.Find(b);
  if (first.error != 0 || second.error != 0) return false;
  if (first.root || second.root) return first.root == second.root;
  if (first.exists != second.exists) return false;
  if (first.exists) return first.entry.sector == second.entry.sector && first.entry.offset == second.entry.offset;
  return first.directory == second.directory && first.name == second.name;
}

bool CommitVolumes() {
  bool ok = true;
  for (int i = 0; i < kDriveCount; ++i) {
    FatVolume* volume = DriveAt(i).volume.get();
    if (!volume || !volume->Pending()) continue;
    if (int error = volume->Commit(); error != 0) {
      std::string drive(1, static_cast<char>('A' + i));
      RecordFailure("writing", drive + ":\\", error);
      ok = false;
    }
  }
  return ok;
}

}  // namespace msdos
