// MonoSingletion<T>: the base of a component that exists once in the scene. Instance() answers
// the stored component while its object lives; otherwise it takes an existing T in the scene
// (inactive ones included, and without calling Init), or makes an object named after T with a
// new T on it and calls its Init().
//
//   class CDMgr : public OrvBasic::Common::MonoSingletion<CDMgr> { ... };
//   CDMgr::Instance()->AddCD(...);
//
// The instance is tied to its scene object: it dies with the scene (and with its engine), and
// the next access makes or finds another. Null only when no engine runs.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/log.h"

namespace OrvBasic::Common {

namespace singleton_detail {
// The unqualified name of a type ("CDMgr" for CDMgr or Game::CDMgr).
std::string ShortTypeName(const std::type_info& type);
}  // namespace singleton_detail

template <class T>
class MonoSingletion : public engine::Component {
 public:
  static T* Instance() {
    if (T* t = m_instance.Get()) return t;
    engine::Engine* e = engine::Engine::TryGet();
    if (!e) {
      engine::Log::Warning("MonoSingletion: " + singleton_detail::ShortTypeName(typeid(T)) +
                           ".Instance asked for while no engine runs");
      return nullptr;
    }
    if (T* found = e->scene().template FindObjectOfType<T>(true)) {
      m_instance = found;
      return found;
    }
    engine::SceneObject* object = e->scene().CreateObject(singleton_detail::ShortTypeName(typeid(T)));
    T* made = object->AddComponent<T>();
    m_instance = made;
    made->Init();
    return made;
  }

  virtual void Init() {}

 private:
  inline static engine::Ref<T> m_instance;
};

}  // namespace OrvBasic::Common
