// Actions with identity: equality by target and method, lambdas by their own copies, and engine
// targets that die.
#include "framework/event/action.h"

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "support/engine_fixture.h"

namespace {

using OrvBasic::Common::Action;

// On and Other share a signature, so two actions on one object differ by method alone. Peek is
// const to cover binding a const method.
struct Handler {
  void On(int32_t v) { last = v; }
  void Other(int32_t v) { last = -v; }
  void Peek(int32_t v) const {}
  int32_t last = 0;
};

void FreeHandler(int32_t) {}
void OtherFreeHandler(int32_t) {}

TEST(Action, EqualityFollowsTargetAndHandler) {
  Handler a, b;
  auto lambda = [](int32_t) {};
  // Copies of kept compare equal to each other, but wrapping the same lambda twice gives two
  // unequal actions. Code that wants to unregister a lambda therefore has to keep the action, not
  // the lambda.
  Action<int32_t> kept(lambda);
  struct Case {
    const char* what;
    Action<int32_t> x, y;
    bool equal;
  } cases[] = {
      {"same object and method", {&a, &Handler::On}, {&a, &Handler::On}, true},
      {"other object", {&a, &Handler::On}, {&b, &Handler::On}, false},
      {"other method", {&a, &Handler::On}, {&a, &Handler::Other}, false},
      {"const method", {&a, &Handler::Peek}, {&a, &Handler::Peek}, true},
      {"same free function", Action<int32_t>(&FreeHandler), Action<int32_t>(&FreeHandler), true},
      {"other free function", Action<int32_t>(&FreeHandler), Action<int32_t>(&OtherFreeHandler), false},
      {"a copy of a lambda action", kept, kept, true},
      {"two actions of one lambda", Action<int32_t>(lambda), Action<int32_t>(lambda), false},
      {"absent and absent", {}, nullptr, true},
      {"absent and bound", {}, {&a, &Handler::On}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.x == c.y, c.equal) << c.what;
}

TEST(Action, InvokesItsHandler) {
  Handler h;
  Action<int32_t> act(&h, &Handler::On);
  EXPECT_TRUE(act.Invoke(7));
  EXPECT_EQ(h.last, 7);
  // An action without a handler reports false from Invoke instead of failing.
  EXPECT_FALSE(Action<int32_t>().Invoke(1));
}

// A component as target, so that its lifetime is ruled by the scene and not by the test.
struct Probe : engine::Component {
  void On(int32_t v) { ++calls; }
  int calls = 0;
};

class ActionTest : public skyhull_test::EngineTest {};

TEST_F(ActionTest, EngineTargetThatDiedIsNeverCalled) {
  auto* probe = scene().CreateObject("probe")->AddComponent<Probe>();
  // The counter lives in the test and not in the probe, because it is read after the probe has
  // been freed.
  int ownedCalls = 0;
  Action<int32_t> member(probe, &Probe::On);
  // The lambda never touches the probe; passing the probe ties the action to its lifetime, so the
  // action stops when the probe dies.
  Action<int32_t> owned(probe, [&ownedCalls](int32_t) { ++ownedCalls; });
  EXPECT_TRUE(member.Invoke(1));
  EXPECT_TRUE(owned.Invoke(1));
  // Destroy only marks the object. Its memory goes during the Step below, and from then on Alive
  // and Invoke must answer false without touching the target.
  scene().Destroy(&probe->gameObject());
  EXPECT_TRUE(member.Alive()) << "a destroyed object still answers until the end of the frame";
  engine.Step();
  EXPECT_FALSE(member.Alive());
  EXPECT_FALSE(member.Invoke(2));
  EXPECT_FALSE(owned.Invoke(2));
  EXPECT_EQ(ownedCalls, 1);
}

}  // namespace
