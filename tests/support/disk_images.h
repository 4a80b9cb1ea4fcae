// PC-9801 disk images for the tests, made and judged by real clients:
// mtools formats them and puts files in and out, dosfstools checks them;
// the D88 container is written here from its published layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/shell_command.h"

struct FloppyGeometry {
  const char* name;
  int cylinders, heads, sectors, sectorBytes;
  const char* mformatOptions;  // beyond the geometry
  uint8_t d88Media;            // 00h 2D, 10h 2DD, 20h 2HD
};

// 2HD of 1024-byte sectors (1,261,568 bytes), 1.44 MB, 2DD of 720 KB and 640 KB.
extern const std::vector<FloppyGeometry> kFloppies;

// A shell line run with mtools' geometry check off: its exit status and output.
CommandResult RunShell(const std::string& command);

// Formats `path` as a raw image of `g`; false when mformat fails.
bool FormatRaw(const std::string& path, const FloppyGeometry& g);
// mtools on an image ("::NAME" paths inside): copy a host file in, a file
// out (its bytes, or nothing with `found` false), `mdir -b`, attributes.
bool PutFile(const std::string& image, const std::string& hostFile, const std::string& dosName);
std::string GetFile(const std::string& image, const std::string& dosName, bool* found = nullptr);
std::string ListFiles(const std::string& image, const std::string& dir = "::");
// `fsck.fat -n` on a raw image; "" when clean, else its report.
std::string FsckProblems(const std::string& image);

// The sectors of a raw image of `g` as one disk of a D88 file.
std::string D88Disk(const std::string& raw, const FloppyGeometry& g, bool writeProtected);
// A D88 disk's sectors back as a raw image (for mtools and fsck).
std::string RawOfD88Disk(const std::string& d88, int disk, const FloppyGeometry& g);

// A raw image in an FDI (Anex86) header of 4096 bytes.
std::string FdiOf(const std::string& raw, int cylinders, int heads, int sectors, int sectorBytes);

// A raw floppy image of `g` as an NFD r0 (T98-Next) image.
std::string NfdR0Of(const std::string& raw, const FloppyGeometry& g, bool writeProtected);
// The same as NFD r1: a table of where each track's IDs lie, each track's
// sector count and IDs, the data after the whole header.
std::string NfdR1Of(const std::string& raw, const FloppyGeometry& g, bool writeProtected);

// A raw floppy image of `g` as an ImageDisk dump (header, then each
// track's mode, C, H, sectors, size code, sector map and sector records)
// and as an uncompressed TeleDisk dump (header, comment, tracks of
// sector headers and data blocks).
std::string ImdOf(const std::string& raw, const FloppyGeometry& g);
std::string Td0Of(const std::string& raw, const FloppyGeometry& g);

// A PC-9801 hard disk of 512-byte sectors, 8 heads and 17 sectors a track:
// the IPL sector, the partition table in sector 1, each partition from a
// cylinder's start, the first from cylinder 1. `partitions`: raw volumes
// (FormatPartition), each padded to whole cylinders.
constexpr int kHdHeads = 8, kHdSectors = 17;
std::string HardDisk(const std::vector<std::string>& partitions);
// Formats `path` as a FAT volume of `sectors` 512-byte sectors on that
// geometry, `hidden` sectors before it.
bool FormatPartition(const std::string& path, int sectors, long hidden);
// Where partition `n` (from 1) of such a disk begins, in bytes.
size_t PartitionStart(const std::vector<std::string>& partitions, int n);
// A hard disk in an HDI (Anex86) or NHD (T98-Next) header.
std::string HdiOf(const std::string& disk);
std::string NhdOf(const std::string& disk);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
