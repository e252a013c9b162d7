// SceneReflection: the named-object lookup.
#include "game/flow/scene_reflection.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "support/engine_fixture.h"

namespace {

// Checks that SceneReflection answers lookups by key and component type. The list reflectObject is
// filled first, then Init takes it in and logs an error for a doubled key, and Get gives the
// component found on the named object, or null.
class SceneReflectionTest : public skyhull_test::EngineTest {};

TEST_F(SceneReflectionTest, GetAnswersTheComponentOfARegisteredKey) {
  engine::SceneObject* holder = scene().CreateObject("Reflection");
  engine::SceneObject* cam = scene().CreateObject("MCam");
  cam->AddComponent<engine::Camera>();
  engine::SceneObject* other = scene().CreateObject("Other");
  auto* reflection = holder->AddComponent<SceneReflection>();
  // The doubled "MCam" points at a different object, so the first Get below shows that the earlier
  // row wins.
  reflection->reflectObject = {{"MCam", cam}, {"TMCam", other}, {"MCam", other}};
  skyhull_test::LogCapture log(engine::LogLevel::Error);
  reflection->Init();
  EXPECT_TRUE(log.Contains("\"MCam\" is listed twice"));

  EXPECT_EQ(reflection->Get<engine::Camera>("MCam"), cam->GetComponent<engine::Camera>());
  EXPECT_EQ(reflection->Get<engine::Transform>("TMCam"), &other->transform());
  // Here the key is known but its object has no Camera; "Cam" on the next line is no key at all.
  EXPECT_EQ(reflection->Get<engine::Camera>("TMCam"), nullptr);
  EXPECT_EQ(reflection->Get<engine::Camera>("Cam"), nullptr);

  // The entry outlives its object, so Get must answer null and not a pointer to the destroyed
  // camera.
  scene().Destroy(cam);
  engine.Step();
  EXPECT_EQ(reflection->Get<engine::Camera>("MCam"), nullptr);
}

}  // namespace
