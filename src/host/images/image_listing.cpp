#include "host/images/image_listing.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/images/open_image.h"
#include "msdos/fat_volume.h"
#include "pc98/charset.h"

namespace host {
namespace {

std::string Stamp(uint16_t date, uint16_t time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", 1980u + (date >> 9), (date >> 5) & 15u, date & 31u,
                time >> 11, (time >> 5) & 63u);
  return text;
}

}  // namespace

bool ListImageDirectory(const std::string& spec, std::string& text) {
  // IMAGE[#N] up to the first backslash, unless the whole names a file.
  std::string image = spec, path;
  size_t backslash = spec.find('\\');
  if (!IsImagePath(spec) && backslash != std::string::npos) {
    image = spec.substr(0, backslash);
    path = spec.substr(backslash);
  }
  std::string file;
  int number;
  SplitImageName(image, file, number);
  std::string error;
  std::unique_ptr<OpenedImage> opened = OpenDiskImage(file, number, error);
  if (!opened) {
    text = "'" + image + "' is " + error;
    return false;
  }
  std::optional<std::string> dosPath = pc98::Utf8ToSjis(path);
  if (!dosPath) {
    text = "'" + path + "' has no Shift-JIS form";
    return false;
  }
  msdos::FatVolume& volume = *opened->volume;
  msdos::FatLookup found = volume.Find(*dosPath);
  if (found.error != 0 || !found.exists || !found.entry.IsDirectory()) {
    text = "'" + image + "' holds no directory " + (path.empty() ? "\\" : path) +
           (found.error != 0 && found.error != ENOENT ? std::string(": ") + std::strerror(found.error) : "");
    return false;
  }
  std::vector<msdos::FatEntry> entries;
  if (int e = volume.List(found.root ? 0 : found.entry.cluster, entries); e != 0) {
    text = "'" + image + "': reading its directory failed: " + std::strerror(e);
    return false;
  }
  text = "Directory of " + image + (path.empty() ? "\\" : path) + " (" + opened->form + ")\n";
  uint64_t bytes = 0;
  int files = 0;
  for (const msdos::FatEntry& e : entries) {
    std::string name = pc98::SjisToUtf8Lossy(msdos::FromShortName(e.name));
    if (name == "." || name == "..") continue;
    char line[64];
    if (e.IsDirectory()) {
      std::snprintf(line, sizeof line, "%s  %13s  ", Stamp(e.date, e.time).c_str(), "<DIR>");
    } else {
      std::snprintf(line, sizeof line, "%s  %13s  ", Stamp(e.date, e.time).c_str(), WithThousands(e.size).c_str());
      bytes += e.size;
      ++files;
    }
    text += line + name + (e.attributes & msdos::kFatReadOnly ? "  (read-only)" : "") + "\n";
  }
  text += std::to_string(files) + (files == 1 ? " file, " : " files, ") + WithThousands(bytes) + " bytes; " +
          WithThousands(uint64_t{volume.FreeClusters()} * volume.ClusterBytes()) + " bytes free\n";
  return true;
}

}  // namespace host
