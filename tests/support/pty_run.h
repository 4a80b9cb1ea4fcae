// kxcv on a pseudo-terminal whose other side is the test: it reads what
// kxcv writes and answers its device-attributes query as a terminal would.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class PtyRun {
 public:
  // A terminal of 100 x 30 cells (of xPixels x yPixels pixels; 0: not
  // told), kxcv started in `dir` with `args` and only `env` (and PATH).
  PtyRun(const std::string& dir, const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
         int xPixels = 0, int yPixels = 0);
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  // Reads what kxcv writes until `done` holds for all of it (up to 10 s);
  // the device-attributes query is answered with `answer` (none when
  // empty), once.
  bool ReadUntil(const std::function<bool(const std::string&)>& done, const std::string& answer = "");
  bool ReadUntilText(const std::string& text, const std::string& answer = "");

  void Type(const std::string& bytes) const;

  // Reads to the end and gives the exit status (128 + signal); a kxcv
  // still running after 10 s is killed.
  int Wait();

  std::string output;

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool answered_ = false;
};
