// Image geometry: simple, nine-sliced and filled (linear and radial) quads.
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/mathf.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Turns an image's rectangle, sprite and fill settings into quads or a polygon in local space.
// PopulateMesh picks the path by type: simple and filled images first pass through Fitted for the
// sprite's aspect, while sliced ones take the whole rectangle and drop to AddSimple when the
// sprite has no border. A partial radial fill fans out from the centre, with EdgePoint placing its
// rim. The sprite is read through activeSprite, so an override changes geometry as well as
// texture.
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// Where a ray from the rectangle's centre at `degrees` (0 = +x, counter-clockwise) leaves it.
Vector2 EdgePoint(const Rect& r, float degrees) {
  float a = degrees * Mathf::Deg2Rad;
  Vector2 d(std::cos(a), std::sin(a));
  Vector2 half = r.size() * 0.5f;
  // Distances along the ray to the vertical and horizontal sides; the nearer is where it leaves.
  // In a 200 by 100 rectangle at 45 degrees they are about 141 and 71, giving a point 50 right of
  // and 50 above the centre. A ray parallel to a side gets a huge distance, not a division by
  // zero.
  float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
  float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
  return r.center() + d * std::min(tx, ty);
}
}  // namespace

void Image::fillAmount(float value) { fillAmount_ = std::isnan(value) ? 0.0f : Mathf::Clamp01(value); }

void Image::SetNativeSize() {
  const SpritePtr& s = activeSprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  // With both anchors on one point, sizeDelta is the size itself, not an addition to the parent's
  // span.
  rt->anchorMax(rt->anchorMin());
  rt->sizeDelta(s->rect.size());
}

void Image::PopulateMesh(UIMesh& mesh, const UIMeshContext&) const {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  Color c = color() * tint();
  switch (type_) {
    case Type::Simple: AddSimple(mesh, Fitted(r), c); break;
    case Type::Sliced: AddSliced(mesh, r, c); break;
    case Type::Filled: AddFilled(mesh, Fitted(r), c); break;
  }
}

Rect Image::Fitted(Rect r) const {
  const SpritePtr& s = activeSprite();
  if (!preserveAspect_ || !s || s->rect.width <= 0 || s->rect.height <= 0 || r.width <= 0 || r.height <= 0) return r;
  float aspect = s->rect.width / s->rect.height;
  RectTransform* rt = rectTransform();
  Vector2 pivot = rt ? rt->pivot() : Vector2(0.5f, 0.5f);
  // Too wide for the sprite: a square sprite in 200 by 100 gets width 100, and a pivot of 0.5
  // moves x by half the 100 left over.
  if (r.width / r.height > aspect) {
    float w = r.height * aspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  } else {
    float h = r.width / aspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  }
  return r;
}

void Image::AddSimple(UIMesh& mesh, Rect r, Color c) const {
  const SpritePtr& s = activeSprite();
  TexturePtr tex = s ? s->texture : nullptr;
  mesh.AddQuad(tex, r.min(), r.max(), s ? s->uvMin() : Vector2(0, 0), s ? s->uvMax() : Vector2(1, 1), c);
}

void Image::AddSliced(UIMesh& mesh, Rect r, Color c) const {
  const SpritePtr& s = activeSprite();
  if (!s || (s->border.x + s->border.z <= 0 && s->border.y + s->border.w <= 0)) {
    AddSimple(mesh, r, c);
    return;
  }
  // Borders keep their pixel size; a rectangle too small for both shrinks them in proportion.
  float left = s->border.x, bottom = s->border.y, right = s->border.z, top = s->border.w;
  // Borders of 30 and 30 in a width of 40 scale by 2/3 to 20 each, so the middle column has no
  // width and is skipped below.
  float sx = left + right > r.width && left + right > 0 ? std::max(0.0f, r.width) / (left + right) : 1.0f;
  float sy = bottom + top > r.height && bottom + top > 0 ? std::max(0.0f, r.height) / (bottom + top) : 1.0f;
  float xs[4] = {r.xMin(), r.xMin() + left * sx, r.xMax() - right * sx, r.xMax()};
  float ys[4] = {r.yMin(), r.yMin() + bottom * sy, r.yMax() - top * sy, r.yMax()};
  Vector2 uv0 = s->uvMin(), uv1 = s->uvMax();
  float tw = s->texture ? static_cast<float>(s->texture->width()) : s->rect.width;
  float th = s->texture ? static_cast<float>(s->texture->height()) : s->rect.height;
  tw = tw > 0 ? tw : 1;
  th = th > 0 ? th : 1;
  // The texture cuts use the unscaled borders, so a shrunk corner still shows its whole artwork.
  float us[4] = {uv0.x, uv0.x + left / tw, uv1.x - right / tw, uv1.x};
  float vs[4] = {uv0.y, uv0.y + bottom / th, uv1.y - top / th, uv1.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      mesh.AddQuad(s->texture, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
    }
}

void Image::AddFilled(UIMesh& mesh, Rect r, Color c) const {
  if (fillAmount_ <= 0) return;
  const SpritePtr& s = activeSprite();
  TexturePtr tex = s ? s->texture : nullptr;
  Vector2 uv0 = s ? s->uvMin() : Vector2(0, 0), uv1 = s ? s->uvMax() : Vector2(1, 1);
  auto uvAt = [&](Vector2 p) {
    Vector2 t(r.width != 0 ? (p.x - r.x) / r.width : 0, r.height != 0 ? (p.y - r.y) / r.height : 0);
    return Lerp2(uv0, uv1, t);
  };
  // A full radial fill is the plain rectangle, so it skips the fan.
  if (fillMethod_ != FillMethod::Radial360 || fillAmount_ >= 1) {
    Rect f = r;
    if (fillMethod_ == FillMethod::Horizontal) {
      f.width = r.width * fillAmount_;
      if (fillOrigin_ == 1) f.x = r.xMax() - f.width;
    } else if (fillMethod_ == FillMethod::Vertical) {
      f.height = r.height * fillAmount_;
      if (fillOrigin_ == 1) f.y = r.yMax() - f.height;
    }
    mesh.AddQuad(tex, f.min(), f.max(), uvAt(f.min()), uvAt(f.max()), c);
    return;
  }
  // Radial: a fan from the centre through the corners the sweep passes.
  static constexpr float kStart[4] = {-90, 0, 90, 180};
  float start = kStart[std::clamp(fillOrigin_, 0, 3)];
  float sweep = 360.0f * fillAmount_ * (fillClockwise_ ? -1.0f : 1.0f);
  float corners[4] = {std::atan2(-r.height, -r.width), std::atan2(-r.height, r.width), std::atan2(r.height, r.width),
                      std::atan2(r.height, -r.width)};
  std::vector<float> angles{start};
  // Every corner angle strictly inside the sweep, in sweep order.
  std::vector<float> inside;
  for (float cr : corners) {
    float a = cr * Mathf::Rad2Deg;
    // Degrees travelled from the start in the sweep's direction, so sorting gives sweep order. In
    // a square half filled clockwise from origin 0 (-90), the corners at -135 and 135 give 45 and
    // 135, under the sweep of 180; the other two give 315 and 225 and are left out.
    float rel = fillClockwise_ ? Mathf::Repeat(start - a, 360.0f) : Mathf::Repeat(a - start, 360.0f);
    // Strict bounds: the start and end angles are added separately, and a corner on one would be
    // doubled.
    if (rel > 0 && rel < std::fabs(sweep)) inside.push_back(rel);
  }
  std::sort(inside.begin(), inside.end());
  for (float rel : inside) angles.push_back(fillClockwise_ ? start - rel : start + rel);
  angles.push_back(start + sweep);
  std::vector<Vector2> points{r.center()}, uvs{uvAt(r.center())};
  for (float a : angles) {
    points.push_back(EdgePoint(r, a));
    uvs.push_back(uvAt(points.back()));
  }
  mesh.AddPolygon(tex, points, uvs, c);
}

}  // namespace engine
