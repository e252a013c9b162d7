// RunHeadlessMatch: tables, templates, the scene with the headless screens and the autopilot,
// then frames until the settle screen has recorded the match.
#include "game/flow/headless_match.h"

#include <memory>
#include <sstream>

#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "game/ai/autopilot.h"
#include "game/flow/game_main.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_tables.h"
#include "game/flow/game_templates.h"

std::string DescribeMatch(const MatchResult& result) {
  std::ostringstream out;
  out << "place " << result.place + 1 << " of " << result.fleetSizes.size() << ", kills " << result.kills << ", fleet "
      << result.playerChildren << (result.playerDestroyed ? " (destroyed)" : "") << ", gold " << result.gold
      << ", " << static_cast<int>(result.matchSeconds + 0.5f) << " s | fleets";
  for (int32_t n : result.fleetSizes) out << ' ' << n;
  return out.str();
}

int RunHeadlessMatch(const engine::EngineOptions& options, int64_t maxFrames, std::string* summary,
                     MatchResult* result) {
  // The tables outlive the engine: its objects point at them until they are freed.
  GameTables tables;
  std::string error;
  if (!LoadAllTables(options.dataDir, tables, &error)) {
    engine::Log::Error(error);
    if (summary != nullptr) *summary = error;
    return 2;
  }
  engine::Engine engine(options);
  RegisterGameTemplates(engine.assets());
  if (!CheckTableTemplates(tables, engine.assets(), &error)) {
    engine::Log::Error(error);
    if (summary != nullptr) *summary = error;
    return 2;
  }
  HeadlessScreens::Options screenOptions;
  screenOptions.hallSeconds = 1.0f;
  screenOptions.settleSeconds = -1.0f;  // one match: stay on the settle screen
  auto screens = std::make_unique<HeadlessScreens>(screenOptions);
  HeadlessScreens* driver = screens.get();
  BuildGameScene(engine, tables, std::move(screens));
  {
    engine::Scene::BuildScope scope(engine.scene());
    engine.scene().CreateObject("Autopilot")->AddComponent<Autopilot>();
  }

  int64_t frames = 0;
  while (frames < maxFrames && driver->matchesSettled() == 0) {
    engine.Step();
    ++frames;
  }
  const bool settled = driver->matchesSettled() > 0;
  if (result != nullptr) *result = driver->lastResult();
  if (summary != nullptr) {
    *summary = settled ? DescribeMatch(driver->lastResult())
                       : "no result after " + std::to_string(frames) + " frames (the match had not ended)";
  }
  return settled ? 0 : 1;
}
