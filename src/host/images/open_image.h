// A disk image named on the command line, as a FAT volume: its container
// recognised by its content (a D88, NHD, NFD r0 or r1, FDI or HDI header,
// an ImageDisk or TeleDisk dump; otherwise a raw floppy by its size, or a
// raw hard disk), the disk or partition `IMAGE#N` names (the first by
// default).
#pragma once

#include <memory>
#include <string>

#include "msdos/fat_volume.h"

namespace host {

struct OpenedImage {
  std::shared_ptr<msdos::FatVolume> volume;
  bool floppy = false;  // a floppy's container, not a hard disk's
  std::string form;     // "D88", "raw 2HD (1,261,568 bytes)", ...
};

// Splits "FILE#N" when FILE is a file and N a number from 1; otherwise the
// whole as the file, disk 1.
void SplitImageName(const std::string& spec, std::string& path, int& number);
// Whether `path` (without #N) names a regular file: an image, not a directory.
bool IsImagePath(const std::string& spec);
// The volume, or nullptr with `error` naming what was found.
std::unique_ptr<OpenedImage> OpenDiskImage(const std::string& path, int number, std::string& error);
// A byte count as the messages and listings write it: 1,261,568.
std::string WithThousands(uint64_t n);

}  // namespace host
