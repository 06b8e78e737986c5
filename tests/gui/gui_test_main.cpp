// The main of the window tests. It leaves without running static destructors:
// the layer keeps its Qt application object in a static, and tearing that
// down during static destruction crashes on the offscreen platform after
// windows were shown. (To be dropped once the layer ends its application
// object before exit.)

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::fflush(nullptr);
  std::_Exit(result);
}
