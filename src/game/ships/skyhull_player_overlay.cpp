// SkyhullPlayer: the debug overlay line above the ship (difficulty and turn speed), drawn only
// while the tuning panel's line debug is on and an overlay backend is attached.
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/ships/ship_context.h"
#include "game/ships/skyhull_player.h"

#if defined(SKYHULL_HAS_IMGUI)
#include <imgui.h>
#endif

void SkyhullPlayer::DrawDebugOverlay() {
#if defined(SKYHULL_HAS_IMGUI)
  engine::Camera* cam = ShipContext::MainCamera();
  if (!ShipContext::ShowLineDebug() || !cam || !gameObject().activeInHierarchy()) return;
  char turn[32];
  std::snprintf(turn, sizeof turn, "%g", cfg.moveStructs.turnSpeed);
  const std::string text = "难度等级" + std::to_string(DiffIndex()) + "角速度" + turn;
  const engine::Vector3 screen = cam->WorldToScreenPoint(transform().position());
  constexpr float kFontSize = 25.0f;
  ImFont* font = ImGui::GetFont();
  const ImVec2 size = font->CalcTextSizeA(kFontSize, 1e9f, 0.0f, text.c_str());
  const float screenHeight = static_cast<float>(engine::Engine::Get().screenHeight());
  // Screen points count from the bottom, the overlay from the top: the box stands just above.
  const ImVec2 at(screen.x - size.x / 2.0f, screenHeight - screen.y - size.y);
  ImGui::GetForegroundDrawList()->AddText(font, kFontSize, at, IM_COL32(255, 0, 0, 255), text.c_str());
#endif
}
