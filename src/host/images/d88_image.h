// D88 images (also .d98, .88d): a 2B0h-byte header per disk (name, write-
// protect flag at 1Ah, media type at 1Bh, the disk's size at 1Ch, then the
// offsets of 164 tracks), each track its sectors one after another, each
// sector a 16-byte header (C, H, R, N, the track's sector count, density,
// deleted mark, status, the data's size) and its data. Disks follow one
// another in one file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/images/image_file.h"

namespace host {

struct D88Disk {
  uint64_t start = 0;
  bool writeProtected = false;
  uint8_t media = 0;
  uint32_t sectorBytes = 0;
  uint32_t sectorsPerTrack = 0;
  std::vector<uint64_t> offsets;  // of each logical sector's data (track by track, R from 1)
};

// Whether the file begins with a D88 header.
bool LooksLikeD88(const ImageFile& file);
// The disks of a D88 file; false with `error` saying what is wrong.
bool ReadD88(const ImageFile& file, std::vector<D88Disk>& disks, std::string& error);

}  // namespace host
