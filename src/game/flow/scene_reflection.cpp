// SceneReflection: building and reading the lookup of named scene objects.
#include "game/flow/scene_reflection.h"

#include "engine/platform/log.h"

// Turns the designer list into a dictionary, cleared first so Init can run again, and answers
// lookups by key, with null for an unknown key or an object that is gone.
void SceneReflection::Init() {
  reflectObjectDic.clear();
  for (const ReflectObject& entry : reflectObject) {
    if (!reflectObjectDic.emplace(entry.key, entry.sceneObject).second) {
      engine::Log::Error("SceneReflection: key \"" + entry.key + "\" is listed twice; the first entry is kept");
    }
  }
}

engine::SceneObject* SceneReflection::Find(const std::string& key) const {
  auto it = reflectObjectDic.find(key);
  return it == reflectObjectDic.end() ? nullptr : it->second.Get();
}
