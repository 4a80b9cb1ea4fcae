// Our DOS's own FAT driver: a FAT12 or FAT16 volume on a sector device.
// The boot sector's BPB gives the layout (or, on an old disk without one,
// the device's geometry and the media byte in the FAT); the FAT is held in
// memory; directory sectors and every sector a committed file uses change
// in memory only until Commit puts them, and both FAT copies, down as one.
// A new file's data goes straight into clusters that are free on the disk.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "msdos/fat_names.h"
#include "msdos/sector_device.h"

namespace msdos {

constexpr uint8_t kFatReadOnly = 0x01;
constexpr uint8_t kFatVolumeLabel = 0x08;
constexpr uint8_t kFatDirectory = 0x10;
constexpr uint8_t kFatArchive = 0x20;
constexpr uint8_t kFatLongName = 0x0F;

// A short directory entry and where it lies.
struct FatEntry {
  uint32_t sector = 0;
  uint16_t offset = 0;  // of its 32 bytes in the sector
  uint16_t directory = 0;  // the cluster of the directory holding it, 0 the root
  ShortName name{};
  uint8_t attributes = 0;
  uint16_t cluster = 0;
  uint32_t size = 0;
  uint16_t time = 0, date = 0;
  bool IsDirectory() const { return attributes & kFatDirectory; }
};

// What a path names: `error` 0 and `exists` with `entry`; 0 and not
// `exists` when only the last component is missing (`name` may be made in
// `directory`); else ENOENT (a directory on the way is missing, or a name
// has no 8.3 form) or the device's error.
struct FatLookup {
  int error = 0;
  bool exists = false;
  bool root = false;        // the path is the root directory itself
  FatEntry entry;
  uint16_t directory = 0;   // the cluster of the directory holding it, 0 the root
  ShortName name{};
};

struct FatGeometry {
  uint32_t sectorBytes, clusterSectors, reservedSectors, fatCount, rootEntries, totalSectors, fatSectors;
  uint8_t media;
};

class FatVolume {
 public:
  // The volume on `device`; nullptr with `error` saying what was found.
  static std::unique_ptr<FatVolume> Mount(std::unique_ptr<SectorDevice> device, std::string& error);

  // A floppy drive's volume without a disk in: every lookup finds nothing
  // until Insert.
  static std::unique_ptr<FatVolume> Empty() { return std::unique_ptr<FatVolume>(new FatVolume); }
  // Another disk: its volume replaces this one's; false (no disk then)
  // with `error` set when it holds none.
  bool Insert(std::unique_ptr<SectorDevice> device, std::string& error);
  void Eject();
  // The disk's device, the volume left without a disk.
  std::unique_ptr<SectorDevice> TakeDevice() {
    std::unique_ptr<SectorDevice> device = std::move(device_);
    Eject();
    return device;
  }
  bool HasDisk() const { return device_ != nullptr; }

  bool WriteProtected() const { return !device_ || device_->WriteProtected(); }
  bool Present() const { return device_ && device_->Present(); }
  bool ChangedElsewhere() { return device_ && device_->ChangedElsewhere(); }
  bool IsFat12() const { return fat12_; }
  const FatGeometry& Geometry() const { return g_; }
  uint32_t ClusterBytes() const { return g_.clusterSectors * g_.sectorBytes; }
  uint32_t FreeClusters() const;

  // `path`: Shift-JIS components separated by '\' or '/', no drive.
  FatLookup Find(std::string_view path);
  // The short entries of a directory (0 the root), in order, without the
  // free ones, long-name parts and the volume label. 0 or an error.
  int List(uint16_t directory, std::vector<FatEntry>& entries);

  // Each 0 or the error a DOS would give as the host's (ENOSPC for a full
  // disk or root directory, EROFS for a write-protected disk).
  int Create(uint16_t directory, const ShortName& name, FatEntry& made);
  int Remove(const FatEntry& entry);  // its clusters freed, its long name with it
  int Rename(const FatEntry& entry, uint16_t directory, const ShortName& name);
  int Exchange(const FatEntry& a, const FatEntry& b);
  int SetAttributes(const FatEntry& entry, uint8_t attributes);
  // Writes the entry's first cluster and size back (a file being written).
  int UpdateEntry(const FatEntry& entry);

  // Where a file's reader or writer is in its chain, so that reading on,
  // or appending, does not walk the chain from its start each time.
  struct ChainPosition {
    uint32_t index = 0;    // of `cluster` in the chain
    uint16_t cluster = 0;  // 0: not known
  };
  // File data: bytes read, or minus the error.
  int ReadData(uint16_t first, uint32_t size, uint32_t offset, uint8_t* out, uint32_t count, ChainPosition& at);
  // Appends `count` bytes at `entry.size` (clusters found as needed;
  // `entry` follows; `tail` the chain's last cluster once known). 0 or the
  // error; ENOSPC when the disk is full.
  int AppendData(FatEntry& entry, const uint8_t* in, uint32_t count, ChainPosition& tail);

  // Puts every change since the last commit on the disk as one; 0 or the
  // device's error, the changes then dropped.
  int Commit();
  bool Pending() const { return !pending_.empty() || fat_ != committedFat_; }
  // Drops the changes since the last commit.
  void Discard();

 private:
  FatVolume() = default;
  int Load();
  int Meta(uint32_t sector, const uint8_t*& out);
  int MetaForWrite(uint32_t sector, uint8_t*& out);
  int DirectorySectors(uint16_t directory, std::vector<uint32_t>& sectors);
  int WriteEntryBytes(const FatEntry& entry, const uint8_t* bytes32);
  int RemoveLongName(const FatEntry& entry);
  int Allocate(uint16_t after, uint16_t& cluster);
  void FreeChain(uint16_t first);
  uint32_t ClusterSector(uint16_t cluster) const { return dataStart_ + (cluster - 2u) * g_.clusterSectors; }
  bool EndOfChain(uint16_t value) const { return value >= (fat12_ ? 0xFF8 : 0xFFF8); }
  uint16_t EndMark() const { return fat12_ ? 0xFFF : 0xFFFF; }
  std::vector<uint8_t> EncodeFat() const;
  int WriteDataSector(uint16_t cluster, uint32_t sector, const uint8_t* bytes);
  int ReadDataSector(uint32_t sector, uint8_t* out);

  std::unique_ptr<SectorDevice> device_;
  FatGeometry g_{};
  bool fat12_ = false;
  uint32_t rootStart_ = 0, rootSectors_ = 0, dataStart_ = 0, clusters_ = 0;
  std::vector<uint16_t> fat_, committedFat_;
  std::vector<uint8_t> fatBytes_;  // copy 1 as on the disk
  std::map<uint32_t, std::vector<uint8_t>> clean_;    // sectors read, as on the disk
  std::map<uint32_t, std::vector<uint8_t>> pending_;  // sectors changed since the commit
  uint16_t nextFree_ = 2;
};

// Whether a 512-byte boot sector's BPB describes a FAT12/16 volume.
bool ReadBpb(const uint8_t* boot, FatGeometry& g);

}  // namespace msdos
