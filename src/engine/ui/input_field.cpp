// Input field editing.
#include "engine/ui/input_field.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace engine {

// Keeps one line of text in step with its text component and placeholder, and edits it while
// focused. Setters, limit changes and typing all go through Assign, which sanitizes, stores,
// refreshes the display and then notifies if asked. Selection starts the edit, while deselecting,
// disabling, a submit or Escape ends it. A copy takes the text and settings but starts unfocused,
// with empty events of its own.
InputField::InputField(const InputField& o)
    : Selectable(o),
      text_(o.text_),
      textComponent_(o.textComponent_),
      placeholder_(o.placeholder_),
      characterLimit_(o.characterLimit_),
      readOnly_(o.readOnly_) {}

Text* InputField::textComponent() const { return textComponent_.Get(); }

void InputField::textComponent(Text* value) {
  textComponent_ = value;
  RefreshDisplay();
}

Graphic* InputField::placeholder() const { return placeholder_.Get(); }

void InputField::placeholder(Graphic* value) {
  placeholder_ = value;
  RefreshDisplay();
}

void InputField::characterLimit(int32_t value) {
  characterLimit_ = value < 0 ? 0 : value;
  // Runs the current text through the new limit; if that shortens it, listeners are told.
  Assign(text_, true);
}

std::string InputField::Sanitize(std::string_view value) const {
  std::string out;
  size_t count = 0;
  for (size_t i = 0; i < value.size();) {
    char32_t c = utf8::Next(value, i);
    // One line: control characters (newlines, tabs, escapes) have no place in it.
    if (c < 0x20 || c == 0x7F) continue;
    // Counted in decoded characters, after the control check: with a limit of 2, "a", a newline
    // and "bc" give "ab".
    if (characterLimit_ > 0 && count >= static_cast<size_t>(characterLimit_)) break;
    utf8::Append(out, c);
    ++count;
  }
  return out;
}

void InputField::text(std::string value) { Assign(std::move(value), true); }

void InputField::SetTextWithoutNotify(std::string value) { Assign(std::move(value), false); }

void InputField::Assign(std::string value, bool notify) {
  std::string clean = Sanitize(value);
  if (clean == text_) {
    RefreshDisplay();
    return;
  }
  text_ = std::move(clean);
  // Stored and shown before the event, so a listener reading the field sees the new text.
  RefreshDisplay();
  if (notify) onValueChanged_.Invoke(text_);
}

void InputField::RefreshDisplay() {
  if (Text* t = textComponent_.Get()) {
    // What the player types is shown as typed, never read as tags.
    t->supportRichText(false);
    t->text(text_);
  }
  if (Graphic* p = placeholder_.Get()) p->enabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || !IsInteractable() || readOnly_) return;
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event: a listener that ends the edit again returns at the check above, so
  // the end is reported once.
  focused_ = false;
  onEndEdit_.Invoke(text_);
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  DeactivateInputField();
  Selectable::OnDeselect();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  RefreshDisplay();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  const Input& in = Engine::Get().input();
  std::string edited = text_;
  if (in.GetKeyDown(Key::Backspace)) utf8::PopBack(edited);
  const std::string& typed = in.inputString();
  // Read from the raw input because Assign strips the line break.
  bool submit = in.GetKeyDown(Key::Return) || typed.find('\n') != std::string::npos ||
                typed.find('\r') != std::string::npos;
  edited += typed;
  // Comes before the edit can end below, so onEndEdit carries this frame's typing.
  Assign(std::move(edited), true);
  if (submit || in.GetKeyDown(Key::Escape)) {
    // Ending through the event system keeps its selection in step.
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() == &gameObject()) {
      es->SetSelectedGameObject(nullptr);
    } else {
      DeactivateInputField();
    }
  }
}

}  // namespace engine
