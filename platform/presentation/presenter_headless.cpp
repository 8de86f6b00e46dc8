// The headless presenter: nothing is shown and no display is needed. The
// framebuffer is still there for snapshots and tests.
#include "platform/presentation/private/presenter_backend.h"

namespace {

class HeadlessPresenter : public Presenter {
 public:
  bool open(std::string&) override { return true; }
  bool pumpEvents() override { return false; }
  void refresh(bool) override {}
  void warpPointer(int, int) override {}
  bool hasWindow() const override { return false; }
};

}  // namespace

Presenter* makeHeadlessPresenter() { return new HeadlessPresenter; }
