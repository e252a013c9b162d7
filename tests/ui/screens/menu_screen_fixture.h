// A headless game for the menu screens: the shipped tables, every match template and the menu
// screen templates, GameMain (with its UI manager) built through the real scene builder, and a
// scripted pointer that presses UI objects where they are drawn.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scripted_pointer.h"
#include "game/flow/game_main.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_tables.h"
#include "game/flow/game_templates.h"
#include "support/engine_fixture.h"
#include "ui/framework/ui_mgr.h"
#include "ui/screens/menu_screen_templates.h"

namespace skyhull_test {

class MenuScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadAllTables(SKYHULL_DATA_DIR, tables, &error)) << error;
    RegisterGameTemplates(engine.assets());
    RegisterMenuScreenTemplates(engine.assets());
    main = BuildGameScene(engine, tables, nullptr);
    engine.Step();  // GameMain's Start: the hall's world is built
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->UIMgr());
  }

  // Opens `path` as the game does (only one of each) and answers its screen component.
  template <class T>
  T* Open(const std::string& path) {
    T* screen = main->UIMgr()->CreateUIByPath<T>(path, true);
    EXPECT_NE(screen, nullptr) << path;
    return screen;
  }

  // The screen position of an object's centre, as the pointer would touch it.
  engine::Vector2 ScreenOf(engine::SceneObject& object) {
    auto* rt = dynamic_cast<engine::RectTransform*>(&object.transform());
    if (rt == nullptr) return {};
    engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    engine::Canvas* canvas = main->UIMgr()->Canvas();
    engine::Camera* cam = canvas != nullptr ? canvas->worldCamera() : nullptr;
    if (cam == nullptr) return {centre.x, centre.y};
    engine::Vector3 s = cam->WorldToScreenPoint(centre);
    return {s.x, s.y};
  }
  // The first object named `name` under `root` (inactive ones included).
  static engine::SceneObject* Child(engine::SceneObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (size_t i = 0; i < root.childCount(); ++i)
      if (engine::SceneObject* found = Child(*root.child(i), name)) return found;
    return nullptr;
  }
  void Click(engine::SceneObject& root, const std::string& name) {
    engine::SceneObject* target = Child(root, name);
    ASSERT_NE(target, nullptr) << name;
    pointer.Click(ScreenOf(*target));
  }
  void RunSeconds(double seconds) {
    engine.RunFrames(static_cast<int64_t>(seconds / engine.options().frameDelta + 0.5));
  }

  // Declared before the engine so they outlive every object of the scene that points at them.
  GameTables tables;
  engine::Engine engine{HeadlessOptions()};
  engine::ScriptedPointer pointer{engine};
  GameMain* main = nullptr;
};

}  // namespace skyhull_test
