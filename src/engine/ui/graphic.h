// Graphic: the base of everything a canvas draws and the pointer can hit. It has a colour, a
// tint that selectables drive (so `color` stays what the designer set), a raycast-target flag,
// and builds its mesh in its rectangle's local space. The base draws its rectangle in its colour.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Graphic() = default;
  Graphic(const Graphic&) = default;

  Color color() const { return color_; }
  void color(Color value) { color_ = value; }
  // A multiplier on top of the colour, for state transitions.
  Color tint() const { return tint_; }
  void tint(Color value) { tint_ = value; }
  bool raycastTarget() const { return raycastTarget_; }
  void raycastTarget(bool value) { raycastTarget_ = value; }

  // Null when the object has a plain transform; such a graphic is neither drawn nor hit.
  RectTransform* rectTransform() const;
  // The nearest enabled canvas at or above this object, or null.
  Canvas* canvas() const;

  // Sizes the rectangle to the content's own size where that means something.
  virtual void SetNativeSize() {}
  // Appends this graphic's geometry, in local space, colours before any canvas-group alpha.
  virtual void PopulateMesh(UIMesh& mesh, const UIMeshContext& context) const;
  // A hit inside the rectangle at this local point counts (an image with a hole may refuse).
  virtual bool IsRaycastLocationValid(Vector2 local) const { return true; }

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace engine
