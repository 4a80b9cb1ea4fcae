// ImageDisk (.imd) and TeleDisk (.td0) dumps of floppies, read through
// libdsk with the PC-9801's geometries and data rates given, since its own
// probing picks the wrong rate for a 2HD disk. Read-only: the disk is
// write-protected. A build without libdsk knows the dumps by their header
// and says so.
#pragma once

#include <memory>
#include <string>

#include "host/images/image_file.h"
#include "msdos/sector_device.h"

namespace host {

// "ImageDisk dump", "TeleDisk dump", or nullptr when the file is neither.
const char* DumpKind(const ImageFile& file);
// "an " or "a " before a form's name ("an NFD r1 image", "a D88 image").
const char* Article(const char* kind);
// The dump's sectors, or nullptr with `error` naming what went wrong.
std::unique_ptr<msdos::SectorDevice> OpenDump(std::shared_ptr<ImageFile> file, std::string& form,
                                              std::string& error);

}  // namespace host
