// The browser's main thread must not block: the machine's delays (a sound's
// length) sleep here, handing the browser its turn meanwhile, in place of
// the C library's nanosleep, which spins.
#include <emscripten.h>
#include <errno.h>
#include <time.h>

extern "C" int nanosleep(const struct timespec* req, struct timespec* rem) {
  if (!req || req->tv_nsec < 0 || req->tv_nsec >= 1000000000L || req->tv_sec < 0) {
    errno = EINVAL;
    return -1;
  }
  emscripten_sleep(static_cast<unsigned>(req->tv_sec * 1000 + (req->tv_nsec + 999999) / 1000000));
  if (rem) *rem = timespec{};
  return 0;
}
