// Image: a graphic that draws a sprite (or plain colour without one) over its rectangle,
// whole, nine-sliced by the sprite's border, or filled part-way for bars and radial timers.
#pragma once

#include <cstdint>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial360: 0 bottom, 1 right, 2 top, 3 left.
  using FillOrigin = int32_t;

  Image() = default;
  Image(const Image&) = default;

  const SpritePtr& sprite() const { return sprite_; }
  void sprite(SpritePtr value) { sprite_ = std::move(value); }
  // Drawn in place of `sprite` while set (a selectable's pressed look).
  const SpritePtr& overrideSprite() const { return overrideSprite_; }
  void overrideSprite(SpritePtr value) { overrideSprite_ = std::move(value); }
  const SpritePtr& activeSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }

  Type type() const { return type_; }
  void type(Type value) { type_ = value; }
  FillMethod fillMethod() const { return fillMethod_; }
  void fillMethod(FillMethod value) { fillMethod_ = value; }
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void fillOrigin(FillOrigin value) { fillOrigin_ = value; }
  bool fillClockwise() const { return fillClockwise_; }
  void fillClockwise(bool value) { fillClockwise_ = value; }
  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1]; NaN reads as 0.
  void fillAmount(float value);
  // Simple and filled images keep the sprite's aspect inside the rectangle.
  bool preserveAspect() const { return preserveAspect_; }
  void preserveAspect(bool value) { preserveAspect_ = value; }

  // The rectangle becomes the sprite's size in pixels (anchors closed on anchorMin).
  void SetNativeSize() override;
  void PopulateMesh(UIMesh& mesh, const UIMeshContext& context) const override;

 private:
  void AddSimple(UIMesh& mesh, Rect r, Color c) const;
  void AddSliced(UIMesh& mesh, Rect r, Color c) const;
  void AddFilled(UIMesh& mesh, Rect r, Color c) const;
  Rect Fitted(Rect r) const;

  SpritePtr sprite_;
  SpritePtr overrideSprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  FillOrigin fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1.0f;
  bool preserveAspect_ = false;
};

}  // namespace engine
