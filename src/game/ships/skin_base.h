// SkinBase: a pooled ship or child-plane model. The ship code puts its material on every
// renderer of the model, and on the engine mesh renderers that draw it.
#pragma once

#include <string>
#include <vector>

#include "engine/render/material.h"
#include "game/ships/res_mono_base.h"

class SkinBase : public ResMonoBase {
 public:
  // One drawn part of the model: the mesh made in code and the material it is drawn with.
  struct Renderer {
    std::string mesh;
    engine::MaterialPtr material;
  };
  std::vector<Renderer> renderers;

  // `material` on every renderer of the model.
  void SetMaterial(const engine::MaterialPtr& material);
  // Detaches from its parent and returns to the model pool.
  void Recycle();
};
