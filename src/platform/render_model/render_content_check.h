// render_content_check.h: checks the render descriptions of every scene and template: material
// names, shape names and figure poses, and the material and sprite files themselves.
#pragma once

#include <vector>

#include "platform/engine/content_error.h"

namespace platform {

class Engine;

/// Every problem found; empty when all is well. Reads the build index's scenes and the templates.
std::vector<ContentIssue> CheckRenderContent(Engine& engine);

}  // namespace platform
