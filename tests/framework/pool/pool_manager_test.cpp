// PoolManager: one pool per key made on first use, the limit for pools made afterwards, and
// clearing one key or all of them.
#include "framework/pool/pool_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using OrvBasic::Common::PoolManager;

namespace {

// Drives pool managers through their create and destroy functions and watches what comes out.
// Items carry the key and serial number they were made with, so a test can tell a reused object
// from a fresh one. The journal of destroyed items shows what was thrown away and in which order.
// Other tests build a manager without a create function, where items come in only through Add.
struct Item {
  std::string key;
  int serial;
};
using ItemPtr = std::shared_ptr<Item>;

// Makes items that remember their key, and journals "key:serial" for what it destroys.
struct Keyed {
  int next = 1;
  std::vector<std::string> destroyed;
  // Declared after next and destroyed because its functions use both through this. For the same
  // reason a Keyed must stay where it was built: a copy's functions would still point at the first
  // one.
  PoolManager<std::string, ItemPtr> manager{
      [this](const std::string& key, PoolManager<std::string, ItemPtr>::Callback done) {
        // Calls done before returning, which is what lets the plain Get hand the new item straight
        // back.
        done(std::make_shared<Item>(Item{key, next++}));
      },
      [this](const std::string& key, ItemPtr item) { destroyed.push_back(key + ":" + std::to_string(item->serial)); }};
};

TEST(PoolManager, KeepsOnePoolPerKey) {
  Keyed k;
  ItemPtr bullet = k.manager.Get("Bullet");
  ItemPtr food = k.manager.Get("Food");
  EXPECT_EQ(bullet->key, "Bullet");
  EXPECT_EQ(food->key, "Food");
  k.manager.Add("Bullet", bullet);
  k.manager.Add("Food", food);
  EXPECT_EQ(k.manager.Get("Food"), food);
  EXPECT_EQ(k.manager.Get("Bullet"), bullet);
  // Bullet took serial 1 and Food 2, and the Gets above reused both, so the third creation carries
  // 3.
  EXPECT_EQ(k.manager.Get("Bullet")->serial, 3) << "the idle bullet is out, so a new one is made";
}

TEST(PoolManager, WithoutCreateFunctionGetGivesNoneAndMakesNoPool) {
  PoolManager<int, ItemPtr> manager;
  EXPECT_EQ(manager.Get(1), nullptr);
  // Without this flag the check inside the callback would pass unnoticed if the callback never
  // ran.
  bool called = false;
  manager.GetAsync(1, [&](ItemPtr i) {
    called = true;
    EXPECT_EQ(i, nullptr);
  });
  EXPECT_TRUE(called);
  EXPECT_FALSE(manager.HasPool(1));

  auto given = std::make_shared<Item>(Item{"x", 9});
  manager.Add(1, given);
  EXPECT_EQ(manager.Get(1), given);
  EXPECT_EQ(manager.Get(1), nullptr) << "its pool answers none once empty";
}

TEST(PoolManager, LimitAppliesToPoolsMadeAfterwards) {
  Keyed k;
  k.manager.Get("Old");
  k.manager.SetMaxLimit(1);
  for (const char* key : {"Old", "New"}) {
    ItemPtr a = k.manager.Get(key), b = k.manager.Get(key);
    k.manager.Add(key, a);
    k.manager.Add(key, b);
  }
  // Old had its pool before the limit was set and keeps both items. New got its pool afterwards,
  // keeps one, and the second goes to the destroy function.
  EXPECT_EQ(k.manager.FindPool("Old")->Count(), 2u);
  EXPECT_EQ(k.manager.FindPool("New")->Count(), 1u);
  EXPECT_EQ(k.destroyed.size(), 1u);
}

TEST(PoolManager, ClearOneKeyOrAllInKeyOrder) {
  Keyed k;
  for (const char* key : {"c", "a", "b"}) k.manager.Add(key, k.manager.Get(key));
  k.manager.Clear("b");
  k.manager.Clear("missing");
  EXPECT_EQ(k.destroyed, (std::vector<std::string>{"b:3"}));
  EXPECT_FALSE(k.manager.HasPool("b"));
  k.manager.ClearAll();
  // Serials follow creation (c 1, a 2, b 3) but clearing follows the keys, so a:2 comes before
  // c:1.
  EXPECT_EQ(k.destroyed, (std::vector<std::string>{"b:3", "a:2", "c:1"}));
  EXPECT_EQ(k.manager.PoolCount(), 0u);
}

TEST(PoolManager, DestroyFunctionMayGiveBackDuringClear) {
  std::unique_ptr<PoolManager<int, ItemPtr>> manager;
  int disposed = 0;
  manager = std::make_unique<PoolManager<int, ItemPtr>>(nullptr, [&](int key, ItemPtr item) {
    ++disposed;
    if (key == 1) manager->Add(2, item);  // moves it to another key while key 1 is cleared
  });
  manager->Add(1, std::make_shared<Item>(Item{"x", 1}));
  manager->ClearAll();
  // The item now sits under key 2, and a count of 1 shows that the running ClearAll did not
  // dispose of it again there.
  EXPECT_EQ(disposed, 1);
  EXPECT_TRUE(manager->HasPool(2));
}

}  // namespace
