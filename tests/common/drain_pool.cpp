// Objects made with create() wait in the autorelease pool for the end of a frame; tests that stop
// between frames hand them back here, so the leak checker sees only real leaks.
#include <gtest/gtest.h>

#include "engine/core/Ref.h"

namespace {

class DrainPool : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::instance().drain(); }
};

const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPool);
  return true;
}();

}  // namespace
