// Canvas registry, sorting parents, and the root canvas's screen-driven rectangle.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Refs, so a canvas of an engine that is gone simply reads as null and is pruned.
std::vector<Ref<Canvas>>& Registry() {
  // One list for the process, in the order canvases were enabled; OnEnable appends and OnDisable
  // removes.
  static std::vector<Ref<Canvas>> canvases;
  return canvases;
}

void Prune() {
  std::erase_if(Registry(), [](const Ref<Canvas>& r) { return !r; });
}
}  // namespace

// Leaves out scaler_ and lastInputs_: the copy looks up its own scaler in Awake, and its first
// refresh cannot be skipped on the strength of the original's inputs.
Canvas::Canvas(const Canvas& o)
    : Component(o),
      renderMode_(o.renderMode_),
      worldCamera_(o.worldCamera_),
      planeDistance_(o.planeDistance_),
      overrideSorting_(o.overrideSorting_),
      sortingOrder_(o.sortingOrder_),
      scaleFactor_(o.scaleFactor_) {}

// Switching to WorldSpace leaves the rectangle where it was last placed, because RefreshRoot does
// nothing in that mode.
void Canvas::renderMode(RenderMode mode) {
  renderMode_ = mode;
  RefreshRoot();
}

void Canvas::worldCamera(Camera* camera) {
  worldCamera_ = camera;
  RefreshRoot();
}

void Canvas::planeDistance(float distance) {
  // A NaN would also never compare equal in RefreshInputs, so every refresh would redo the full
  // work.
  if (!std::isfinite(distance)) {
    Log::Warning("canvas \"" + name() + "\": plane distance must be finite; ignored");
    return;
  }
  planeDistance_ = distance;
  RefreshRoot();
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  return root && root != this ? root->scaleFactor_ : scaleFactor_;
}

// Zero is refused because RefreshRoot divides the screen size by this value. On a root with an
// active scaler the refresh replaces the value with the scaler's; on a nested canvas it is stored
// but not read while a root is above.
void Canvas::scaleFactor(float value) {
  if (!std::isfinite(value) || value <= 0) {
    Log::Warning("canvas \"" + name() + "\": scale factor must be above zero; ignored");
    return;
  }
  scaleFactor_ = value;
  RefreshRoot();
}

bool Canvas::isRootCanvas() const {
  for (SceneObject* o = gameObject().parent(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

// Keeps walking past the first match, so with A over B over C, C's root is A. Disabled canvases
// are passed over, and the result is never null, since a canvas with none above is its own root.
Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (SceneObject* o = gameObject().parent(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) root = c;
  return const_cast<Canvas*>(root);
}

// Takes the nearest enabled ancestor that overrides sorting or is the root. With root A over B
// over C, C follows B if B overrides and A otherwise.
const Canvas* Canvas::sortingCanvas() const {
  if (overrideSorting_) return this;
  for (SceneObject* o = gameObject().parent(); o; o = o->parent()) {
    Canvas* c = o->GetComponent<Canvas>();
    if (!c || !c->enabled()) continue;
    if (c->overrideSorting_ || c->isRootCanvas()) return c;
  }
  return this;
}

RenderMode Canvas::effectiveRenderMode() const {
  const Canvas* root = rootCanvas();
  // The mode comes from the root; a nested canvas's own renderMode_ has no effect here.
  RenderMode mode = root->renderMode_;
  if (mode == RenderMode::ScreenSpaceCamera && !root->worldCamera_) return RenderMode::ScreenSpaceOverlay;
  return mode;
}

Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  switch (effectiveRenderMode()) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    // Not null here, since effectiveRenderMode has already turned a root without a camera into an
    // overlay.
    case RenderMode::ScreenSpaceCamera: return root->worldCamera_.Get();
    case RenderMode::WorldSpace: return root->worldCamera_ ? root->worldCamera_.Get() : Camera::main();
  }
  return nullptr;
}

void Canvas::BindScaler(CanvasScaler* scaler) { scaler_ = scaler; }

// Null when the object carries a plain transform; callers have to check.
RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

void Canvas::Awake() {
  RectTransform* rt = rectTransform();
  if (!rt) {
    Log::Warning("canvas \"" + name() + "\" needs a rect transform; it lays nothing out");
    return;
  }
  rt->driver_ = this;
  // A scaler bound before Awake is kept; the lookup only fills the gap.
  if (!scaler_) scaler_ = gameObject().GetComponent<CanvasScaler>();
}

void Canvas::OnEnable() {
  Prune();
  // A canvas that is disabled and enabled again moves to the end of the order.
  Registry().push_back(this);
  RefreshRoot();
}

void Canvas::OnDisable() {
  std::erase_if(Registry(), [this](const Ref<Canvas>& r) { return !r || r.Get() == this; });
}

void Canvas::OnDestroy() {
  // Clears the link only if this canvas is still the driver, so another canvas that took over the
  // rect is left alone.
  if (RectTransform* rt = rectTransform(); rt && rt->driver_.Get() == this) rt->driver_ = nullptr;
}

std::vector<Canvas*> Canvas::allCanvases() {
  Prune();
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& r : Registry())
    if (Canvas* c = r.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

void Canvas::ForceUpdateCanvases() {
  // Iterates a copy, so canvases enabled or disabled while settling do not disturb the loop.
  for (Canvas* c : allCanvases())
    if (RectTransform* rt = c->rectTransform()) rt->Settle();
}

// Compares floats exactly, with no tolerance, so even the smallest camera movement triggers a
// refresh.
bool Canvas::RefreshInputs::operator==(const RefreshInputs& o) const {
  auto same = [](const float* a, const float* b, int n) {
    for (int i = 0; i < n; ++i)
      if (a[i] != b[i]) return false;
    return true;
  };
  return mode == o.mode && screenWidth == o.screenWidth && screenHeight == o.screenHeight &&
         scaleFactor == o.scaleFactor && same(scalerKey, o.scalerKey, 6) && cameraPosition.x == o.cameraPosition.x &&
         cameraPosition.y == o.cameraPosition.y && cameraPosition.z == o.cameraPosition.z &&
         same(cameraRotation, o.cameraRotation, 4) && same(cameraView, o.cameraView, 5) && rootLocal.x == o.rootLocal.x &&
         rootLocal.y == o.rootLocal.y && rootLocal.z == o.rootLocal.z && camera == o.camera &&
         planeDistance == o.planeDistance;
}

void Canvas::RefreshRoot() {
  RectTransform* rt = rectTransform();
  // refreshing_ stops Drive from re-entering this function through the rect it is changing.
  if (refreshing_ || !rt || !isActiveAndEnabled() || !Engine::TryGet()) return;
  if (gameObject().parent() && !isRootCanvas()) return;
  RenderMode mode = effectiveRenderMode();
  if (mode == RenderMode::WorldSpace) return;  // placed by whoever owns it

  // This runs on every settle of the tree below: compare the inputs before any real work.
  Engine& e = Engine::Get();
  RefreshInputs in;
  in.mode = mode;
  in.screenWidth = e.screenWidth();
  in.screenHeight = e.screenHeight();
  in.scaleFactor = scaleFactor_;
  CanvasScaler* scaler = scaler_.Get();
  if (scaler && scaler->isActiveAndEnabled()) {
    Vector2 r = scaler->referenceResolution();
    float key[6] = {static_cast<float>(scaler->uiScaleMode()), r.x, r.y, static_cast<float>(scaler->screenMatchMode()),
                    scaler->matchWidthOrHeight(), scaler->scaleFactor()};
    std::copy(key, key + 6, in.scalerKey);
  } else {
    // An inactive scaler counts as none, and the last scaleFactor_ stays in force.
    scaler = nullptr;
  }
  const Camera* cam = mode == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;
  if (cam) {
    const Transform& ct = cam->transform();
    in.cameraPosition = ct.position();
    Quaternion q = ct.rotation();
    float rot[4] = {q.x, q.y, q.z, q.w};
    std::copy(rot, rot + 4, in.cameraRotation);
    ViewportRect v = cam->viewportRect();
    // Orthographic size is stored negated so that a change of projection shows: size 60 gives -60
    // and a field of view of 60 gives 60, which would otherwise compare equal.
    float view[5] = {cam->orthographic() ? -cam->orthographicSize() : cam->fieldOfView(), v.x, v.y, v.width,
                     v.height};
    std::copy(view, view + 5, in.cameraView);
    in.camera = cam->id();
  }
  in.planeDistance = planeDistance_;
  // Included so that moving the canvas by hand makes the inputs differ and the next refresh puts
  // it back.
  in.rootLocal = rt->localPosition();
  if (in == lastInputs_) return;

  Vector2 screen(static_cast<float>(in.screenWidth), static_cast<float>(in.screenHeight));
  if (scaler) scaleFactor_ = scaler->ScaleFactorFor(screen);
  float k = scaleFactor_;
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
  Vector2 size;
  if (!cam) {
    // A 1920 by 1080 screen at k = 2 centres the canvas on (960, 540) with size 960 by 540; scaled
    // by 2, it covers the screen exactly.
    position = {screen.x * 0.5f, screen.y * 0.5f, 0};
    scale = {k, k, k};
    size = {screen.x / k, screen.y / k};
  } else {
    auto w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    // Returns before lastInputs_ is stored, so the next refresh tries again.
    if (w <= 0 || h <= 0) return;
    float d = planeDistance_;
    position = cam->ViewportToWorldPoint({0.5f, 0.5f, d});
    // World units per pixel at the plane, so a canvas unit covers k pixels on screen.
    float unit = Vector3::Distance(cam->ViewportToWorldPoint({0.5f, 0, d}), cam->ViewportToWorldPoint({0.5f, 1, d})) / h;
    rotation = cam->transform().rotation();
    // If the view is 200 world units high over 1000 pixels, unit is 0.2. With k = 2 the scale is
    // 0.4 and the height 500, which spans 200 units again.
    scale = {unit * k, unit * k, unit * k};
    size = {w / k, h / k};
  }
  refreshing_ = true;
  rt->Drive(position, rotation, scale, size);
  refreshing_ = false;
  // The scaler and Drive may have changed both values since they were captured. Storing the old
  // ones would make the next comparison fail and repeat the work.
  in.scaleFactor = scaleFactor_;
  in.rootLocal = rt->localPosition();
  lastInputs_ = in;
}

}  // namespace engine
