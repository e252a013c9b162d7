// Dear ImGui context, shared CJK font atlas and the headless frame.
#include "engine/debuggui/imgui_overlay.h"

#include <imgui.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/resource_folder.h"
#include "engine/core/engine.h"
#include "engine/debuggui/debug_overlay.h"
#include "engine/platform/log.h"
#include "engine/ui/font.h"

namespace engine {
namespace {

ImGuiOverlay* g_current = nullptr;

// Characters outside the common CJK set that panel labels use, from the running engine's
// resources/overlay_glyphs.txt (empty without one).
std::string ExtraGlyphs() {
  Engine* engine = Engine::TryGet();
  if (!engine) return {};
  const std::string dir = engine->assets().resourcesDir();
  // Optional: a data folder without the file (a test's own) simply has no extras.
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(dir) / "overlay_glyphs.txt", ec)) return {};
  ResourceFolder folder(dir);
  return folder.LoadText("overlay_glyphs.txt").value_or(std::string());
}

struct Atlas {
  ImVector<ImWchar> ranges;  // the atlas keeps pointing at them
  ImFontAtlas atlas;
};

std::unique_ptr<Atlas> BuildAtlas(const std::string& extra) {
  auto a = std::make_unique<Atlas>();
  ImFontGlyphRangesBuilder builder;
  // The full CJK range would make the atlas huge; the common set plus the extras serve.
  builder.AddRanges(a->atlas.GetGlyphRangesChineseSimplifiedCommon());
  builder.AddText(extra.c_str());
  builder.BuildRanges(&a->ranges);
  std::string path;
  int face = 0;
  if (Font::FindSystemFont("sans-serif:lang=zh-cn", path, face)) {
    ImFontConfig cfg;
    cfg.FontNo = face;
    if (!a->atlas.AddFontFromFileTTF(path.c_str(), 18.0f, &cfg, a->ranges.Data))
      Log::Warning("overlay: cannot load font " + path + "; using the built-in font");
  } else {
    Log::Warning("overlay: no CJK system font found; using the built-in font");
  }
  if (a->atlas.Fonts.empty()) a->atlas.AddFontDefault();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  a->atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
  return a;
}

// Built once per set of extra glyphs: baking the CJK glyphs takes a noticeable moment, and
// every test engine would pay it again. Engines over other data folders get their own.
ImFontAtlas* SharedAtlas() {
  static std::map<std::string, std::unique_ptr<Atlas>> atlases;
  const std::string extra = ExtraGlyphs();
  std::unique_ptr<Atlas>& slot = atlases[extra];
  if (!slot) slot = BuildAtlas(extra);
  return &slot->atlas;
}

}  // namespace

ImGuiOverlay::ImGuiOverlay(DebugOverlay& overlay, float width, float height)
    : overlay_(overlay), width_(width), height_(height) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext(SharedAtlas());
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini beside the binary
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  if (previous) ImGui::SetCurrentContext(previous);
  g_current = this;
  overlay_.AttachBackend({[this] { BeginFrame(); }, [this] { EndFrame(); }});
}

ImGuiOverlay::~ImGuiOverlay() {
  overlay_.DetachBackend();
  if (g_current == this) g_current = nullptr;
  ImGui::DestroyContext(context_);
}

ImGuiOverlay* ImGuiOverlay::Current() { return g_current; }

void ImGuiOverlay::DisplaySize(float width, float height) {
  width_ = width;
  height_ = height;
}

void ImGuiOverlay::Pointer(float x, float y, bool down) {
  pointerX_ = x;
  pointerY_ = y;
  pointerDown_ = down;
}

void ImGuiOverlay::NoteItem(const std::string& key) {
  if (!g_current || ImGui::GetCurrentContext() != g_current->context_) return;
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  g_current->building_[key] = {a.x, a.y, b.x, b.y};
}

bool ImGuiOverlay::FindItem(const std::string& key, float& centreX, float& centreY) const {
  auto it = items_.find(key);
  if (it == items_.end()) return false;
  centreX = (it->second.minX + it->second.maxX) / 2.0f;
  centreY = (it->second.minY + it->second.maxY) / 2.0f;
  return true;
}

void ImGuiOverlay::BeginFrame() {
  ImGui::SetCurrentContext(context_);
  building_.clear();
  if (hooks_.newFrame) {
    hooks_.newFrame();
  } else {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(width_, height_);
    Engine* engine = Engine::TryGet();
    const float dt = engine ? engine->clock().unscaledDeltaTime() : 0.0f;
    io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;
    io.MousePos = ImVec2(pointerX_, pointerY_);
    io.MouseDown[0] = pointerDown_;
  }
  ImGui::NewFrame();
}

void ImGuiOverlay::EndFrame() {
  ImGui::Render();
  if (hooks_.render) hooks_.render(ImGui::GetDrawData());
  items_.swap(building_);
  ++frames_;
}

}  // namespace engine
