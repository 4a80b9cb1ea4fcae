#include "host/frontend.h"
#include "host/keys/script_feeder.h"

namespace host {
namespace {

class HeadlessFrontend : public Frontend {
 public:
  HeadlessFrontend(KeyScript script, SnapshotWriter snapshots)
      : feeder_(std::move(script), std::move(snapshots)) {}

  bool WaitForInput() override { return TypeScriptKey(feeder_, *this); }

 private:
  ScriptFeeder feeder_;
};

}  // namespace

std::unique_ptr<Frontend> MakeHeadlessFrontend(KeyScript script, SnapshotWriter snapshots) {
  return std::make_unique<HeadlessFrontend>(std::move(script), std::move(snapshots));
}

}  // namespace host
