// Assets: templates by key, sync and async loads, instantiation, release tied to destruction,
// and text resources read by name from the resources folder.
#include "engine/assets/assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "support/engine_fixture.h"

using namespace engine;
using skyhull_test::EngineTest;
using skyhull_test::LogCapture;

namespace fs = std::filesystem;

namespace {

// The fixture registers a builder under this key in SetUp, so a test starts with the key known but
// its template not yet loaded and nothing built.
constexpr const char* kHall = "Game/UI/UIHall";

// Remembers the field value its builder set, as Awake saw it.
struct Probe : Component {
  int field = 0;
  // Starts at -1 so a test can tell an Awake that has not run (-1) from one that ran before the
  // builder set field (0) and one that ran after it (7).
  int fieldSeenAtAwake = -1;
  void Awake() override { fieldSeenAtAwake = field; }
};

// Asks for one key twice from inside a frame, recording when each answer arrives.
struct AsyncAsker : Component {
  // Borrowed from the test, which must set it before the first Step and keep the vector alive
  // until both callbacks have run.
  std::vector<std::shared_ptr<const AssetTemplate>>* answers = nullptr;
  bool asked = false;
  void Update() override {
    // Update runs again in the next frame. Without this flag the second Step would make two more
    // requests while the first answers are still being checked.
    if (asked) return;
    asked = true;
    // The callbacks capture this component, so its object has to stay in the scene until the later
    // frame that delivers them.
    for (int i = 0; i < 2; ++i)
      Engine::Get().assets().LoadAsync(kHall, [this](auto t) { answers->push_back(t); });
    EXPECT_TRUE(answers->empty()) << "a load completed inside LoadAsync";
  }
};

// Counts matching lines, so a test can require exactly one warning where Contains would also
// accept several. A line that holds the text twice counts once.
size_t CountLines(const LogCapture& log, const std::string& text) {
  return std::count_if(log.lines.begin(), log.lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

class AssetsTest : public EngineTest {
 protected:
  void SetUp() override {
    // The builder adds to builds on each run, which lets a test tell a load, which leaves the
    // count alone, from an instantiation, which raises it.
    assets().Register(kHall, [this](Scene& s, Transform* parent) {
      ++builds;
      SceneObject* root = s.CreateObject("UIHall", parent);
      // The field is assigned after AddComponent has returned, so Awake can see 7 only if it is
      // held back until the builder is done.
      s.CreateObject("Title", &root->transform())->AddComponent<Probe>()->field = 7;
      return root;
    });
  }
  Assets& assets() { return engine.assets(); }

  int builds = 0;
};

}  // namespace

TEST_F(AssetsTest, LoadBuildsNothingUntilInstantiated) {
  auto hall = assets().Load(kHall);
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(hall->key(), kHall);
  EXPECT_EQ(assets().loadCount(kHall), 1);
  EXPECT_EQ(builds, 0);
  EXPECT_EQ(scene().rootCount(), 0u);

  // This instance is made before Canvas, which is why it is expected at root index 0 below.
  SceneObject* atRoot = assets().Instantiate(hall);
  SceneObject* parent = scene().CreateObject("Canvas");
  SceneObject* underParent = assets().Instantiate(hall, &parent->transform());
  ASSERT_NE(atRoot, nullptr);
  ASSERT_NE(underParent, nullptr);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(atRoot->parent(), nullptr);
  EXPECT_EQ(scene().root(0), atRoot);
  EXPECT_EQ(underParent->parent(), parent);
  ASSERT_NE(underParent->GetComponent<AssetInstance>(), nullptr);
  EXPECT_EQ(underParent->GetComponent<AssetInstance>()->key(), kHall);
  EXPECT_EQ(assets().liveInstances(kHall), 2);
  // Two instances came from the handle already loaded, so the live count is 2 while the load count
  // stays at 1.
  EXPECT_EQ(assets().loadCount(kHall), 1);
}

TEST_F(AssetsTest, BuilderFieldsAreSetBeforeAwake) {
  // Instantiating by key needs no earlier Load call; the template is loaded on the way.
  SceneObject* hall = assets().Instantiate(kHall);
  ASSERT_NE(hall, nullptr);
  Probe* probe = hall->GetComponentInChildren<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->fieldSeenAtAwake, 7);
}

TEST_F(AssetsTest, AsyncRequestsForOneKeyShareOneLoadOnALaterFrame) {
  std::vector<std::shared_ptr<const AssetTemplate>> answers;
  scene().CreateObject("asker")->AddComponent<AsyncAsker>()->answers = &answers;

  engine.Step();  // the requests are made in this frame's Update
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(assets().isLoaded(kHall));

  engine.Step();
  ASSERT_EQ(answers.size(), 2u);
  ASSERT_NE(answers[0], nullptr);
  // Both callbacks get the same pointer, and a load count of 1 shows that the second request
  // joined the first instead of loading again.
  EXPECT_EQ(answers[0], answers[1]);
  EXPECT_EQ(assets().loadCount(kHall), 1);
  EXPECT_EQ(builds, 0);
}

// Two direct calls and two async requests ask for the same unknown key, and all four together may
// log one warning.
TEST_F(AssetsTest, MissingKeyAnswersNullWithOneWarning) {
  LogCapture log;
  std::vector<std::string> answers;  // "<request>:<null or template>"
  EXPECT_EQ(assets().Load("Game/Foo"), nullptr);
  EXPECT_EQ(assets().Instantiate("Game/Foo"), nullptr);
  for (const char* request : {"first", "second"})
    assets().LoadAsync("Game/Foo", [&answers, request](auto t) {
      // A failed async load still calls back, with a null template, so a caller waiting for the
      // answer is not left hanging. The answers keep the order of the requests.
      answers.push_back(std::string(request) + (t ? ":template" : ":null"));
    });
  EXPECT_TRUE(answers.empty());
  engine.Step();

  EXPECT_EQ(answers, (std::vector<std::string>{"first:null", "second:null"}));
  EXPECT_FALSE(assets().Has("Game/Foo"));
  // An empty handle is answered with null as well, and must not add to the warning counted on the
  // next line.
  EXPECT_EQ(assets().Instantiate(std::shared_ptr<const AssetTemplate>()), nullptr);
  EXPECT_EQ(CountLines(log, "asset \"Game/Foo\" not found"), 1u);
  EXPECT_EQ(scene().rootCount(), 0u);
}

TEST_F(AssetsTest, DestroyingTheOnlyInstanceReleasesTheTemplate) {
  // The test keeps no template handle here, so the instance alone holds the template loaded.
  SceneObject* hall = assets().Instantiate(kHall);
  EXPECT_TRUE(assets().isLoaded(kHall));
  EXPECT_EQ(assets().liveInstances(kHall), 1);

  scene().Destroy(hall);
  EXPECT_TRUE(assets().isLoaded(kHall));  // destruction waits for the end of the frame
  engine.Step();
  EXPECT_FALSE(assets().isLoaded(kHall));
  EXPECT_EQ(assets().liveInstances(kHall), 0);

  EXPECT_NE(assets().Load(kHall), nullptr);
  // The template was released in between, so this Load is a fresh one and the count goes from 1 to
  // 2.
  EXPECT_EQ(assets().loadCount(kHall), 2);
}

TEST_F(AssetsTest, ACopyOfAnInstanceIsAnInstanceToo) {
  SceneObject* hall = assets().Instantiate(kHall);
  // The scene makes this copy without going through Assets, so the live count reaches 2 only if
  // the copied object registers itself as an instance.
  SceneObject* copy = scene().Instantiate(*hall);
  EXPECT_EQ(assets().liveInstances(kHall), 2);

  scene().Destroy(hall);
  engine.Step();
  // The original is gone but the copy still holds the template: the count drops from 2 to 1, and
  // the release waits for the last instance.
  EXPECT_TRUE(assets().isLoaded(kHall));
  EXPECT_EQ(assets().liveInstances(kHall), 1);

  scene().Destroy(copy);
  engine.Step();
  EXPECT_FALSE(assets().isLoaded(kHall));
}

TEST_F(AssetsTest, AHeldHandleKeepsTheTemplateLoaded) {
  auto hall = assets().Load(kHall);
  // The instance is destroyed at the end of the coming Step, leaving the local handle as the last
  // holder of the template.
  scene().Destroy(assets().Instantiate(hall));
  engine.Step();
  EXPECT_TRUE(assets().isLoaded(kHall));
  EXPECT_EQ(assets().Load(kHall), hall);
  EXPECT_EQ(assets().loadCount(kHall), 1);

  hall.reset();
  // No Step comes before this check: dropping the last handle releases the template at once,
  // unlike destroying an instance, which waits for the end of the frame.
  EXPECT_FALSE(assets().isLoaded(kHall));
}

TEST_F(AssetsTest, AFailingBuilderYieldsNullAndLeavesNothingBehind) {
  struct Case {
    const char* key;
    bool throws;
  };
  for (const Case& c : {Case{"Game/Broken/Null", false}, Case{"Game/Broken/Throw", true}}) {
    SCOPED_TRACE(c.key);
    // The flag is copied into the lambda because the stored builder must not refer to the loop
    // variable.
    assets().Register(c.key, [throws = c.throws](Scene& s, Transform* parent) -> SceneObject* {
      // An object is placed under the parent before the failure, so there is a half-built child
      // that has to be cleaned up in both the null and the throwing case.
      s.CreateObject("half", parent)->AddComponent<Probe>();
      if (throws) throw std::runtime_error("no sprite");
      return nullptr;
    });
    SceneObject* parent = scene().CreateObject("Canvas");
    LogCapture log(LogLevel::Error);

    EXPECT_EQ(assets().Instantiate(c.key, &parent->transform()), nullptr);
    EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\""));
    EXPECT_EQ(assets().liveInstances(c.key), 0);
    EXPECT_FALSE(assets().isLoaded(c.key));
    // The leftover child may be removed at the end of the frame, so the parent's children are
    // counted after a Step.
    engine.Step();
    EXPECT_EQ(parent->childCount(), 0u);
    scene().Destroy(parent);
    engine.Step();
  }
}

TEST_F(AssetsTest, RegisteringAKeyAgainReplacesItsBuilder) {
  // The capture starts after SetUp has registered the key once, so the message it sees comes from
  // the second registration.
  LogCapture log;
  assets().Register(kHall, [](Scene& s, Transform* parent) { return s.CreateObject("NewHall", parent); });
  EXPECT_TRUE(log.Contains(kHall));
  SceneObject* hall = assets().Instantiate(kHall);
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(hall->name(), "NewHall");
}

namespace {

// A resources folder of its own per test, beside a file that must stay out of reach.
class AssetsTextTest : public EngineTest {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time in separate folders.
    root = fs::temp_directory_path() /
           ("skyhull-assets-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    // This file really exists next to the resources folder, so a name such as "../secret.txt"
    // would find it if the path were not refused.
    Write("secret.txt", "outside");
    Write("resources/Plain", "plain");
    Write("resources/AdRules.json", "{\"rules\":[]}");
    Write("resources/InformationCollection/IcVorConfig.json", "{\"vor\":1}");
    Write("resources/InformationCollection/IcAlpha.xml", "<alpha/>");
    // Beta exists with two extensions, to test which one a bare name picks and that a listing
    // shows the name once.
    Write("resources/InformationCollection/Beta.txt", "beta");
    Write("resources/InformationCollection/Beta.json", "{}");
    Write("resources/InformationCollection/notes.csv", "a,b");
    Write("resources/InformationCollection/.hidden", "x");
    fs::create_directories(root / "resources/InformationCollection/Nested");
    // A separate Assets reads from this folder, so the engine's own service and its resources play
    // no part in these tests.
    texts = std::make_unique<Assets>((root / "resources").string());
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const std::string& name, const std::string& text) {
    // Creates the missing parents first, so the first Write also makes the root folder that SetUp
    // has just cleared.
    fs::create_directories((root / name).parent_path());
    std::ofstream(root / name, std::ios::binary) << text;
  }

  fs::path root;
  std::unique_ptr<Assets> texts;
};

}  // namespace

TEST_F(AssetsTextTest, ReadsByNameWithExtensionFallbacks) {
  struct Case {
    const char* name;
    const char* text;
  };
  // A name is tried as given and then with extensions added: "Plain" matches directly, while
  // "AdRules" is found as AdRules.json.
  for (const Case& c : {Case{"Plain", "plain"}, Case{"AdRules", "{\"rules\":[]}"},
                        Case{"AdRules.json", "{\"rules\":[]}"},
                        Case{"InformationCollection/IcVorConfig", "{\"vor\":1}"},
                        Case{"InformationCollection/IcAlpha", "<alpha/>"},
                        Case{"InformationCollection/Beta", "beta"},  // .txt is tried before .json
                        Case{"./InformationCollection/notes.csv", "a,b"}}) {
    SCOPED_TRACE(c.name);
    auto text = texts->LoadText(c.name);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.text);
  }
  EXPECT_EQ(texts->resourcesDir(), (root / "resources").string());
}

TEST_F(AssetsTextTest, NamesOutsideTheFolderAreRejected) {
  const std::string absolute = (root / "secret.txt").string();
  for (const std::string& name : {std::string("../secret"), std::string("../secret.txt"),
                                  std::string("InformationCollection/../../secret"),
                                  std::string("..\\secret"), absolute, std::string("")}) {
    SCOPED_TRACE(name);
    // A new capture for each name makes the expected count exactly one line per refusal.
    LogCapture log;
    EXPECT_FALSE(texts->LoadText(name).has_value());
    EXPECT_EQ(log.lines.size(), 1u);
  }
  LogCapture log;
  EXPECT_TRUE(texts->ListResources("..").empty());
  EXPECT_TRUE(texts->ListResources(root.string()).empty());
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(AssetsTextTest, AMissingTextWarnsOncePerName) {
  LogCapture log;
  EXPECT_FALSE(texts->LoadText("Nope").has_value());
  EXPECT_FALSE(texts->LoadText("Nope").has_value());
  EXPECT_FALSE(texts->LoadText("InformationCollection").has_value());  // a folder is no text
  EXPECT_EQ(CountLines(log, "\"Nope\""), 1u);
  // One line is for "Nope", whose second request stays silent, and one is for the folder name.
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(AssetsTextTest, ListsAFolderSortedWithoutExtensions) {
  // Beta.txt and Beta.json merge into one entry, notes.csv keeps its extension, and the hidden
  // file and the Nested folder are left out.
  EXPECT_EQ(texts->ListResources("InformationCollection"),
            (std::vector<std::string>{"Beta", "IcAlpha", "IcVorConfig", "notes.csv"}));
  EXPECT_EQ(texts->ListResources(""), (std::vector<std::string>{"AdRules", "Plain"}));
  // Listed names must work as input for LoadText. This is why the .csv extension stays: a bare
  // "notes" is not promised to be found.
  for (const std::string& name : texts->ListResources("InformationCollection"))
    EXPECT_TRUE(texts->LoadText("InformationCollection/" + name).has_value()) << name;
  EXPECT_TRUE(texts->ListResources("NoSuchFolder").empty());
}
