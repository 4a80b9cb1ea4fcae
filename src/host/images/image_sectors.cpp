#include "host/images/image_sectors.h"

#include <cerrno>

namespace host {

constexpr uint64_t kAbsent = UINT64_MAX;

ImageSectors::ImageSectors(std::shared_ptr<ImageFile> file, uint32_t sectorBytes, std::vector<uint64_t> offsets,
                           bool writeProtected)
    : file_(std::move(file)), sectorBytes_(sectorBytes), offsets_(std::move(offsets)), writeProtected_(writeProtected) {}

std::unique_ptr<ImageSectors> ImageSectors::Run(std::shared_ptr<ImageFile> file, uint64_t start, uint32_t sectorBytes,
                                                uint32_t count, bool writeProtected) {
  std::vector<uint64_t> offsets(count);
  for (uint32_t i = 0; i < count; ++i) offsets[i] = start + uint64_t{i} * sectorBytes;
  return std::make_unique<ImageSectors>(std::move(file), sectorBytes, std::move(offsets), writeProtected);
}

int ImageSectors::Read(uint32_t sector, uint8_t* out) {
  // A sector the image lacks reads as a disk's missing sector would.
  if (sector >= offsets_.size() || offsets_[sector] == kAbsent) return EIO;
  return file_->Read(offsets_[sector], out, sectorBytes_);
}

int ImageSectors::WriteLoose(uint32_t sector, const uint8_t* in) {
  if (WriteProtected()) return EROFS;
  if (sector >= offsets_.size() || offsets_[sector] == kAbsent) return EIO;
  return file_->WriteLoose(offsets_[sector], in, sectorBytes_);
}

int ImageSectors::Commit(const std::vector<msdos::SectorWrite>& sectors) {
  if (WriteProtected()) return EROFS;
  std::vector<ByteWrite> writes;
  for (const auto& [sector, bytes] : sectors) {
    if (sector >= offsets_.size() || offsets_[sector] == kAbsent) return EIO;
    writes.emplace_back(offsets_[sector], bytes);
  }
  return file_->Commit(writes);
}

}  // namespace host
