// ObjectPool: first-in first-out reuse, the idle limit, create functions that answer at once,
// later or not at all, Clear, and the guards on what is given back.
#include "framework/pool/object_pool.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "support/engine_fixture.h"

using OrvBasic::Common::ObjectPool;
using skyhull_test::EngineTest;
using skyhull_test::LogCapture;

namespace {

using Item = std::shared_ptr<int>;

// A pool of numbered items that journals what it made and what it disposed of.
struct Numbered {
  // Items are numbered from 1 in order of creation. The counter and the list come before the pool
  // because its functions use them through this: members are destroyed in reverse, so both outlive
  // the pool.
  int next = 1;
  std::vector<int> destroyed;
  ObjectPool<Item> pool{[this](ObjectPool<Item>::Callback done) { done(std::make_shared<int>(next++)); },
                        [this](Item item) { destroyed.push_back(*item); }};
};

TEST(ObjectPool, ReusesIdleObjectsOldestFirst) {
  Numbered n;
  Item a = n.pool.Get(), b = n.pool.Get(), c = n.pool.Get();
  // Items 1, 2, 3 are given back as 2, 1, 3, so the order of return is distinguishable from both
  // the order of creation and last-in first-out.
  n.pool.Add(b);
  n.pool.Add(a);
  n.pool.Add(c);
  EXPECT_EQ(n.pool.Get(), b);
  EXPECT_EQ(n.pool.Get(), a);
  Item viaCallback;
  n.pool.GetAsync([&](Item i) { viaCallback = i; });
  EXPECT_EQ(viaCallback, c) << "an idle object is handed over at once";
  EXPECT_EQ(*n.pool.Get(), 4) << "a new one once none is idle";
}

TEST(ObjectPool, IdleLimitDisposesOfTheSurplus) {
  struct Case {
    int32_t limit;
    int given;
    size_t idle;
    std::vector<int> destroyed;
  };
  // With limit 2, items 1 and 2 stay idle and 3 is destroyed. Limit 0 keeps nothing, and -1
  // behaves the same way rather than meaning no limit.
  for (const Case& c : {Case{2, 3, 2, {3}}, Case{0, 2, 0, {1, 2}}, Case{-1, 1, 0, {1}}, Case{5, 3, 3, {}}}) {
    Numbered n;
    n.pool.SetMaxLimit(c.limit);
    std::vector<Item> out;
    // All items are taken before any is returned; otherwise Get would keep reusing the first one.
    for (int i = 0; i < c.given; ++i) out.push_back(n.pool.Get());
    for (Item& i : out) n.pool.Add(i);
    EXPECT_EQ(n.pool.Count(), c.idle) << c.limit;
    EXPECT_EQ(n.destroyed, c.destroyed) << c.limit;
  }
  ObjectPool<Item> noDestroy([](ObjectPool<Item>::Callback done) { done(std::make_shared<int>(0)); });
  noDestroy.SetMaxLimit(0);
  noDestroy.Add(std::make_shared<int>(1));  // dropped: nobody to dispose of it
  EXPECT_EQ(noDestroy.Count(), 0u);
}

TEST(ObjectPool, WithoutCreateFunctionGivesNone) {
  ObjectPool<Item> pool;
  EXPECT_EQ(pool.Get(), nullptr);
  EXPECT_EQ(pool.Create(), nullptr);
  // The flag proves that the callback ran; the check inside it would pass unnoticed if it were
  // never called.
  bool called = false;
  pool.CreateAsync([&](Item i) {
    called = true;
    EXPECT_EQ(i, nullptr);
  });
  EXPECT_TRUE(called);
}

TEST(ObjectPool, LateAnswerOfCreateJoinsTheIdleQueue) {
  std::vector<ObjectPool<Item>::Callback> waiting;
  ObjectPool<Item> pool([&](ObjectPool<Item>::Callback done) { waiting.push_back(std::move(done)); });
  // The create function only stores its callback, so Create has no object to return yet. Its
  // request is waiting[0] and that of GetAsync is waiting[1].
  EXPECT_EQ(pool.Create(), nullptr);
  Item asyncAnswer;
  pool.GetAsync([&](Item i) { asyncAnswer = i; });
  ASSERT_EQ(waiting.size(), 2u);
  auto late = std::make_shared<int>(7);
  // Item 7 answers the finished Create and becomes idle. Item 8 still goes to the caller of
  // GetAsync, which is not switched to the idle one.
  waiting[0](late);
  waiting[1](std::make_shared<int>(8));
  EXPECT_EQ(*asyncAnswer, 8);
  EXPECT_EQ(pool.Get(), late) << "what Create could not return is kept, not lost";
}

TEST(ObjectPool, LateAnswerAfterThePoolIsGoneIsDisposedOf) {
  // The callback and the list are declared outside the scope so that they outlive the pool. The
  // late answer must reach the destroy function without touching the dead pool.
  ObjectPool<Item>::Callback waiting;
  std::vector<int> destroyed;
  {
    ObjectPool<Item> pool([&](ObjectPool<Item>::Callback done) { waiting = std::move(done); },
                          [&](Item i) { destroyed.push_back(*i); });
    pool.Create();
  }
  waiting(std::make_shared<int>(5));
  EXPECT_EQ(destroyed, (std::vector<int>{5}));
}

TEST(ObjectPool, ClearDisposesOfIdleObjectsOldestFirst) {
  Numbered n;
  Item a = n.pool.Get(), b = n.pool.Get();
  // Item 2 goes back before item 1, hence the expected order 2, 1.
  n.pool.Add(b);
  n.pool.Add(a);
  n.pool.Clear();
  EXPECT_EQ(n.destroyed, (std::vector<int>{2, 1}));
  EXPECT_EQ(n.pool.Count(), 0u);
}

TEST(ObjectPool, RefusesEmptyAndRepeatedReturns) {
  Numbered n;
  Item a = n.pool.Get();
  struct Case {
    Item given;
    const char* warning;
  };
  // The rows share one pool and their order matters: the first return of a is accepted silently,
  // which makes the next one a repeat.
  for (const Case& c : {Case{nullptr, "an empty or destroyed object was given back"}, Case{a, nullptr},
                        Case{a, "given back while already idle"}}) {
    LogCapture log;
    n.pool.Add(c.given);
    if (c.warning) {
      EXPECT_TRUE(log.Contains(c.warning));
    } else {
      EXPECT_TRUE(log.lines.empty());
    }
  }
  EXPECT_EQ(n.pool.Count(), 1u);
  EXPECT_EQ(n.pool.Get(), a);
  EXPECT_NE(n.pool.Get(), a) << "handed out once only";
}

// These tests need a scene to create and destroy objects in; the shared pointers used above need
// no engine.
class ObjectPoolRefTest : public EngineTest {};

TEST_F(ObjectPoolRefTest, SkipsIdleObjectsDestroyedBehindItsBack) {
  ObjectPool<engine::Ref<engine::SceneObject>> pool;
  engine::SceneObject* doomed = scene().CreateObject("doomed");
  engine::SceneObject* kept = scene().CreateObject("kept");
  pool.Add(doomed);
  pool.Add(kept);
  scene().Destroy(doomed);
  engine.Step();
  // The first Get takes a Ref from the pool, the second unwraps its pointer. The destroyed object
  // was queued first and must be passed over.
  EXPECT_EQ(pool.Get().Get(), kept);
  // The pool has no create function, so once the idle objects run out it gives nothing.
  EXPECT_EQ(pool.Get(), nullptr);
}

TEST_F(ObjectPoolRefTest, DestroyedIdleObjectsDoNotHoldPlacesUnderTheLimit) {
  ObjectPool<engine::Ref<engine::SceneObject>> pool;
  pool.SetMaxLimit(1);
  engine::SceneObject* doomed = scene().CreateObject("doomed");
  pool.Add(doomed);
  scene().Destroy(doomed);
  engine.Step();
  engine::SceneObject* next = scene().CreateObject("next");
  // The limit is 1 and the destroyed object was queued first. If it still counted, the pool would
  // be full and this return would be refused.
  pool.Add(next);
  EXPECT_EQ(pool.Get().Get(), next);
}

}  // namespace
