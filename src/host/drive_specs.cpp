#include "host/drive_specs.h"

#include <sys/stat.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/images/open_image.h"
#include "msdos/drives.h"
#include "msdos/fat_volume.h"

namespace host {
namespace {

constexpr int kFloppyDrives = 4;

struct DriveSpec {
  char letter;
  std::string dir;  // or the image file
  msdos::DriveKind kind;
  std::shared_ptr<msdos::FatVolume> volume;  // set for an image
  int number = 1;                            // IMAGE#N
};

// The names of floppy images, a hint for a floppy drive whose image is
// not there yet: it is a drive without a disk until one is.
bool NamesAnImage(const std::string& path) {
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const char* known :
       {"d88", "d98", "88d", "hdm", "fdi", "img", "ima", "xdf", "dup", "tfd", "nfd", "imd", "td0"})
    if (ext == known) return true;
  return false;
}

// A floppy image's disk, opened again after a disk change.
std::function<std::unique_ptr<msdos::SectorDevice>()> Reopener(const std::string& path, int number) {
  return [path, number]() -> std::unique_ptr<msdos::SectorDevice> {
    std::string error;
    std::unique_ptr<OpenedImage> image = OpenDiskImage(path, number, error);
    return image ? image->volume->TakeDevice() : nullptr;
  };
}

std::optional<DriveSpec> ParseSpec(std::string_view spec, const std::string& startDir,
                                   std::string& error) {
  error = "bad drive spec '" + std::string(spec) + "' (expected L=DIR[,floppy|,cdrom] or L=IMAGE[#N][,floppy|,fixed])";
  if (spec.size() < 3 || spec[1] != '=') return std::nullopt;
  char letter = spec[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  std::string_view rest = spec.substr(2);
  msdos::DriveKind kind = msdos::DriveKind::Fixed;
  std::string_view kindName;
  size_t comma = rest.rfind(',');
  if (comma != std::string_view::npos) {
    kindName = rest.substr(comma + 1);
    if (kindName == "floppy") kind = msdos::DriveKind::Floppy;
    else if (kindName == "cdrom") kind = msdos::DriveKind::Cdrom;
    else if (kindName != "fixed") return std::nullopt;
    rest = rest.substr(0, comma);
  }
  if (rest.empty()) return std::nullopt;
  std::string dir(rest);
  if (dir[0] != '/') dir = startDir + "/" + dir;
  if (IsImagePath(dir)) {
    std::string path, why;
    int number;
    SplitImageName(dir, path, number);
    if (kindName == "cdrom") return std::nullopt;
    std::unique_ptr<OpenedImage> image = OpenDiskImage(path, number, why);
    if (!image) {
      error = "drive " + std::string(1, letter) + ": '" + std::string(rest) + "' is " + why;
      return std::nullopt;
    }
    // A floppy's container makes a floppy drive unless told otherwise.
    if (kindName.empty() && image->floppy) kind = msdos::DriveKind::Floppy;
    error.clear();
    return DriveSpec{letter, path, kind, std::move(image->volume), number};
  }
  struct stat missing;
  if (kind == msdos::DriveKind::Floppy && NamesAnImage(dir) && stat(dir.c_str(), &missing) != 0) {
    error.clear();
    return DriveSpec{letter, dir, kind, msdos::FatVolume::Empty(), 1};
  }
  if (kindName == "fixed") return std::nullopt;
  // A floppy drive without its directory is a drive with no disk in it.
  struct stat st;
  if (kind != msdos::DriveKind::Floppy && (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
    error = "drive " + std::string(1, letter) + ": directory '" + std::string(rest) + "' does not exist";
    return std::nullopt;
  }
  error.clear();
  return DriveSpec{letter, dir, kind, nullptr, 1};
}

// Maps each spec of one source; a letter given twice in it is an error.
std::string MapAll(const std::vector<std::string_view>& specs, const std::string& startDir) {
  std::array<bool, msdos::kDriveCount> seen{};
  for (std::string_view s : specs) {
    std::string error;
    std::optional<DriveSpec> spec = ParseSpec(s, startDir, error);
    if (!spec) return error;
    if (seen[spec->letter - 'A']) return "drive " + std::string(1, spec->letter) + ": is mapped twice";
    seen[spec->letter - 'A'] = true;
    if (spec->volume) {
      bool floppy = spec->kind == msdos::DriveKind::Floppy;
      msdos::MapVolumeDrive(spec->letter, spec->dir, std::move(spec->volume), spec->kind,
                            floppy ? Reopener(spec->dir, spec->number) : nullptr);
    } else {
      msdos::MapDrive(spec->letter, spec->dir, spec->kind);
    }
  }
  return {};
}

}  // namespace

std::string MapDrives(const std::string& startDir, const std::string& fromEnv,
                      const std::vector<std::string>& fromOptions) {
  msdos::ResetDrives();
  msdos::MapDrive('A', startDir, msdos::DriveKind::Fixed);
  std::vector<std::string_view> envSpecs;
  std::string_view rest = fromEnv;
  while (!rest.empty()) {
    size_t semi = rest.find(';');
    std::string_view s = rest.substr(0, semi);
    if (!s.empty()) envSpecs.push_back(s);
    rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
  }
  std::string error = MapAll(envSpecs, startDir);
  if (!error.empty()) return "KXCV_DRIVES: " + error;
  error = MapAll({fromOptions.begin(), fromOptions.end()}, startDir);
  if (!error.empty()) return error;
  // The floppy drives are units 0 to 3 of one controller.
  int floppies = 0;
  for (int i = 0; i < msdos::kDriveCount; ++i)
    floppies += msdos::DriveAt(i).mapped && msdos::DriveAt(i).kind == msdos::DriveKind::Floppy;
  if (floppies > kFloppyDrives) return "at most " + std::to_string(kFloppyDrives) + " floppy drives can be mapped";
  return {};
}

}  // namespace host
