// FleetFiller: a development aid that fills every fleet of a running match, the player's and
// the bots', to the most children a host can carry, so that full load can be looked at and
// measured in a window. Each host is filled once, at the first frame of Play that finds it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class FleetFiller final : public engine::Component {
 public:
  void Update() override;

 private:
  std::vector<engine::ObjectId> filled_;
};
