#include <cstdio>

#include "host/frontend.h"
#include "host/script_feeder.h"

namespace host {
namespace {

class HeadlessFrontend : public Frontend {
 public:
  HeadlessFrontend(KeyScript script, SnapshotWriter snapshots)
      : feeder_(std::move(script), std::move(snapshots)) {}

  bool WaitForInput() override {
    switch (feeder_.Feed()) {
      case ScriptFeeder::Result::Typed:
        return true;
      case ScriptFeeder::Result::Done:
        return false;
      case ScriptFeeder::Result::Failed:
        break;
    }
    std::fprintf(stderr, "kxcv: %s\n", feeder_.error().c_str());
    std::exit(2);
  }

 private:
  ScriptFeeder feeder_;
};

}  // namespace

std::unique_ptr<Frontend> MakeHeadlessFrontend(KeyScript script, SnapshotWriter snapshots) {
  return std::make_unique<HeadlessFrontend>(std::move(script), std::move(snapshots));
}

}  // namespace host
