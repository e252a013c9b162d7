// CanvasScaler: sets its root canvas's scale factor from the screen size, so layouts made for a
// reference resolution fit other screens. Matching blends, in log space, between fitting the
// reference width (0) and the reference height (1).
#pragma once

#include "engine/core/component.h"
#include "engine/core/vector.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  CanvasScaler() = default;
  CanvasScaler(const CanvasScaler& o) = default;

  ScaleMode uiScaleMode() const { return scaleMode_; }
  void uiScaleMode(ScaleMode mode) { scaleMode_ = mode; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  // Kept at least one pixel on each side.
  void referenceResolution(Vector2 value);
  ScreenMatchMode screenMatchMode() const { return matchMode_; }
  void screenMatchMode(ScreenMatchMode mode) { matchMode_ = mode; }
  float matchWidthOrHeight() const { return match_; }
  // Clamped to [0, 1].
  void matchWidthOrHeight(float value);
  // The factor of ConstantPixelSize.
  float scaleFactor() const { return constantScale_; }
  void scaleFactor(float value);

  // The canvas scale factor on a screen of this many pixels.
  float ScaleFactorFor(Vector2 screen) const;
  // ScaleWithScreenSize with MatchWidthOrHeight, as a plain function of its inputs.
  static float MatchScale(Vector2 screen, Vector2 reference, float match);

  void Awake() override;
  void OnDestroy() override;

 private:
  ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution_{1080.0f, 1920.0f};
  ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float match_ = 0.0f;
  float constantScale_ = 1.0f;
};

}  // namespace engine
