// FPSDisplayer: smoothing, texts and the overlay panel.
#include "framework/common/fps_displayer.h"

#include <malloc.h>

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/debuggui/debug_overlay.h"

#if defined(SKYHULL_HAS_IMGUI)
#include <imgui.h>
#endif

// Keeps a smoothed frame time and shows it with the allocator's memory figures through a debug
// overlay panel. Awake registers a callback that captures this, Update refreshes the value, and
// DrawPanel reads it when the overlay calls back. OnDestroy has to remove the panel, or the
// callback would outlive the component.
void FPSDisplayer::Awake() {
  panelId_ = engine::Engine::Get().overlay().AddPanel("FPSDisplayer", [this] { DrawPanel(); });
}

void FPSDisplayer::OnDestroy() {
  if (panelId_ != 0) engine::Engine::Get().overlay().RemovePanel(panelId_);
  // Zero marks that no panel is held, so a second call removes nothing.
  panelId_ = 0;
}

// Each frame closes a tenth of the gap to the newest time. From 0, steady 20 ms frames give 2 ms,
// then 3.8 ms, so the first readings are too low.
void FPSDisplayer::Update() {
  // Unscaled: a paused game (time scale 0) still shows how fast it draws.
  deltaTime_ += (engine::Engine::Get().clock().unscaledDeltaTime() - deltaTime_) * 0.1f;
}

std::string FPSDisplayer::FrameText(float deltaTime) {
  const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, fps);
  return text;
}

std::string FPSDisplayer::MemoryText(const char* label, uint64_t byteCount) {
  char number[32];
  std::snprintf(number, sizeof number, "%.2f", ByteToM(byteCount));
  return std::string(label) + number + "M";
}

uint64_t FPSDisplayer::TotalAllocatedMemory() {
  struct mallinfo2 info = mallinfo2();
  // Blocks obtained through mmap are not part of arena, so hblkhd is added.
  return static_cast<uint64_t>(info.arena) + info.hblkhd;
}

uint64_t FPSDisplayer::HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<uint64_t>(info.uordblks) + info.hblkhd;
}

void FPSDisplayer::DrawPanel() const {
#if defined(SKYHULL_HAS_IMGUI)
  const std::string total = MemoryText("总内存：", TotalAllocatedMemory());
  const std::string heap = MemoryText("堆内存：", HeapInUse());
  ImGui::Begin("FPSDisplayer", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
  ImGui::TextUnformatted(total.c_str());
  ImGui::TextUnformatted(heap.c_str());
  ImGui::End();

  // The frame line sits in the lower-right corner, sized to the screen like the game's texts.
  const engine::Engine& e = engine::Engine::Get();
  const float fontSize = static_cast<float>(e.screenHeight()) / 50.0f;
  const std::string frame = FrameText(deltaTime_);
  ImFont* font = ImGui::GetFont();
  // The huge width limit and zero wrap width measure the text as one unbroken line.
  const ImVec2 size = font->CalcTextSizeA(fontSize, 1e9f, 0.0f, frame.c_str());
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // The position is the text's top-left corner, hence the subtracted size.
  ImGui::GetForegroundDrawList()->AddText(font, fontSize, ImVec2(display.x - size.x, display.y - size.y),
                                          ImGui::GetColorU32(ImVec4(0, 0, 0.5f, 1)), frame.c_str());
#endif
}
