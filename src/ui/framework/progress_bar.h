// ProgressBar: a filled image showing a fraction, with an optional text beside it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace OrvBasic::UI {

class ProgressBar : public engine::Component {
 public:
  engine::Ref<engine::Image> _value;  // the filled image
  engine::Ref<engine::Text> _num;     // may be absent

  float Progress() const { return _progress; }
  // A different value is stored and becomes the image's fill amount; the same value does nothing.
  void Progress(float value);
  void SetText(const std::string& v);

  // Lets go of the image's sprite.
  void OnDestroy() override;

 private:
  float _progress = -1.0f;
};

}  // namespace OrvBasic::UI
