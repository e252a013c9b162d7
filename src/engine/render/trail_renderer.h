// TrailRenderer: a ribbon left behind a moving object, fading over `time` seconds.
#pragma once

#include "engine/core/color.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
 public:
  TrailRenderer() : Renderer(RendererKind::Trail) {}

  // How long a point of the trail lives, in seconds.
  float time() const { return time_; }
  void time(float seconds) { time_ = seconds < 0 ? 0 : seconds; }
  float width() const { return width_; }
  void width(float w) { width_ = w; }
  bool emitting() const { return emitting_; }
  void emitting(bool on) { emitting_ = on; }
  Color startColor() const { return startColor_; }
  void startColor(Color c) { startColor_ = c; }
  Color endColor() const { return endColor_; }
  void endColor(Color c) { endColor_ = c; }
  // The renderer's own material (null: none); shared with whoever set it.
  const MaterialPtr& material() const { return material_; }
  void material(MaterialPtr m) { material_ = std::move(m); }
  // Drops the points laid so far (a pooled object reappearing elsewhere).
  void Clear() { ++clearCount_; }
  int32_t clearCount() const { return clearCount_; }

 private:
  float time_ = 0.5f;
  float width_ = 0.2f;
  bool emitting_ = true;
  Color startColor_ = Color::white();
  Color endColor_ = Color::white().WithAlpha(0);
  MaterialPtr material_;
  int32_t clearCount_ = 0;
};

}  // namespace engine
