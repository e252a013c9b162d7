// The immediate-mode debug overlay: panels register a draw function, and the engine calls
// them in step 5 of the frame while an overlay backend (Dear ImGui in a window) is attached.
// Headless, nothing is drawn and panels are never called unless a test attaches a backend.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {

class DebugOverlay {
 public:
  using Panel = std::function<void()>;

  // A backend brackets the panels with its own frame begin/end (ImGui::NewFrame ... Render).
  struct Backend {
    std::function<void()> beginFrame;
    std::function<void()> endFrame;
  };

  // Panels draw in registration order.
  int32_t AddPanel(std::string name, Panel draw);
  void RemovePanel(int32_t id);
  size_t panelCount() const { return panels_.size(); }

  void AttachBackend(Backend backend);
  void DetachBackend();
  // True while a backend is attached: panels are really drawn.
  bool active() const { return attached_; }
  // Shows or hides every panel (a development key toggles this); on by default.
  bool visible() const { return visible_; }
  void visible(bool on) { visible_ = on; }

  // Step 5 of the frame.
  void Draw();

 private:
  struct Entry {
    std::string name;
    Panel draw;
  };
  std::map<int32_t, Entry> panels_;
  int32_t nextId_ = 1;
  Backend backend_;
  bool attached_ = false;
  bool visible_ = true;
};

}  // namespace engine
