// IBotRadar: the seam between a bot and its on-screen marker. The marker lives with the UI
// (it opens a marker screen through the UI manager), so the bot only knows this interface and
// asks the run's maker for one at its first frame. Without a maker (headless runs, tests that
// do not care) a bot has no marker.
#pragma once

#include <functional>
#include <memory>

class SkyhullAI;

class IBotRadar {
 public:
  virtual ~IBotRadar() = default;
  // Places, turns and shows or hides the marker; after all frame updates.
  virtual void OnUpdate() = 0;
  // Forgets the ship and closes the marker screen.
  virtual void Close() = 0;
};

namespace BotRadar {

using Maker = std::function<std::unique_ptr<IBotRadar>(SkyhullAI& host)>;

// The maker of the current engine run; a new run starts without one.
void SetMaker(Maker maker);
// A marker for `host` from the run's maker, or null without one.
std::unique_ptr<IBotRadar> Make(SkyhullAI& host);

}  // namespace BotRadar
