/*
 * Turns a DOS program's console bytes into UTF-8 on the host descriptor of the same number,
 * unbuffered.
 */
#include "msdos/standard_devices.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "pc98/charset.h"

namespace msdos {

bool WriteStandard(int handle, std::string_view bytes) {
  if (handle != 1 && handle != 2) return false;
  std::string sjis;
  sjis.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Only a CR with its LF in the same call is dropped; a lone or final CR stays.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    sjis += bytes[i];
  }
  std::string utf8 = pc98::SjisToUtf8Lossy(sjis);
  size_t done = 0;
  while (done < utf8.size()) {
    // A write may take only part, so the loop goes on from there.
    ssize_t n = write(handle, utf8.data() + done, utf8.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace msdos
