// The cache centre: items load strictly one after another, one step per update; loaded items
// are kept by key; missing assets, repeated keys, clearing (also from inside its own events).
#include "services/config/cache_center.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/scene.h"
#include "framework/common/log_helper.h"
#include "framework/common/xdebug.h"
#include "support/engine_fixture.h"

namespace {

using OrvBasic::Common::Action;
using OrvBasic::Common::CacheAsset;
using OrvBasic::Common::CacheAssetAsync;
using OrvBasic::Common::CacheBase;
using OrvBasic::Common::CacheCenter;
using OrvBasic::Common::CacheType;
using OrvBasic::Common::CacheWait;
using skyhull_test::LogCapture;

// Each test drives cc by hand: the constructor registers builders for two asset keys and
// subscribes to both of the centre's events, Frames supplies the engine steps and centre updates,
// and the tests compare what the handlers left in loaded and finished. As a member of the derived
// fixture, cc is destroyed before the engine in the base, so the assets its items were given still
// exist while they go.
class CacheCenterTest : public skyhull_test::EngineTest {
 protected:
  CacheCenterTest() {
    // The builder is kept beyond this loop, so it copies key; the pointer refers to a string
    // literal and stays valid.
    for (const char* key : {"Test/A", "Test/B"})
      engine.assets().Register(key, [key](engine::Scene& s, engine::Transform* parent) { return s.CreateObject(key, parent); });
    // Some tests look for the centre's own log lines, so the SYS channel is switched on first. The
    // switch is static, which is why the destructor resets it.
    XDebug::SetLogActive(LogHelper::SYS);
    // A failed item reaches this handler too, so loaded records the order in which items were
    // finished, not which of them have an asset.
    cc.OnCacheDownOver.Add(Action<CacheBase&>([this](CacheBase& item) { loaded.push_back(item.Key()); }));
    cc.OnDownOver.Add(Action<>([this] { ++finished; }));
  }
  ~CacheCenterTest() override { XDebug::Reset(); }

  // The engine steps before the centre updates, so a request begun by StartDown can complete in
  // the Step and be noticed by the update of the same round.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.Step();
      cc.OnUpdate();
    }
  }

  engine::Assets* assets() { return &engine.assets(); }

  CacheCenter cc;
  std::vector<std::string> loaded;
  int finished = 0;
};

// The timeline is one update for b, three for the wait and one for a: b is reported after update
// 1, wait after update 4, a after update 5. Two lots of work never share an update, even when an
// item finishes early in it.
TEST_F(CacheCenterTest, LoadsItemsOneAfterAnotherInListOrder) {
  cc.AddReadyCache(std::make_unique<CacheAssetAsync>("b", "Test/B", assets()));
  cc.AddReadyCache(std::make_unique<CacheWait>("wait", 3));
  cc.AddReadyCache(std::make_unique<CacheAsset>("a", "Test/A", assets()));
  cc.StartDown();
  EXPECT_TRUE(cc.HaveData());

  Frames(1);
  EXPECT_EQ(loaded, std::vector<std::string>{"b"}) << "an asynchronous load completes on a later frame";
  Frames(2);
  EXPECT_EQ(loaded, std::vector<std::string>{"b"}) << "the wait takes its three updates";
  Frames(1);
  EXPECT_EQ(loaded, (std::vector<std::string>{"b", "wait"}));
  EXPECT_EQ(finished, 0);
  // The event for the whole list comes in the same update as the last item's own event, with no
  // empty update between them.
  Frames(1);
  EXPECT_EQ(loaded, (std::vector<std::string>{"b", "wait", "a"}));
  EXPECT_EQ(finished, 1);

  // Plain Get finds an item by key alone, while Get with a type also demands that item class, so b
  // is found as CacheAssetAsync and is null as CacheAsset.
  ASSERT_NE(cc.Get("a"), nullptr);
  EXPECT_EQ(cc.Get("a")->asset()->key(), "Test/A");
  EXPECT_EQ(cc.Get<CacheAssetAsync>("b")->asset()->key(), "Test/B");
  EXPECT_EQ(cc.Get<CacheAsset>("b"), nullptr) << "of another item type";
  EXPECT_EQ(cc.Get("nothing"), nullptr);
  // Idle updates after the end must not raise the finished event again.
  Frames(3);
  EXPECT_EQ(finished, 1);
}

// With nothing queued, StartDown raises the finished event before it returns; no update is needed.
TEST_F(CacheCenterTest, AnEmptyListIsDoneAtOnce) {
  cc.StartDown();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(cc.Current(), nullptr);
}

// A centre that still holds items refuses a second start: finished stays at 1 and the item stays
// stored. Clear is what makes it ready for another list.
TEST_F(CacheCenterTest, StartingAgainWhileHoldingDataOnlyLogs) {
  cc.AddReadyCache(std::make_unique<CacheAsset>("a", "Test/A", assets()));
  cc.StartDown();
  Frames(1);
  // Created after the first start, so the line found below can only come from the second one.
  LogCapture log;
  cc.StartDown();
  EXPECT_TRUE(log.Contains("CacheCenter Have Data"));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(cc.Count(), 1u);
}

// Three ways to fail are covered: an unregistered key loaded directly, the same key loaded
// asynchronously, and a null loader. Each failed item still raises its event and is stored under
// its key, so callers must look at Error and not take a non-null Get as success.
TEST_F(CacheCenterTest, AMissingAssetIsStoredWithItsErrorAndLoadingGoesOn) {
  cc.AddReadyCache(std::make_unique<CacheAsset>("gone", "Test/Gone", assets()));
  cc.AddReadyCache(std::make_unique<CacheAssetAsync>("gone-too", "Test/Gone", assets()));
  cc.AddReadyCache(std::make_unique<CacheAsset>("null-loader", "Test/A", nullptr));
  cc.AddReadyCache(std::make_unique<CacheAsset>("a", "Test/A", assets()));
  LogCapture log;
  cc.StartDown();
  // Six updates for four items leave slack for the asynchronous one.
  Frames(6);
  EXPECT_EQ(loaded, (std::vector<std::string>{"gone", "gone-too", "null-loader", "a"}));
  for (const char* key : {"gone", "gone-too", "null-loader"}) {
    ASSERT_NE(cc.Get(key), nullptr) << key;
    EXPECT_EQ(cc.Get(key)->Error(), "no asset");
    EXPECT_TRUE(log.Contains(std::string("no asset:") + key));
  }
  EXPECT_EQ(finished, 1);
}

// Both items are loaded in turn; the second, built from Test/B, takes over the key from the first.
TEST_F(CacheCenterTest, ARepeatedKeyIsLoggedAndTheLaterItemKept) {
  cc.AddReadyCache(std::make_unique<CacheAsset>("k", "Test/A", assets()));
  cc.AddReadyCache(std::make_unique<CacheAsset>("k", "Test/B", assets()));
  LogCapture log;
  cc.StartDown();
  Frames(2);
  EXPECT_TRUE(log.Contains("CacheCenter Have Data:k"));
  EXPECT_EQ(cc.Get("k")->asset()->key(), "Test/B");
}

TEST_F(CacheCenterTest, ClearUnloadsForgetsAndThenCallsBack) {
  cc.AddReadyCache(std::make_unique<CacheAsset>("a", "Test/A", assets()));
  cc.StartDown();
  Frames(1);
  // The centre owns the item, so this raw pointer is used only before Clear.
  CacheBase* a = cc.Get("a");
  ASSERT_TRUE(a->asset());
  EXPECT_TRUE(engine.assets().isLoaded("Test/A"));
  bool over = false;
  // The flag is checked right after Clear with no update between, so the callback has to run
  // inside the call, and by then the centre must already be empty.
  cc.Clear([&] {
    over = true;
    EXPECT_FALSE(cc.HaveData());
  });
  EXPECT_TRUE(over);
  EXPECT_EQ(cc.Get("a"), nullptr);
  EXPECT_FALSE(engine.assets().isLoaded("Test/A")) << "the template is released with its handle";

  cc.AddReadyCache(std::make_unique<CacheAsset>("b", "Test/B", assets()));
  cc.StartDown();
  Frames(1);
  EXPECT_NE(cc.Get("b"), nullptr) << "a cleared centre loads a new list";
}

TEST_F(CacheCenterTest, ClearingFromItsOwnEventStopsLoadingSafely) {
  cc.AddReadyCache(std::make_unique<CacheAsset>("a", "Test/A", assets()));
  cc.AddReadyCache(std::make_unique<CacheAsset>("b", "Test/B", assets()));
  // This handler joins the fixture's recorder on the same event. It reads item after Clear has
  // emptied the centre, so the centre has to keep the current item alive until the event returns.
  cc.OnCacheDownOver.Add(Action<CacheBase&>([this](CacheBase& item) {
    cc.Clear();
    EXPECT_EQ(item.Key(), "a") << "the item outlives the clear while its event runs";
  }));
  cc.StartDown();
  // Two updates would load both items, so three without b show that loading stopped; the finished
  // event stays away too.
  Frames(3);
  EXPECT_EQ(loaded, std::vector<std::string>{"a"});
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(cc.HaveData());
}

// Clear comes before any frame, while the request is still pending. The two frames give that
// request time to complete, and its result must neither raise an event nor be stored.
TEST_F(CacheCenterTest, AnAsyncLoadClearedMidwayIsDropped) {
  cc.AddReadyCache(std::make_unique<CacheAssetAsync>("b", "Test/B", assets()));
  cc.StartDown();
  cc.Clear();
  Frames(2);
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(cc.Count(), 0u);
}

TEST_F(CacheCenterTest, TextItemsReadResources) {
  // The process id keeps test processes that run side by side out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("skyhull-cache-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // anything loads it. Items ask for it as note, without the ending.
  std::ofstream(dir / "note.txt") << "hello";
  engine::Assets texts(dir.string());
  cc.AddReadyCache(std::make_unique<CacheAsset>("note", "note", CacheType::Text, &texts));
  cc.AddReadyCache(std::make_unique<CacheAssetAsync>("note-async", "note", CacheType::Text, &texts));
  cc.StartDown();
  Frames(2);
  ASSERT_NE(cc.Get("note"), nullptr);
  ASSERT_NE(cc.Get("note")->text(), nullptr);
  EXPECT_EQ(*cc.Get("note")->text(), "hello");
  EXPECT_EQ(*cc.Get("note-async")->text(), "hello");
  // The items were given the address of texts, a local that dies with this test while cc lives on
  // in the fixture, so they are let go first.
  cc.Clear();
  std::filesystem::remove_all(dir);
}

}  // namespace
