// RunHeadlessMatches: tables, templates, the scene with the caller's screens, the autopilot and
// the match driver, then frames until every match has been paid or the frames run out.
#include "game/flow/headless_match.h"

#include <sstream>

#include "engine/core/scene.h"
#include "engine/platform/app_events.h"
#include "engine/prefs/prefs_store.h"
#include "engine/platform/log.h"
#include "game/ai/autopilot.h"
#include "game/ai/bot_radar.h"
#include "game/flow/fire_effects.h"
#include "game/flow/game_main.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_tables.h"
#include "game/flow/game_templates.h"
#include "game/flow/match_driver.h"
#include "game/flow/tuned_tables.h"
#include "game/ships/shadow_base.h"
#include "progression/user_config.h"

std::string DescribeMatch(const MatchResult& result) {
  std::ostringstream out;
  out << "place " << result.place + 1 << " of " << result.fleetSizes.size() << ", kills " << result.kills << ", fleet "
      << result.playerChildren << (result.playerDestroyed ? " (destroyed)" : "") << ", gold " << result.gold
      << ", " << static_cast<int>(result.matchSeconds + 0.5f) << " s | fleets";
  for (int32_t n : result.fleetSizes) out << ' ' << n;
  return out.str();
}

HeadlessRunResult RunHeadlessMatches(const HeadlessRunOptions& options) {
  HeadlessRunResult run;
  // The tables outlive the engine: its objects point at them until they are freed.
  GameTables tables;
  const bool loaded = options.tablesFile.empty()
                          ? LoadAllTables(options.engine.dataDir, tables, &run.error)
                          : LoadTunedTables(options.engine.dataDir, options.tablesFile, tables, &run.error);
  if (!loaded) {
    engine::Log::Error(run.error);
    run.exitCode = 2;
    return run;
  }
  // Nobody sees the controls: their tints and sprites do not follow the canvas groups.
  engine::EngineOptions engineOptions = options.engine;
  engineOptions.controlStatesShown = false;
  engine::Engine engine(engineOptions);
  RegisterGameTemplates(engine.assets());
  if (!CheckTableTemplates(tables, engine.assets(), &run.error)) {
    engine::Log::Error(run.error);
    run.exitCode = 2;
    return run;
  }
  std::unique_ptr<ScreenSeams> screens = options.makeScreens ? options.makeScreens() : nullptr;
  GameMain* main = BuildGameScene(engine, tables, std::move(screens));
  // The bots' edge markers are only drawn: nothing reads them back, so a run without a window
  // places none (the screens install their maker when they are made or handed to the game;
  // the bots ask for markers at their first frame).
  BotRadar::SetMaker({});
  // Before the first frame, so the first hall already shows the level asked for.
  if (options.level >= 0 && main != nullptr && main->UserCfg() != nullptr) main->UserCfg()->Level(options.level);
  {
    engine::Scene::BuildScope scope(engine.scene());
    engine.scene().CreateObject("Autopilot")->AddComponent<Autopilot>();
  }
  // What is only drawn does not run: the ground shadows' late walk, and the searchlight beams
  // and the view's shake (the bursts still answer the bus; they only emit particles).
  if (ShadowUpdater* shadows = ShadowUpdater::Get()) shadows->enabled(false);
  if (FireEffects* effects = main != nullptr ? main->gameObject().GetComponent<FireEffects>() : nullptr)
    effects->enabled(false);

  MatchDriver driver(engine, options.matches, options.engine.seed);
  driver.onMatch = options.onMatch;
  const int64_t budget = options.maxFrames > 0
                             ? options.maxFrames
                             : static_cast<int64_t>(kMatchFrameSeconds / options.engine.frameDelta) * options.matches;
  const int64_t firstFrame = engine.clock().frameCount();
  while (!driver.done() && engine.clock().frameCount() - firstFrame < budget) {
    engine.Step();
    driver.Tick();
    if (options.onProgress) options.onProgress(driver.progress());
  }
  run.frames = engine.clock().frameCount() - firstFrame;
  run.reports = driver.reports();
  run.exitCode = driver.done() ? 0 : 1;
  // The run quits as a window's does: the quit listeners store what they keep (the quit
  // moment the offline reward counts from), then the last try at saving what failed.
  engine.appEvents().RaiseQuit();
  engine.prefs().Save();
  run.unsavedChanges = engine.prefs().unsavedCount();
  return run;
}
