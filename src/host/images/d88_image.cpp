#include "host/images/d88_image.h"

#include <algorithm>

#include "msdos/little_endian.h"

namespace host {
namespace {

using msdos::Le16;
using msdos::Le32;

constexpr uint32_t kHeaderBytes = 0x2B0;
constexpr int kTracks = 164;
constexpr uint64_t kAbsent = UINT64_MAX;


bool HeaderAt(const ImageFile& file, uint64_t start, uint8_t* header) {
  if (start + kHeaderBytes > file.Size() || file.Read(start, header, kHeaderBytes) != 0) return false;
  uint8_t media = header[0x1B];
  uint32_t size = Le32(header + 0x1C);
  uint32_t first = Le32(header + 0x20);
  // Media 2D, 2DD, 2HD (and the 1D, 1DD some tools write); the first
  // track right after a header of 164 or 160 tracks, or none at all.
  bool media_ok = media == 0x00 || media == 0x10 || media == 0x20 || media == 0x30 || media == 0x40;
  bool flag_ok = header[0x1A] == 0x00 || header[0x1A] == 0x10;
  return media_ok && flag_ok && size >= 0x2A0 && start + size <= file.Size() &&
         (first == 0 || first == 0x2A0 || first == kHeaderBytes);
}

}  // namespace

bool LooksLikeD88(const ImageFile& file) {
  uint8_t header[kHeaderBytes];
  return HeaderAt(file, 0, header);
}

bool ReadD88(const ImageFile& file, std::vector<D88Disk>& disks, std::string& error) {
  uint8_t header[kHeaderBytes];
  for (uint64_t start = 0; start < file.Size();) {
    if (!HeaderAt(file, start, header)) {
      error = "a D88 image whose disk " + std::to_string(disks.size() + 1) + " has a damaged header";
      return false;
    }
    D88Disk disk;
    disk.start = start;
    disk.writeProtected = header[0x1A] == 0x10;
    disk.media = header[0x1B];
    uint32_t size = Le32(header + 0x1C);
    int tracks = Le32(header + 0x20) == 0x2A0 ? 160 : kTracks;
    // Each track's sectors by R; the sectors of a track are numbered from 1.
    std::vector<std::vector<std::pair<uint32_t, uint64_t>>> byTrack(tracks);
    for (int t = 0; t < tracks; ++t) {
      uint32_t at = Le32(header + 0x20 + 4 * t);
      if (at == 0) continue;
      for (uint32_t left = 1, n = 0; n < left; ++n) {
        uint8_t s[16];
        if (at + 16 > size || file.Read(start + at, s, 16) != 0) {
          error = "a D88 image whose track " + std::to_string(t) + " runs past its disk";
          return false;
        }
        if (n == 0) left = Le16(s + 4);
        uint32_t bytes = Le16(s + 14);
        bool sized = bytes >= 128 && bytes <= 8192 && (bytes & (bytes - 1)) == 0;
        if (!sized || at + 16 + bytes > size) {
          error = "a D88 image whose track " + std::to_string(t) + " has a damaged sector header";
          return false;
        }
        if (disk.sectorBytes == 0) disk.sectorBytes = bytes;
        if (bytes == disk.sectorBytes && s[2] >= 1) byTrack[t].emplace_back(s[2], start + at + 16);
        at += 16 + bytes;
      }
    }
    for (const auto& track : byTrack)
      for (const auto& [r, offset] : track) disk.sectorsPerTrack = std::max(disk.sectorsPerTrack, r);
    int used = tracks;
    while (used > 0 && byTrack[used - 1].empty()) --used;
    disk.offsets.assign(static_cast<size_t>(used) * disk.sectorsPerTrack, kAbsent);
    for (int t = 0; t < used; ++t)
      for (const auto& [r, offset] : byTrack[t]) disk.offsets[t * disk.sectorsPerTrack + r - 1] = offset;
    disks.push_back(std::move(disk));
    start += size;
  }
  if (disks.empty()) error = "an empty D88 image";
  return !disks.empty();
}

}  // namespace host
