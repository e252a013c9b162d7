// Rotate and RotaSelf: components that spin their object every frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/vector.h"

// Turns its object about the vertical at 100 degrees a second, from the Euler angles it had at
// its first frame.
class Rotate : public engine::Component {
 public:
  engine::Vector3 angle;  // degrees

  void Start() override;
  void Update() override;
};

// Turns its object about its own axes by direction × speed degrees a second.
class RotaSelf : public engine::Component {
 public:
  engine::Vector3 direction;
  float speed = 360;

  void Update() override;
};
