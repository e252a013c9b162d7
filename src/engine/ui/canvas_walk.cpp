// The canvas walk: depth first in sibling order, sorting groups by canvas order.
#include "engine/ui/canvas_walk.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/grayscale_effect.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Flattens the canvas trees into one list of graphics in draw order. Collect opens a sorting group
// for each root canvas and walks its objects depth first, while a State carries the matrix, alpha,
// raycast flags and clip region down from parent to child. Graphics go into the group their State
// names, and the groups are sorted and joined at the end. Corners and masks both reach the screen
// through the projection here, so clip rectangles and graphics share one space.
Vector2 ProjectToScreen(const Camera* camera, Vector3 world, bool& inFront) {
  if (!camera) return {world.x, world.y};
  Vector3 s = camera->WorldToScreenPoint(world);
  if (s.z <= 0) inFront = false;
  return {s.x, s.y};
}

// Passed by value down the walk, so what an object changes reaches its children but not its
// siblings. The group is an index because the vector of groups can grow and move during the walk.
struct CanvasWalk::State {
  Matrix4x4 matrix;
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  bool raycastable = false;
  bool clipped = false;
  Rect clip;
  size_t group = 0;
};

struct CanvasWalk::Group {
  int32_t modeRank;  // camera and world canvases first, overlays over them
  float cameraDepth;
  int32_t sortingOrder;
  std::vector<GraphicEntry> entries;
};

struct CanvasWalk::Walker {
  std::vector<Group> groups;
  Canvas* root = nullptr;
  RenderMode mode = RenderMode::ScreenSpaceOverlay;
  Camera* camera = nullptr;
  float pixelsPerUnit = 1.0f;

  size_t NewGroup(int32_t order) {
    int32_t rank = mode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
    groups.push_back({rank, camera ? camera->depth() : 0.0f, order, {}});
    return groups.size() - 1;
  }

  void ScreenCorners(const Vector3 world[4], Vector2 out[4], bool& inFront) const {
    for (int i = 0; i < 4; ++i) out[i] = ProjectToScreen(camera, world[i], inFront);
  }

  // An inactive object ends the walk for its whole subtree. Parents come before children and
  // siblings go in order, which is what puts later siblings in front.
  void Walk(SceneObject& o, State s, bool isRoot) {
    if (!o.activeInHierarchy()) return;
    auto* rt = dynamic_cast<RectTransform*>(&o.transform());
    if (isRoot) {
      if (rt) rt->Settle();
      s.matrix = o.transform().localToWorldMatrix();
    } else {
      if (rt) rt->SettleUnderSettledParent();
      const Transform& t = o.transform();
      // The parent's matrix is already in the state, so one local transform is enough here; only
      // the root asks for its full world matrix. The rect is settled first because the local
      // position is read after it.
      s.matrix = s.matrix * Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    }

    bool grayscale = false;
    const RectMask* mask = nullptr;
    bool groupStop = false;
    float groupAlpha = 1.0f;
    bool groupBlocks = true;
    // Graphics wait until every component has been seen, since a canvas, group or raycaster later
    // in the list still applies to them.
    std::vector<Graphic*> graphics;
    for (const auto& c : o.components()) {
      Component* comp = c.get();
      if (comp->destroying() || !comp->enabled()) continue;
      if (auto* g = dynamic_cast<Graphic*>(comp)) {
        graphics.push_back(g);
      } else if (auto* cv = dynamic_cast<Canvas*>(comp)) {
        // The root's own group was made in Collect. A nested canvas that overrides sorting moves
        // itself and its subtree to a new group.
        if (!isRoot && cv->overrideSorting()) s.group = NewGroup(cv->sortingOrder());
      } else if (auto* cg = dynamic_cast<CanvasGroup*>(comp)) {
        groupAlpha *= cg->alpha();
        groupBlocks = groupBlocks && cg->blocksRaycasts();
        groupStop = groupStop || cg->ignoreParentGroups();
      } else if (dynamic_cast<GraphicRaycaster*>(comp)) {
        s.raycastable = true;
      } else if (dynamic_cast<GrayscaleEffect*>(comp)) {
        grayscale = true;
      } else if (auto* m = dynamic_cast<RectMask*>(comp)) {
        mask = m;
      }
    }
    // With an inherited alpha of 0.5 and a group of 0.5 the result is 0.25; if the group ignores
    // its parents it is 0.5.
    s.alpha = (groupStop ? 1.0f : s.alpha) * groupAlpha;
    s.blocksRaycasts = (groupStop || s.blocksRaycasts) && groupBlocks;

    if (rt) {
      // Entries are added before the clip is narrowed, so a mask clips its children but not the
      // graphics on its own object.
      for (Graphic* g : graphics) AddEntry(*g, *rt, s, grayscale);
      if (mask) ClipTo(*rt, s);
    }
    for (size_t i = 0; i < o.childCount(); ++i) Walk(*o.child(i), s, false);
  }

  void LocalToWorldCorners(const RectTransform& rt, const Matrix4x4& m, Vector3 out[4]) const {
    Rect r = rt.SettledRect();
    Vector3 local[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint3x4(local[i]);
  }

  void AddEntry(Graphic& g, RectTransform& rt, const State& s, bool grayscale) {
    GraphicEntry e;
    e.graphic = &g;
    e.rectTransform = &rt;
    e.rootCanvas = root;
    e.renderMode = mode;
    e.camera = camera;
    e.localToWorld = s.matrix;
    LocalToWorldCorners(rt, s.matrix, e.worldCorners);
    ScreenCorners(e.worldCorners, e.screenCorners, e.inFrontOfCamera);
    // A world canvas nobody looks through has no screen position to hit.
    if (mode == RenderMode::WorldSpace && !camera) e.inFrontOfCamera = false;
    e.alpha = s.alpha;
    e.blocksRaycasts = s.blocksRaycasts;
    e.raycastable = s.raycastable;
    e.grayscale = grayscale;
    e.clipped = s.clipped;
    e.clipRect = s.clip;
    e.sortingOrder = groups[s.group].sortingOrder;
    e.pixelsPerUnit = pixelsPerUnit;
    groups[s.group].entries.push_back(e);
  }

  void ClipTo(const RectTransform& rt, State& s) const {
    Vector3 world[4];
    LocalToWorldCorners(rt, s.matrix, world);
    Vector2 screen[4];
    bool inFront = true;
    ScreenCorners(world, screen, inFront);
    // The clip is the upright box around the four projected corners: a 10 x 10 mask turned by 45
    // degrees clips to about 14.1 x 14.1.
    Vector2 lo = screen[0], hi = screen[0];
    for (const Vector2& p : screen) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Rect r = inFront ? Rect::MinMax(lo, hi) : Rect();
    // Nested masks can only narrow the region; the first one has nothing to intersect with.
    s.clip = s.clipped ? Rect::Intersect(s.clip, r) : r;
    s.clipped = true;
  }
};

std::vector<GraphicEntry> CanvasWalk::Collect() {
  Walker w;
  for (Canvas* c : Canvas::allCanvases()) {
    if (!c->isRootCanvas()) continue;
    w.root = c;
    w.mode = c->effectiveRenderMode();
    w.camera = c->eventCamera();
    w.pixelsPerUnit = c->scaleFactor();
    State s;
    s.group = w.NewGroup(c->sortingOrder());
    w.Walk(c->gameObject(), s, true);
  }
  // The sort must be stable: groups that tie on all three keys keep the order in which the walk
  // opened them, so a nested canvas stays after its root.
  std::stable_sort(w.groups.begin(), w.groups.end(), [](const Group& a, const Group& b) {
    if (a.modeRank != b.modeRank) return a.modeRank < b.modeRank;
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth < b.cameraDepth;
    return a.sortingOrder < b.sortingOrder;
  });
  std::vector<GraphicEntry> out;
  for (Group& g : w.groups) out.insert(out.end(), g.entries.begin(), g.entries.end());
  return out;
}

}  // namespace engine
