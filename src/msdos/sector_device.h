// The storage under a FAT volume: numbered sectors of one size, as a disk
// image's container gives them (host/images/). The volume writes in two
// ways: a sector that no committed file or directory uses (a new file's
// data) goes straight down; everything else waits for a commit, which puts
// it on the medium as one: after a failure or a kill, all of it or none.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace msdos {

using SectorWrite = std::pair<uint32_t, std::vector<uint8_t>>;

class SectorDevice {
 public:
  virtual ~SectorDevice() = default;
  virtual uint32_t SectorBytes() const = 0;
  virtual uint32_t SectorCount() const = 0;
  // The disk's write-protect tab (a D88's flag, a read-only image file).
  virtual bool WriteProtected() const = 0;
  // Whether the disk is in: the image file is there.
  virtual bool Present() const = 0;
  // Whether another program has written the disk since this one last
  // looked or wrote (the image's time stamp or size moved): once for each
  // change.
  virtual bool ChangedElsewhere() { return false; }
  // Each 0, or the host's error.
  virtual int Read(uint32_t sector, uint8_t* out) = 0;
  virtual int WriteLoose(uint32_t sector, const uint8_t* in) = 0;
  virtual int Commit(const std::vector<SectorWrite>& sectors) = 0;
};

}  // namespace msdos
