// SizeToDragMode: on a scroll view's content, turns scrolling on along an axis only while the
// content is larger than the scroll view along it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"

namespace engine {
class ScrollRect;
}

namespace OrvBasic::UI {

class SizeToDragMode : public engine::Component {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;  // the scroll view; found above when left empty

  // With no scroll view set: the first one above, and the rule applied once.
  void Awake() override;
  // The toolkit tells no one of size changes, so the rect is compared once a frame.
  void LateUpdate() override;
  // Horizontal scrolling exactly when this rect is wider than the scroll view's; vertical
  // exactly when it is taller. Logs " scrollRect is null" without a scroll view.
  void OnRectTransformDimensionsChange();

 private:
  engine::Vector2 RectSize() const;

  engine::Vector2 lastSize_;
};

}  // namespace OrvBasic::UI
