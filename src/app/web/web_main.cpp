// skyhull in a browser page: the game scene of the desktop's windowed run on the web platform
// layer (WebRun), with the real screens. The page (index.html) shows a loading bar until the
// first frame is drawn. `?autopilot=1` in the page's address lets the autopilot fly the
// player's ship (demonstrations and the browser test); the player still presses the buttons.
// `?server=1` says the page's own origin passes the data server's channel through
// (scripts/serve-web --server): the origin's host is stored as the data server's host, as the
// desktop's --server stores it. Without it the stored host is cleared and the game plays offline.
// skyhull_probe() answers the page's automation: the flow's status, the stored gold and
// experience, and where the screens' main buttons are.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/platform/web/web_run.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/ai/autopilot.h"
#include "game/flow/button_press.h"
#include "game/flow/game_main.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_tables.h"
#include "game/flow/game_templates.h"
#include "game/data/sb_game_status.h"
#include "progression/user_config.h"
#include "services/net/data_server_config.h"
#include "ui/screens/ui_screen_seams.h"

extern "C" void skyhull_page_ready();

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kCanvas = "#canvas";

// Lives as long as the page: the browser owns the loop once main() has returned.
struct Game {
  GameTables tables;
  std::unique_ptr<engine::Engine> engine;
  engine::WebRun run;
};
Game* g_game = nullptr;

bool AutopilotAsked() {
  return EM_ASM_INT({ return new URLSearchParams(location.search).get('autopilot') === '1' ? 1 : 0; }) != 0;
}

bool ServerAsked() {
  return EM_ASM_INT({ return new URLSearchParams(location.search).get('server') === '1' ? 1 : 0; }) != 0;
}

std::string PageHost() {
  const char* host = emscripten_run_script_string("location.host");
  return host != nullptr ? host : "";
}

// The data server's host follows the page's address, before the game reads it.
void StoreServerHost(engine::PrefsStore& store) {
  using OrvBasic::Common::DataServerConfig;
  std::optional<std::string> host;
  if (ServerAsked()) {
    host = DataServerConfig::HostOfUrl("http://" + PageHost());
    if (!host) engine::Log::Warning("skyhull: the page's host cannot serve as the data server's; playing offline");
  }
  if (host) store.SetString(DataServerConfig::kHostPrefKey, *host);
  else store.DeleteKey(DataServerConfig::kHostPrefKey);
}

// `"name":[x,y]` for an active button, in CSS pixels from the canvas's top-left corner.
std::string ButtonEntry(engine::Engine& engine, const char* name) {
  engine::Button* button = FindButton(engine, name);
  if (button == nullptr) return "";
  const auto* rect = dynamic_cast<const engine::RectTransform*>(&button->gameObject().transform());
  if (rect == nullptr) return "";
  std::optional<engine::Vector2> centre = ScreenCentre(*rect);
  if (!centre) return "";
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double sx = engine.screenWidth() > 0 ? cssWidth / engine.screenWidth() : 1.0;
  const double sy = engine.screenHeight() > 0 ? cssHeight / engine.screenHeight() : 1.0;
  char entry[128];
  std::snprintf(entry, sizeof entry, "\"%s\":[%.1f,%.1f]", name, centre->x * sx,
                (engine.screenHeight() - centre->y) * sy);
  return entry;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* skyhull_probe() {
  static std::string json;
  json = "{}";
  if (g_game == nullptr || !g_game->engine) return json.c_str();
  engine::Engine& engine = *g_game->engine;
  GameMain* main = GameMain::Ins();
  std::string status = main != nullptr ? GameStatusName(main->GameStatus()) : "None";
  json = "{\"status\":\"" + status + "\"";
  if (main != nullptr && main->UserCfg() != nullptr) {
    json += ",\"gold\":" + std::to_string(main->UserCfg()->Gold()) + ",\"ex\":" + std::to_string(main->UserCfg()->EX()) +
            ",\"exLevel\":" + std::to_string(main->UserCfg()->EXLevel());
  }
  json += ",\"unsaved\":" + std::string(engine.prefs().hasUnsavedChanges() ? "true" : "false");
  json += ",\"buttons\":{";
  bool firstEntry = true;
  for (const char* name : {"StartBtn", "ResetBtn", "GetButton", "BtnRank", "CloseBtn"}) {
    const std::string entry = ButtonEntry(engine, name);
    if (entry.empty()) continue;
    if (!firstEntry) json += ",";
    json += entry;
    firstEntry = false;
  }
  json += "}}";
  return json.c_str();
}

int main() {
  engine::WebRun::RouteLogToConsole();
  g_game = new Game;
  Game& game = *g_game;
  std::string error;
  if (!LoadAllTables(kDataDir, game.tables, &error)) {
    engine::Log::Error("skyhull: " + error);
    return 2;
  }
  engine::EngineOptions options;
  options.headless = false;
  options.dataDir = kDataDir;
  options.prefsPath = engine::PrefsStore::DefaultPath();
  game.engine = std::make_unique<engine::Engine>(options);
  engine::Engine& engine = *game.engine;
  StoreServerHost(engine.prefs());
  RegisterGameTemplates(engine.assets());
  if (!CheckTableTemplates(game.tables, engine.assets(), &error)) {
    engine::Log::Error("skyhull: " + error);
    return 2;
  }
  if (!game.run.Open(engine, engine::WebRunOptions{kCanvas})) return 3;
  // The stick raises what the on-screen joystick raises, so the ship cannot tell them apart.
  game.run.steering().onBegin = [](bool pressed) { EventDispatch::Dispatch<bool>(EventConst::UpdateJoySticksBegin, pressed); };
  game.run.steering().onAngle = [](float angle) { EventDispatch::Dispatch<float>(EventConst::UpdateJoySticksAngel, angle); };
  BuildGameScene(engine, game.tables, CreateUIScreenSeams(engine.assets()));
  if (AutopilotAsked()) engine.scene().CreateObject("Autopilot")->AddComponent<Autopilot>();
  game.run.Start([] { skyhull_page_ready(); });
  return 0;
}
