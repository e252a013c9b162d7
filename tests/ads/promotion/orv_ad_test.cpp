// The cross-promotion client against a loopback promotion server: the list request, image
// downloads (one per address while running, broken or oversized images dropped) and players.
#include "ads/promotion/orv_ad.h"

#include <stb/stb_image_write.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/web_requests.h"
#include "support/engine_fixture.h"
#include "support/loopback_server.h"

namespace {

using OrvBasic::AD::OrvAD::OrvAD;
using OrvBasic::AD::OrvAD::OrvADItemStruct;

// Runs the cross-promotion client against a loopback server and checks what it downloads, keeps
// and shows. SetUp registers the handlers, starts the server and then builds the list from the
// server's addresses; the handler reads listBody at each request, so a test can replace it before
// making a client. A test makes its client, pumps until the list has arrived, then starts
// downloads or players and pumps again. The image handler picks its answer by file name, using Png
// for the real images.
std::string Png(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 200);
  std::string out;
  // The library takes a plain function pointer, so the lambda captures nothing and reaches the
  // string through ctx.
  stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<size_t>(size)); },
                         &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

class OrvADTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Post("/list", [this](const auto& req, auto& res) {
      requestBody = req.body;
      res.set_content(listBody, "application/json");
    });
    server.Get("/img/(.*)", [this](const auto& req, auto& res) {
      ++imageGets;
      const std::string name = req.matches[1];
      if (name == "late.png") server.WaitForStop(std::chrono::milliseconds(lateDelayMs));
      if (name == "broken.png") res.set_content("not an image", "image/png");
      else if (name == "huge.png") res.set_content(Png(2049, 1), "image/png");
      else res.set_content(Png(2, 2), "image/png");
    });
    ASSERT_TRUE(server.Start());
    listBody = R"({"list":[)"
               R"({"ClientType":1,"ImgUrl":")" + server.url("/img/a.png") + R"(","LinkUrl":"link-a"},)"
               R"({"ClientType":1,"ImgUrl":")" + server.url("/img/b.png") + R"(","LinkUrl":"link-b"},)"
               R"({"ClientType":1,"ImgUrl":")" + server.url("/img/c.png") + R"(","LinkUrl":"link-c"},)"
               R"({"ClientType":2,"ImgUrl":")" + server.url("/img/broken.png") + R"(","LinkUrl":"x"},)"
               R"({"ClientType":3,"ImgUrl":")" + server.url("/img/huge.png") + R"(","LinkUrl":"y"}]})";
  }

  // Frames of 1/60 s until no request is running (or a few seconds passed).
  void Pump(OrvAD& ad) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A frame is turned before the count is looked at, so a request that starts in the first
    // OnUpdate is waited for as well.
    do {
      engine.Step();
      ad.OnUpdate();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (engine.web().activeCount() > 0 && std::chrono::steady_clock::now() < deadline);
    // One more frame lets the client take in what the last finished request brought.
    engine.Step();
    ad.OnUpdate();
  }

  test_support::LoopbackServer server;  // before the engine, so the engine's requests end first
  engine::Engine engine{skyhull_test::HeadlessOptions()};
  std::string listBody, requestBody;
  // Raised by handlers on the server's side while the test thread turns frames, hence atomic.
  std::atomic<int> imageGets{0};
  int lateDelayMs = 0;
};

TEST_F(OrvADTest, AsksForTheListAndDownloadsAPlacementOnce) {
  OrvAD ad(server.url("/list"), "com.skyhull.game");
  skyhull_test::LogCapture log(engine::LogLevel::Error);
  // The list has not arrived yet, so there is nothing to download and the call only logs.
  ad.DownAD(1);
  EXPECT_TRUE(log.Contains("DownAD No Info"));
  Pump(ad);
  EXPECT_EQ(requestBody, R"({"PackageName":"com.skyhull.game"})");
  ASSERT_TRUE(ad.HaveInfo());
  EXPECT_EQ(ad.GetADByPos(1).size(), 3u);
  EXPECT_EQ(ad.GetADByLinkUrl("link-b").size(), 1u);

  // Placement 1 has three images, which makes three downloads. The DownImg call names one of the
  // same addresses and joins the one running, so the server sees three requests in all.
  ad.DownAD(1);
  ad.DownImg(server.url("/img/a.png"));  // already running: no second download
  EXPECT_EQ(ad.downloadsRunning(), 3u);
  Pump(ad);
  EXPECT_EQ(imageGets.load(), 3);
  for (const auto& item : ad.GetADByPos(1)) {
    ASSERT_NE(item->texture, nullptr);
    EXPECT_EQ(item->texture->width(), 2);
  }
  ad.DownAD(1);  // every image is there: nothing more to fetch
  EXPECT_EQ(ad.downloadsRunning(), 0u);

  ad.ClearRes(1);
  EXPECT_EQ(ad.GetADByPos(1)[0]->texture, nullptr);
}

// Both answers succeed and claim to be PNG, so the faults show only in the content: one body is no
// image at all, the other decodes to a size that is refused. Neither leaves a texture.
TEST_F(OrvADTest, ImagesThatAreNotImagesOrTooLargeAreDropped) {
  OrvAD ad(server.url("/list"), "app");
  Pump(ad);
  skyhull_test::LogCapture log;
  ad.DownAD(2);
  ad.DownAD(3);
  Pump(ad);
  EXPECT_EQ(ad.GetADByPos(2)[0]->texture, nullptr);
  EXPECT_EQ(ad.GetADByPos(3)[0]->texture, nullptr);
  EXPECT_TRUE(log.Contains("not a PNG or JPEG"));
  EXPECT_TRUE(log.Contains("over the limit"));
  // A failed download may be tried again.
  ad.DownAD(2);
  // One download is running again, so a failed address does not stay blocked as if it were still
  // in progress.
  EXPECT_EQ(ad.downloadsRunning(), 1u);
}

// A body that does not parse and a server that cannot be reached end the same way, with no list
// and the same logged error. In the second case the body is never requested.
TEST_F(OrvADTest, AFailedOrGarbledListKeepsNoList) {
  struct Case {
    const char* body;
    bool reachable;
  };
  for (const Case& c : {Case{"{not json", true}, Case{"", false}}) {
    SCOPED_TRACE(c.body);
    listBody = c.body;
    skyhull_test::LogCapture log(engine::LogLevel::Error);
    OrvAD ad(c.reachable ? server.url("/list") : "http://127.0.0.1:1/list", "app");
    Pump(ad);
    EXPECT_FALSE(ad.HaveInfo());
    EXPECT_TRUE(log.Contains("OrvAD MainInfo Error:"));
  }
}

TEST_F(OrvADTest, NoAddressStaysSilent) {
  // Capturing starts before the client is made, so a message from its constructor would count too.
  skyhull_test::LogCapture log;
  OrvAD ad("", "app");
  Pump(ad);
  EXPECT_FALSE(ad.HaveInfo());
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(OrvADTest, PlayersShowInOrderOrOncePerShuffledPass) {
  OrvAD ad(server.url("/list"), "app");
  Pump(ad);
  ad.DownAD(1);
  Pump(ad);

  std::vector<std::string> ordered, shuffled;
  auto order = ad.CreatPlayer(1, OrvAD::PlayMode::Order, 1.0f);
  order->OnPlay = [&](const OrvADItemStruct& item) { ordered.push_back(item.LinkUrl()); };
  auto random = ad.CreatPlayer(1, OrvAD::PlayMode::Random, 1.0f);
  random->OnPlay = [&](const OrvADItemStruct& item) { shuffled.push_back(item.LinkUrl()); };
  // Placement 9 is not in the list. The player is made all the same and accepts Play, but has
  // nothing to show.
  auto empty = ad.CreatPlayer(9, OrvAD::PlayMode::Random, 1.0f);
  bool emptyPlayed = false;
  empty->OnPlay = [&](const OrvADItemStruct&) { emptyPlayed = true; };
  engine.RunFrames(10);
  ad.OnUpdate();
  EXPECT_TRUE(ordered.empty());  // nothing until Play()
  order->Play();
  random->Play();
  empty->Play();
  // 540 frames of 1/60 s make nine seconds, which at one second for each promotion is enough for
  // three passes over the three links.
  for (int frame = 0; frame < 60 * 9; ++frame) {
    engine.Step();
    ad.OnUpdate();
  }
  ASSERT_GE(ordered.size(), 6u);
  // The fourth entry is link-a again: after the last promotion the order starts over.
  EXPECT_EQ(std::vector<std::string>(ordered.begin(), ordered.begin() + 4),
            (std::vector<std::string>{"link-a", "link-b", "link-c", "link-a"}));
  ASSERT_GE(shuffled.size(), 9u);
  // Entries 0 to 2, 3 to 5 and 6 to 8 are the passes. Each must hold all three links, in whatever
  // order, so a set of three shows that none was repeated within a pass.
  for (size_t pass = 0; pass < 3; ++pass) {
    std::set<std::string> seen(shuffled.begin() + static_cast<long>(pass * 3), shuffled.begin() + static_cast<long>(pass * 3 + 3));
    EXPECT_EQ(seen.size(), 3u) << "pass " << pass;
  }
  EXPECT_FALSE(emptyPlayed);

  order->Close();
  // The closed player is dropped in this update, leaving the random one and the empty one.
  ad.OnUpdate();
  EXPECT_EQ(ad.playerCount(), 2u);
  // The caller's share outlives the client's: calling a dropped player is harmless.
  order->Play();
  order->Close();
}

TEST_F(OrvADTest, ALateImageShowsWhenItArrives) {
  lateDelayMs = 300;
  listBody = R"({"list":[{"ClientType":5,"ImgUrl":")" + server.url("/img/late.png") + R"(","LinkUrl":"late"}]})";
  OrvAD ad(server.url("/list"), "app");
  Pump(ad);
  int shown = 0;
  // The 30 seconds keep the player on one promotion. Pump sleeps at least a millisecond for each
  // 1/60 s frame, so the 300 ms delay costs about 300 frames at most, or five seconds of engine
  // time.
  auto player = ad.CreatPlayer(5, OrvAD::PlayMode::Order, 30.0f);
  player->OnPlay = [&](const OrvADItemStruct&) { ++shown; };
  player->Play();
  engine.Step();
  ad.OnUpdate();  // chooses the promotion and starts its download
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(ad.downloadsRunning(), 1u);
  Pump(ad);
  // The arrival of the image triggers the show, once and without another Play.
  EXPECT_EQ(shown, 1);
}

}  // namespace
