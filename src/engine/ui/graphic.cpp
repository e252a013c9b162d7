// Graphic basics.
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Gives a graphic its default quad and finds the canvas it belongs to; both lookups run afresh on
// each call, so reparenting needs no update here.
RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const {
  // Starts at this object, so its own canvas wins.
  for (SceneObject* o = &gameObject(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

void Graphic::PopulateMesh(UIMesh& mesh, const UIMeshContext&) const {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  mesh.AddQuad(nullptr, r.min(), r.max(), {0, 0}, {1, 1}, color_ * tint_);
}

}  // namespace engine
