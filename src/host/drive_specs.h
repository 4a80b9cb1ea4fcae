// Drive specs "L=DIR[,floppy|,cdrom]" from --drive and KXCV_DRIVES.
#pragma once

#include <string>
#include <vector>

namespace host {

// Maps A: to the start directory, then the drives of KXCV_DRIVES (`fromEnv`,
// specs separated by ';'), then those of the options, which win over the
// variable. Returns an error text, empty when all is well.
std::string MapDrives(const std::string& startDir, const std::string& fromEnv,
                      const std::vector<std::string>& fromOptions);

}  // namespace host
