#pragma once

#include <filesystem>

// How the web view should draw on this machine.
namespace calmeria::platform {

// True when the machine has a GPU the web view can composite on: a DRM render node ("renderD…") in
// `dri_dir`. Without one, OpenGL falls back to a software rasteriser, and compositing the page in
// software costs about a core while music plays.
bool has_gpu_render_node(const std::filesystem::path& dri_dir = "/dev/dri");

}  // namespace calmeria::platform
