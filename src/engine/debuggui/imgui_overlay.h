// ImGuiOverlay: the Dear ImGui context behind the debug overlay. Headless it builds every frame
// without drawing (a set display size, pointer input fed by hand), so panels run and tests can
// press their widgets; a window swaps in its platform and renderer hooks to feed real input and
// draw the frame. One overlay per engine; the font atlas (with CJK glyphs) is built once per
// process and shared.
#pragma once

#include <functional>
#include <map>
#include <string>

struct ImGuiContext;
struct ImDrawData;

namespace engine {

class DebugOverlay;

class ImGuiOverlay {
 public:
  struct Hooks {
    std::function<void()> newFrame;           // before ImGui::NewFrame (platform + renderer)
    std::function<void(ImDrawData*)> render;  // after ImGui::Render
  };

  // Creates the context and attaches itself to `overlay` as its backend.
  ImGuiOverlay(DebugOverlay& overlay, float width, float height);
  ~ImGuiOverlay();
  ImGuiOverlay(const ImGuiOverlay&) = delete;
  ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

  // The overlay in use, or null.
  static ImGuiOverlay* Current();

  ImGuiContext* context() const { return context_; }
  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  void DisplaySize(float width, float height);
  int frameCount() const { return frames_; }

  // Pointer input for headless runs (pixels from the top-left, as ImGui counts); read by the
  // next frame. A window's platform hook feeds real input instead.
  void Pointer(float x, float y, bool down);

  // Panels note their widgets by a key right after drawing them (ImGui's last item), so a test
  // or an automation script can find where a widget was drawn in the last frame.
  static void NoteItem(const std::string& key);
  bool FindItem(const std::string& key, float& centreX, float& centreY) const;

 private:
  void BeginFrame();
  void EndFrame();

  DebugOverlay& overlay_;
  ImGuiContext* context_ = nullptr;
  Hooks hooks_;
  float width_, height_;
  float pointerX_ = -1, pointerY_ = -1;
  bool pointerDown_ = false;
  int frames_ = 0;
  struct ItemRect {
    float minX, minY, maxX, maxY;
  };
  std::map<std::string, ItemRect> items_, building_;
};

}  // namespace engine
