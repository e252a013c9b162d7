// Canvas scale factors from the screen size.
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/mathf.h"
#include "engine/core/scene_object.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas.h"

namespace engine {

// Works out a canvas scale factor, either a fixed one or one from how the screen compares with the
// reference resolution. The setters keep the stored sizes and factors finite and in range, so
// ScaleFactorFor can divide by the reference without checking it. Awake binds the component to the
// Canvas on the same object, and OnDestroy undoes that.
void CanvasScaler::referenceResolution(Vector2 value) {
  if (!std::isfinite(value.x) || !std::isfinite(value.y)) {
    Log::Warning("canvas scaler \"" + name() + "\": reference resolution must be finite; ignored");
    return;
  }
  referenceResolution_ = {std::max(value.x, 1.0f), std::max(value.y, 1.0f)};
}

void CanvasScaler::matchWidthOrHeight(float value) {
  match_ = std::isfinite(value) ? Mathf::Clamp01(value) : 0.0f;
}

void CanvasScaler::scaleFactor(float value) {
  if (!std::isfinite(value) || value <= 0) {
    Log::Warning("canvas scaler \"" + name() + "\": scale factor must be above zero; ignored");
    return;
  }
  constantScale_ = value;
}

float CanvasScaler::MatchScale(Vector2 screen, Vector2 reference, float match) {
  // Written as a negated test so that a NaN side fails it too and gives 1.
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
  // Blending the logarithms keeps a half-way match symmetric: doubling the width and halving
  // the height at 0.5 leaves the scale at 1.
  float logWidth = std::log2(screen.x / reference.x);
  float logHeight = std::log2(screen.y / reference.y);
  return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(match)));
}

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
  if (scaleMode_ == ScaleMode::ConstantPixelSize) return constantScale_;
  if (!(screen.x > 0 && screen.y > 0)) return 1.0f;
  Vector2 r = referenceResolution_;
  switch (matchMode_) {
    case ScreenMatchMode::MatchWidthOrHeight: return MatchScale(screen, r, match_);
    // A 1080 x 2400 screen on a 1080 x 1920 reference has ratios 1 and 1.25: Expand takes 1,
    // Shrink 1.25.
    case ScreenMatchMode::Expand: return std::min(screen.x / r.x, screen.y / r.y);
    case ScreenMatchMode::Shrink: return std::max(screen.x / r.x, screen.y / r.y);
  }
  return 1.0f;
}

void CanvasScaler::Awake() {
  if (Canvas* c = gameObject().GetComponent<Canvas>()) c->BindScaler(this);
}

void CanvasScaler::OnDestroy() {
  // Another scaler may have been bound since, so only the one still bound clears the link.
  if (Canvas* c = gameObject().GetComponent<Canvas>(); c && c->scaler_.Get() == this) c->BindScaler(nullptr);
}

}  // namespace engine
