// Building the draw list from the canvas walk.
#include "engine/ui/ui_draw_list.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"

namespace engine {

// Turns the entries of the canvas walk into draw items, in the walk's order. Entries with no alpha
// or an empty clip rectangle are dropped before their mesh is built, and those whose mesh has no
// batches right after. The vertices are then moved from the graphic's local space to world space
// and faded by the entry's alpha.
std::vector<UIDrawItem> BuildUIDrawList() {
  std::vector<UIDrawItem> out;
  for (const GraphicEntry& e : CanvasWalk::Collect()) {
    if (e.alpha <= 0) continue;
    if (e.clipped && (e.clipRect.width <= 0 || e.clipRect.height <= 0)) continue;
    UIMesh mesh;
    UIMeshContext ctx;
    ctx.pixelsPerUnit = e.pixelsPerUnit;
    e.graphic->PopulateMesh(mesh, ctx);
    if (mesh.empty()) continue;
    UIDrawItem item;
    item.graphic = e.graphic;
    item.renderMode = e.renderMode;
    item.camera = e.camera;
    for (int i = 0; i < 4; ++i) {
      item.worldCorners[i] = e.worldCorners[i];
      item.screenCorners[i] = e.screenCorners[i];
    }
    Color c = e.graphic->color() * e.graphic->tint();
    item.color = c.WithAlpha(c.a * e.alpha);
    item.alpha = e.alpha;
    item.grayscale = e.grayscale;
    item.clipped = e.clipped;
    item.clipRect = e.clipRect;
    item.sortingOrder = e.sortingOrder;
    // Moved, not copied: the mesh belongs to this pass and is not read again.
    item.batches = std::move(mesh.batches());
    for (UIMeshBatch& b : item.batches)
      for (UIVertex& v : b.vertices) {
        v.position = e.localToWorld.MultiplyPoint3x4(v.position);
        v.color.a *= e.alpha;
      }
    out.push_back(std::move(item));
  }
  return out;
}

}  // namespace engine
