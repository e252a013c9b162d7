// MeshRenderer's cached mesh lookup.
#include "engine/render/mesh_renderer.h"

#include "engine/render/mesh_library.h"

namespace engine {

int32_t MeshRenderer::meshIndex() const {
  if (meshIndex_ == kUnresolved) meshIndex_ = MeshLibrary::Get().Find(mesh_);
  return meshIndex_;
}

}  // namespace engine
