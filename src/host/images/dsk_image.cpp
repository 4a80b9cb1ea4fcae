#include "host/images/dsk_image.h"

#include <cerrno>
#include <cstring>
#include <vector>

#ifdef KXCV_LIBDSK
// clang-format off
#include <stddef.h>  // libdsk.h uses size_t without including it
#include <libdsk.h>
// clang-format on
#endif

namespace host {

const char* DumpKind(const ImageFile& file) {
  uint8_t h[4];
  if (file.Size() < 16 || file.Read(0, h, 4) != 0) return nullptr;
  if (std::memcmp(h, "IMD ", 4) == 0) return "ImageDisk dump";
  // "TD" plain, "td" with advanced compression; then a volume sequence
  // byte, a check signature and the version.
  if ((std::memcmp(h, "TD", 2) == 0 || std::memcmp(h, "td", 2) == 0) && h[2] == 0) return "TeleDisk dump";
  return nullptr;
}

const char* Article(const char* kind) { return std::strchr("AEFHINOU", kind[0]) != nullptr ? "an " : "a "; }

#ifdef KXCV_LIBDSK
namespace {

// The PC-9801's floppies, the fullest tracks first, so that a disk of
// fewer sectors fails at its last one.
struct DumpGeometry {
  const char* name;
  dsk_pcyl_t cylinders;
  dsk_psect_t sectors;
  size_t sectorBytes;
  dsk_rate_t rate;
};
constexpr DumpGeometry kGeometries[] = {
    {"1.44 MB", 80, 18, 512, RATE_HD},
    {"2HD", 77, 8, 1024, RATE_HD},
    {"2DD 720 KB", 80, 9, 512, RATE_SD},
    {"2DD 640 KB", 80, 8, 512, RATE_SD},
};

void Quiet(const char*) {}
void QuietEnd() {}

// The whole disk in `g`, or false at its first sector that will not read.
bool ReadAll(DSK_PDRIVER drive, const DumpGeometry& g, std::vector<uint8_t>& data) {
  DSK_GEOMETRY geometry{};
  geometry.dg_sidedness = SIDES_ALT;
  geometry.dg_cylinders = g.cylinders;
  geometry.dg_heads = 2;
  geometry.dg_sectors = g.sectors;
  geometry.dg_secbase = 1;
  geometry.dg_secsize = g.sectorBytes;
  geometry.dg_datarate = g.rate;
  geometry.dg_rwgap = g.sectorBytes == 1024 ? 0x35 : 0x2A;
  geometry.dg_fmtgap = g.sectorBytes == 1024 ? 0x74 : 0x50;
  geometry.dg_fm = RECMODE_MFM;
  data.assign(size_t{g.cylinders} * 2 * g.sectors * g.sectorBytes, 0);
  // The last sector first: a smaller disk fails there at once.
  if (dsk_pread(drive, &geometry, &data[data.size() - g.sectorBytes], g.cylinders - 1, 1, g.sectors) != DSK_ERR_OK)
    return false;
  uint8_t* at = data.data();
  for (dsk_pcyl_t c = 0; c < g.cylinders; ++c)
    for (dsk_phead_t h = 0; h < 2; ++h)
      for (dsk_psect_t s = 1; s <= g.sectors; ++s, at += g.sectorBytes)
        if (dsk_pread(drive, &geometry, at, c, h, s) != DSK_ERR_OK) return false;
  return true;
}

class DumpSectors : public msdos::SectorDevice {
 public:
  DumpSectors(std::shared_ptr<ImageFile> file, const char* type, const DumpGeometry& g, std::vector<uint8_t> data)
      : file_(std::move(file)), type_(type), geometry_(g), sectorBytes_(static_cast<uint32_t>(g.sectorBytes)),
        data_(std::move(data)) {}
  uint32_t SectorBytes() const override { return sectorBytes_; }
  uint32_t SectorCount() const override { return static_cast<uint32_t>(data_.size() / sectorBytes_); }
  bool WriteProtected() const override { return true; }
  bool Present() const override { return file_->Present(); }
  // Another program's dump is read again whole, the same disk in it.
  bool ChangedElsewhere() override {
    if (!file_->ChangedElsewhere()) return false;
    DSK_PDRIVER drive = nullptr;
    std::vector<uint8_t> data;
    if (dsk_open(&drive, file_->Path().c_str(), type_, nullptr) == DSK_ERR_OK) {
      if (ReadAll(drive, geometry_, data)) data_ = std::move(data);
      dsk_close(&drive);
    }
    return true;
  }
  int Read(uint32_t sector, uint8_t* out) override {
    if (sector >= SectorCount()) return EIO;
    std::memcpy(out, &data_[size_t{sector} * sectorBytes_], sectorBytes_);
    return 0;
  }
  int WriteLoose(uint32_t, const uint8_t*) override { return EROFS; }
  int Commit(const std::vector<msdos::SectorWrite>&) override { return EROFS; }

 private:
  std::shared_ptr<ImageFile> file_;
  const char* type_;
  DumpGeometry geometry_;
  uint32_t sectorBytes_;
  std::vector<uint8_t> data_;
};

}  // namespace

std::unique_ptr<msdos::SectorDevice> OpenDump(std::shared_ptr<ImageFile> file, std::string& form,
                                              std::string& error) {
  const char* kind = DumpKind(*file);
  dsk_reportfunc_set(Quiet, QuietEnd);
  DSK_PDRIVER drive = nullptr;
  const char* type = std::strcmp(kind, "ImageDisk dump") == 0 ? "imd" : "tele";
  if (dsk_err_t e = dsk_open(&drive, file->Path().c_str(), type, nullptr); e != DSK_ERR_OK) {
    error = std::string(Article(kind)) + kind + " libdsk cannot open: " + dsk_strerror(e);
    return nullptr;
  }
  std::vector<uint8_t> data;
  for (const DumpGeometry& g : kGeometries) {
    if (!ReadAll(drive, g, data)) continue;
    dsk_close(&drive);
    form = std::string(kind) + " of a " + g.name + " floppy";
    return std::make_unique<DumpSectors>(std::move(file), type, g, std::move(data));
  }
  dsk_close(&drive);
  error = std::string(Article(kind)) + kind + " of no PC-9801 floppy geometry libdsk reads (2HD, 1.44 MB, 2DD)";
  return nullptr;
}
#else
std::unique_ptr<msdos::SectorDevice> OpenDump(std::shared_ptr<ImageFile> file, std::string&, std::string& error) {
  error = std::string(Article(DumpKind(*file))) + DumpKind(*file) +
          ", which this kxcv reads only when built with libdsk";
  return nullptr;
}
#endif

}  // namespace host
