// InputField: a single-line text box. A press selects it and starts editing; while it edits it
// takes the frame's typed text (Input::inputString) and Backspace, shows the text through its
// text component (the placeholder while empty), and reports every change. Return, or a
// press anywhere else, ends the edit and reports the final text.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable {
 public:
  InputField() = default;
  InputField(const InputField& o);

  const std::string& text() const { return text_; }
  // Sets the text (cut to the character limit) and reports the change.
  void text(std::string value);
  void SetTextWithoutNotify(std::string value);

  Text* textComponent() const;
  void textComponent(Text* value);
  Graphic* placeholder() const;
  void placeholder(Graphic* value);
  // In characters; 0 is no limit.
  int32_t characterLimit() const { return characterLimit_; }
  void characterLimit(int32_t value);
  bool readOnly() const { return readOnly_; }
  void readOnly(bool value) { readOnly_ = value; }
  bool isFocused() const { return focused_; }

  UIEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
  UIEvent<const std::string&>& onEndEdit() { return onEndEdit_; }

  void ActivateInputField();
  void DeactivateInputField();

  void OnSelect() override;
  void OnDeselect() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Cuts to the limit and drops control characters.
  std::string Sanitize(std::string_view value) const;
  void Assign(std::string value, bool notify);
  void RefreshDisplay();

  std::string text_;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  int32_t characterLimit_ = 0;
  bool readOnly_ = false;
  bool focused_ = false;
  UIEvent<const std::string&> onValueChanged_;
  UIEvent<const std::string&> onEndEdit_;
};

}  // namespace engine
