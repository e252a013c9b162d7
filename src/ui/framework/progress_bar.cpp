// ProgressBar.
#include "ui/framework/progress_bar.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace OrvBasic::UI {

// Forwards a fraction and a caption to widgets that may be missing; since _progress starts at -1,
// a first value of 0 still reaches the image.
void ProgressBar::Progress(float value) {
  if (value == _progress) return;
  _progress = value;
  if (engine::Image* image = _value.Get()) image->fillAmount(value);
}

void ProgressBar::SetText(const std::string& v) {
  if (engine::Text* text = _num.Get()) text->text(v);
}

void ProgressBar::OnDestroy() {
  if (engine::Image* image = _value.Get()) image->sprite(nullptr);
}

}  // namespace OrvBasic::UI
