// The DOS file services on a drive that is a FAT volume: the same calls
// as on a host directory (files.h, text_stream.h, file_attributes.h,
// disk_buffers.h), which hand a path on this kind of drive to these.
// An open file on a volume is a descriptor at or below
// kFirstVolumeDescriptor; the Descriptor calls below take either kind.
//
// When changes go down: a written file at its close (a DOS close commits
// the file), everything at a disk reset, and outside a conversion run each
// change at once. Inside a run the changes since the last commit wait for
// the next; a run's end commits what is left.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string_view>

namespace msdos {

class FatVolume;

constexpr int kFirstVolumeDescriptor = -1000;
constexpr int kVolumeDescriptorCount = 40;
bool IsVolumeDescriptor(int fd);

// An existing regular file for reading, or (`appending`) for appending,
// made empty when missing. The descriptor, kNulDescriptor for the NUL
// device, or -1 (the failure kept in the record when it is one).
int OpenVolumeFile(std::string_view dosPath, bool appending);

// As read, write, lseek, fsync and close: -1 with errno set on failure.
ssize_t ReadDescriptor(int fd, void* buffer, size_t count);
ssize_t WriteDescriptor(int fd, const void* buffer, size_t count);
off_t SeekDescriptor(int fd, off_t offset, int whence);
int SyncDescriptor(int fd);
int CloseDescriptor(int fd);
// Closes every volume file without committing (a new program run).
void ResetVolumeFiles();
// Whether a file of the drive's volume is open.
bool VolumeFilesOpenOn(int drive);

int VolumeFileAttributes(FatVolume& volume, std::string_view dosPath, std::string_view path);
bool SetVolumeFileAttributes(FatVolume& volume, std::string_view path, uint8_t attributes);
bool DeleteVolumeFile(FatVolume& volume, std::string_view dosPath, std::string_view path);
bool RenameVolumeFile(FatVolume& volume, std::string_view fromDos, std::string_view from, std::string_view toDos,
                      std::string_view to);
bool ExchangeVolumeFiles(FatVolume& volume, std::string_view aDos, std::string_view a, std::string_view bDos,
                         std::string_view b);
bool SameVolumeEntry(FatVolume& volume, std::string_view a, std::string_view b);

// Commits every volume's changes; false when any failed (kept in the
// failure record; that volume's changes are dropped).
bool CommitVolumes();

}  // namespace msdos
