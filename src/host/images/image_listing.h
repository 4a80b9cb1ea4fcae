// --dir=IMAGE[#N][\PATH]: a disk image's DOS directory as text, the
// program itself having no file list: names in UTF-8, sizes, dates and
// times, and the free space.
#pragma once

#include <string>

namespace host {

// The listing; false with `text` the reason (one line, for "kxcv: ") when
// the image or the path cannot be read.
bool ListImageDirectory(const std::string& spec, std::string& text);

}  // namespace host
