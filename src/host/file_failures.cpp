#include "host/file_failures.h"

#include <cstdio>
#include <string>

#include "msdos/failure_record.h"

namespace host {

void ReportFileFailures() {
  for (const std::string& failure : msdos::Failures()) std::fprintf(stderr, "kxcv: %s\n", failure.c_str());
  msdos::ClearFailures();
}

}  // namespace host
