#include "host/key_sources.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace host {

std::string LoadKeyScript(const std::vector<KeySource>& sources, std::vector<ScriptStep>& steps) {
  for (const KeySource& source : sources) {
    std::string text = source.text;
    if (source.isFile) {
      std::ifstream in(source.text, std::ios::binary);
      if (!in) return "cannot read the key file " + source.text + ": " + std::strerror(errno);
      std::ostringstream content;
      content << in.rdbuf();
      text = content.str();
    }
    ParsedScript parsed = ParseKeyScript(text);
    if (!parsed.error.empty()) return source.isFile ? source.text + ": " + parsed.error : parsed.error;
    for (ScriptStep& step : parsed.steps) steps.push_back(std::move(step));
  }
  return {};
}

}  // namespace host
