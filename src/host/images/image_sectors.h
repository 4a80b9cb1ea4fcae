// The sector devices of the containers: where each logical sector of a
// volume lies in the image file. A raw image, an HDI's or NHD's data and
// an FDI's lie in one run; a D88's sectors each follow a header of their
// own, track by track.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/images/image_file.h"
#include "msdos/sector_device.h"

namespace host {

class ImageSectors : public msdos::SectorDevice {
 public:
  // `offsets[i]`: where sector i begins in the file, or UINT64_MAX for a
  // sector the image does not hold (an unformatted track).
  ImageSectors(std::shared_ptr<ImageFile> file, uint32_t sectorBytes, std::vector<uint64_t> offsets,
               bool writeProtected);
  // Sectors one after another from `start`.
  static std::unique_ptr<ImageSectors> Run(std::shared_ptr<ImageFile> file, uint64_t start, uint32_t sectorBytes,
                                           uint32_t count, bool writeProtected);

  uint32_t SectorBytes() const override { return sectorBytes_; }
  uint32_t SectorCount() const override { return static_cast<uint32_t>(offsets_.size()); }
  bool WriteProtected() const override { return writeProtected_ || file_->ReadOnly(); }
  bool Present() const override { return file_->Present(); }
  bool ChangedElsewhere() override { return file_->ChangedElsewhere(); }
  int Read(uint32_t sector, uint8_t* out) override;
  int WriteLoose(uint32_t sector, const uint8_t* in) override;
  int Commit(const std::vector<msdos::SectorWrite>& sectors) override;

 private:
  std::shared_ptr<ImageFile> file_;
  uint32_t sectorBytes_;
  std::vector<uint64_t> offsets_;
  bool writeProtected_;
};

}  // namespace host
