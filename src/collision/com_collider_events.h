// The callbacks a component implements to hear about its object's ComCollider contacts; the
// argument is the other collider.
#pragma once

namespace SnakeCollider {

class ComCollider;

class IComColliderEnter {
 public:
  virtual ~IComColliderEnter() = default;
  virtual void OnColliderEnter(ComCollider* comCollider) = 0;
};

class IComColliderStay {
 public:
  virtual ~IComColliderStay() = default;
  virtual void OnColliderStay(ComCollider* comCollider) = 0;
};

class IComColliderExit {
 public:
  virtual ~IComColliderExit() = default;
  virtual void OnColliderExit(ComCollider* comCollider) = 0;
};

}  // namespace SnakeCollider
