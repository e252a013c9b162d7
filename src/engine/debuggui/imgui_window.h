// ImGuiWindow: puts the debug overlay's Dear ImGui context into a real window. It installs the
// SDL2 platform and OpenGL3 renderer backends as the overlay's hooks, feeds it the window's
// events, and draws the frame the overlay built (in step 5 of the engine's frame) last, on top
// of the world and the UI.
#pragma once

union SDL_Event;
struct SDL_Window;

namespace engine {

class ImGuiOverlay;

class ImGuiWindow {
 public:
  ImGuiWindow() = default;
  ~ImGuiWindow() { Shutdown(); }
  ImGuiWindow(const ImGuiWindow&) = delete;
  ImGuiWindow& operator=(const ImGuiWindow&) = delete;

  // The window's GL context must be current. False (logged) when a backend refuses.
  bool Init(ImGuiOverlay& overlay, SDL_Window* window, void* glContext);
  // Removes the hooks and shuts the backends down (context still current).
  void Shutdown();
  bool ready() const { return overlay_ != nullptr; }

  // Hands the event to ImGui. True when ImGui holds the mouse or keyboard and the event is one
  // of those it takes, so the game should not see it (releases always pass, so nothing sticks).
  bool ProcessEvent(const SDL_Event& event);
  // Draws the overlay's latest frame, if one was built since the last call.
  void RenderPending();

 private:
  ImGuiOverlay* overlay_ = nullptr;
  bool pending_ = false;
  // The pointer as the window's events (scripted ones included) last put it; SDL's own mouse
  // state, which the backend reads, never sees pushed events.
  bool hasPointer_ = false;
  float pointerX_ = 0, pointerY_ = 0;
  bool pointerDown_ = false;
};

}  // namespace engine
