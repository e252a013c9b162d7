// MeshRenderer: draws a mesh of the mesh library with a material at its object's transform.
// Data only: headless runs carry it without cost beyond enrolment.
#pragma once

#include <functional>
#include <string>

#include "engine/core/color.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() : Renderer(RendererKind::Mesh) {}
  explicit MeshRenderer(std::string mesh, MaterialPtr material = nullptr)
      : Renderer(RendererKind::Mesh), mesh_(std::move(mesh)), material_(std::move(material)) {}

  // The mesh library's name ("plane_host_0", "coin"); an unknown name draws nothing.
  const std::string& mesh() const { return mesh_; }
  void mesh(std::string name) {
    mesh_ = std::move(name);
    meshIndex_ = kUnresolved;
  }
  // Shared with whoever set it; null draws with the renderer's plain white material.
  const MaterialPtr& material() const { return material_; }
  void material(MaterialPtr m) { material_ = std::move(m); }

  // Called by the world renderer before it reads this component each frame: lets a component
  // the engine does not know (one that owns the material) keep this one in step.
  void syncFrom(std::function<void(MeshRenderer&)> sync) { sync_ = std::move(sync); }
  void Sync() {
    if (sync_) sync_(*this);
  }

  // The mesh's library index, looked up once per name change; -1 when unknown.
  int32_t meshIndex() const;

 private:
  static constexpr int32_t kUnresolved = -2;
  std::string mesh_;
  MaterialPtr material_;
  std::function<void(MeshRenderer&)> sync_;
  mutable int32_t meshIndex_ = kUnresolved;
};

}  // namespace engine
