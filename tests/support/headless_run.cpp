#include "support/headless_run.h"

KxcvResult RunHeadless(const TempDir& dir, const std::string& keys,
                       const std::vector<std::string>& programArgs) {
  KxcvRun run{dir.path(), {"--display=headless", "--keys=" + keys}, {}, ""};
  run.args.insert(run.args.end(), programArgs.begin(), programArgs.end());
  return RunKxcv(run);
}

ScreenText TextShot(const TempDir& dir, const std::string& name) { return ParseTextSnapshot(dir.Read(name)); }
ScreenAttrs AttrsShot(const TempDir& dir, const std::string& name) { return ParseAttrsSnapshot(dir.Read(name)); }

#include <iconv.h>

std::string SjisToUtf8(const std::string& sjis) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  std::string out(sjis.size() * 3 + 4, '\0');
  char* in = const_cast<char*>(sjis.data());
  size_t inLeft = sjis.size(), outLeft = out.size();
  char* o = out.data();
  iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}
