#include "host/images/open_image.h"

#include <sys/stat.h>

#include <array>

#include "host/images/d88_image.h"
#include "host/images/image_file.h"
#include "host/images/image_sectors.h"

namespace host {
namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Raw floppy images, known by their size alone.
struct RawFloppy {
  uint64_t bytes;
  uint32_t sectorBytes;
  const char* name;
};
constexpr std::array<RawFloppy, 4> kRawFloppies{{
    {1261568, 1024, "raw 2HD image of 1024-byte sectors (1,261,568 bytes)"},
    {1474560, 512, "raw 1.44 MB image (1,474,560 bytes)"},
    {737280, 512, "raw 2DD image of 720 KB (737,280 bytes)"},
    {655360, 512, "raw 2DD image of 640 KB (655,360 bytes)"},
}};

std::string WithThousands(uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::unique_ptr<OpenedImage> Mount(std::unique_ptr<msdos::SectorDevice> device, std::string form, bool floppy,
                                   std::string& error) {
  std::string why;
  std::unique_ptr<msdos::FatVolume> volume = msdos::FatVolume::Mount(std::move(device), why);
  if (!volume) {
    error = "a " + form + " with no FAT volume kxcv reads: " + why;
    return nullptr;
  }
  auto opened = std::make_unique<OpenedImage>();
  opened->volume = std::move(volume);
  opened->floppy = floppy;
  opened->form = std::move(form);
  return opened;
}

}  // namespace

void SplitImageName(const std::string& spec, std::string& path, int& number) {
  path = spec;
  number = 1;
  size_t hash = spec.rfind('#');
  if (hash == std::string::npos || hash + 1 == spec.size() || IsRegularFile(spec)) return;
  int n = 0;
  for (size_t i = hash + 1; i < spec.size(); ++i) {
    if (spec[i] < '0' || spec[i] > '9' || n > 1000) return;
    n = n * 10 + (spec[i] - '0');
  }
  if (n < 1) return;
  path = spec.substr(0, hash);
  number = n;
}

bool IsImagePath(const std::string& spec) {
  std::string path;
  int number;
  SplitImageName(spec, path, number);
  return IsRegularFile(path);
}

std::unique_ptr<OpenedImage> OpenDiskImage(const std::string& path, int number, std::string& error) {
  std::shared_ptr<ImageFile> file = ImageFile::Open(path, error);
  if (!file) return nullptr;
  if (LooksLikeD88(*file)) {
    std::vector<D88Disk> disks;
    if (!ReadD88(*file, disks, error)) return nullptr;
    if (number > static_cast<int>(disks.size())) {
      error = "a D88 image of " + std::to_string(disks.size()) + " disk" + (disks.size() == 1 ? "" : "s") +
              ", no disk " + std::to_string(number);
      return nullptr;
    }
    D88Disk& disk = disks[static_cast<size_t>(number - 1)];
    if (disk.sectorBytes == 0) {
      error = "a D88 image whose disk " + std::to_string(number) + " is unformatted";
      return nullptr;
    }
    auto device = std::make_unique<ImageSectors>(file, disk.sectorBytes, std::move(disk.offsets), disk.writeProtected);
    return Mount(std::move(device), "D88 image" + (disks.size() > 1 ? " (disk " + std::to_string(number) + ")" : ""),
                 true, error);
  }
  for (const RawFloppy& raw : kRawFloppies) {
    if (file->Size() != raw.bytes) continue;
    if (number != 1) {
      error = std::string("a ") + raw.name + ", which holds one disk only";
      return nullptr;
    }
    auto device =
        ImageSectors::Run(file, 0, raw.sectorBytes, static_cast<uint32_t>(raw.bytes / raw.sectorBytes), false);
    return Mount(std::move(device), raw.name, true, error);
  }
  error = "a file of " + WithThousands(file->Size()) +
          " bytes with neither a D88 header nor the size of a raw floppy image";
  return nullptr;
}

}  // namespace host
