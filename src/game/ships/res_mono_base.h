// ResMonoBase: the base of every pooled match object. It remembers the template key it was
// spawned from (written by the pool at every spawn), which recycling uses.
#pragma once

#include <string>

#include "engine/core/component.h"

class ResMonoBase : public engine::Component {
 public:
  std::string ResPath;
};
