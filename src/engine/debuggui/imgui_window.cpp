// ImGuiWindow: the ImGui SDL2 and OpenGL3 backends bound to the overlay's context.
#include "engine/debuggui/imgui_window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/debuggui/imgui_overlay.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// Sets the overlay's context for the length of a scope and puts back whatever was current.
class ContextScope {
 public:
  explicit ContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(context);
  }
  ~ContextScope() {
    // With no earlier context there is nothing to put back, and the overlay's stays current.
    if (previous_) ImGui::SetCurrentContext(previous_);
  }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  ImGuiContext* previous_;
};

}  // namespace

bool ImGuiWindow::Init(ImGuiOverlay& overlay, SDL_Window* window, void* glContext) {
  // A repeated Init first releases the earlier binding; on a first call this does nothing.
  Shutdown();
  ContextScope scope(overlay.context());
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
    Log::Error("overlay: the ImGui SDL2 backend refused the window");
    return false;
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330")) {
    Log::Error("overlay: the ImGui OpenGL3 backend refused the context");
    // The SDL2 backend is already up, so it is taken down here. overlay_ is still null, which
    // keeps ready() false and makes a later Shutdown do nothing.
    ImGui_ImplSDL2_Shutdown();
    return false;
  }
  overlay_ = &overlay;
  // Hooks go in only once both backends have started. They capture this, so Shutdown must remove
  // them before the window object goes away.
  overlay.SetHooks({[this] {
                      ImGui_ImplOpenGL3_NewFrame();
                      ImGui_ImplSDL2_NewFrame();
                      // Must follow the SDL2 backend's new frame, which may write its own mouse
                      // state, and precede ImGui::NewFrame, which reads these values. Until a
                      // pointer event arrives the backend's values stand.
                      if (hasPointer_) {
                        ImGuiIO& io = ImGui::GetIO();
                        io.MousePos = ImVec2(pointerX_, pointerY_);
                        io.MouseDown[0] = pointerDown_;
                      }
                    },
                    // Built in step 5 of the frame, long before the world is drawn: kept for
                    // RenderPending so it lands on top.
                    [this](ImDrawData*) { pending_ = true; }});
  return true;
}

void ImGuiWindow::Shutdown() {
  if (!overlay_) return;
  // Cleared before the backends stop, so a later overlay frame takes its headless path instead of
  // calling into them. The overlay must still exist at this point.
  overlay_->SetHooks({});
  {
    ContextScope scope(overlay_->context());
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }
  overlay_ = nullptr;
  pending_ = false;
}

bool ImGuiWindow::ProcessEvent(const SDL_Event& event) {
  if (!overlay_) return false;
  ContextScope scope(overlay_->context());
  ImGui_ImplSDL2_ProcessEvent(&event);
  // Mouse events that SDL synthesises from touch still reach the backend above but leave the
  // stored pointer alone.
  if (event.type == SDL_MOUSEMOTION && event.motion.which != SDL_TOUCH_MOUSEID) {
    hasPointer_ = true;
    pointerX_ = static_cast<float>(event.motion.x);
    pointerY_ = static_cast<float>(event.motion.y);
  } else if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
             event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
    hasPointer_ = true;
    // Buttons record the position too, so a click with no motion before it lands in the right
    // place.
    pointerX_ = static_cast<float>(event.button.x);
    pointerY_ = static_cast<float>(event.button.y);
    pointerDown_ = event.type == SDL_MOUSEBUTTONDOWN;
  }
  const ImGuiIO& io = ImGui::GetIO();
  // The capture flags were worked out in ImGui's last new frame, so they describe the widgets as
  // they stood before this event.
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void ImGuiWindow::RenderPending() {
  if (!overlay_ || !pending_) return;
  // Cleared first, so each built frame is drawn at most once, however often this is called.
  pending_ = false;
  ContextScope scope(overlay_->context());
  // The draw data belongs to the current context, so it is fetched inside the scope.
  if (ImDrawData* data = ImGui::GetDrawData()) ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace engine
