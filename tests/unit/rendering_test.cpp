/*
 * Checks has_gpu_render_node on a scratch directory of ordinary files: a missing directory, an
 * empty one and one with only card0 give false, and adding renderD128 gives true.
 */
#include "platform/rendering.h"

#include <gtest/gtest.h>

#include <fstream>

#include "scratch_dir.h"

namespace calmeria::platform {
namespace {

TEST(Rendering, ARenderNodeMeansAGpuToCompositeOn) {
  const testing::ScratchDir dir;
  EXPECT_FALSE(has_gpu_render_node(dir.path() / "missing"));
  EXPECT_FALSE(has_gpu_render_node(dir.path()));
  std::ofstream(dir.path() / "card0").put('x');  // a display controller alone renders nothing
  EXPECT_FALSE(has_gpu_render_node(dir.path()));
  std::ofstream(dir.path() / "renderD128").put('x');
  EXPECT_TRUE(has_gpu_render_node(dir.path()));
}

}  // namespace
}  // namespace calmeria::platform
