// Debug overlay panel registry and its frame.
#include "engine/debuggui/debug_overlay.h"

#include <vector>

namespace engine {

int32_t DebugOverlay::AddPanel(std::string name, Panel draw) {
  int32_t id = nextId_++;
  panels_[id] = {std::move(name), std::move(draw)};
  return id;
}

void DebugOverlay::RemovePanel(int32_t id) { panels_.erase(id); }

void DebugOverlay::AttachBackend(Backend backend) {
  backend_ = std::move(backend);
  attached_ = true;
}

void DebugOverlay::DetachBackend() {
  backend_ = {};
  attached_ = false;
}

void DebugOverlay::Draw() {
  if (!attached_) return;
  if (backend_.beginFrame) backend_.beginFrame();
  if (visible_) {
    // Panels may add or remove panels while drawing; walk a snapshot of the ids.
    std::vector<int32_t> ids;
    for (auto& [id, e] : panels_) ids.push_back(id);
    for (int32_t id : ids) {
      auto it = panels_.find(id);
      if (it != panels_.end() && it->second.draw) it->second.draw();
    }
  }
  if (backend_.endFrame) backend_.endFrame();
}

}  // namespace engine
