// CfgAttribute and CfgType: what the configuration manager knows about a configuration class.
// A class names its file with a marker and lists its fields with VisitFields:
//
//   struct SoundCfg {
//     static constexpr OrvBasic::Common::CfgAttribute Cfg{"cfg/SoundCfg.json"};
//     float volume = 1;
//     void VisitFields(OrvBasic::Common::CfgFields& f) { f.Field("volume", volume); }
//     void Init() { ... }  // optional, run after every load
//   };
//
// The file's extension selects the format. An Init without parameters is found whether public
// or not; a private one needs `friend class OrvBasic::Common::CfgType;`.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "services/config/cfg_fields.h"

namespace OrvBasic::Common {

// The marker: the asset path of the class's file, in the resources folder.
struct CfgAttribute {
  std::string_view path;
};

// A configuration class as a value: its identity, name, marker, and how to make, fill and
// initialise an instance without knowing the type.
class CfgType {
 public:
  template <class T>
  static const CfgType& Of() {
    static const CfgType type = Make<T>();
    return type;
  }

  std::type_index id() const { return id_; }
  const std::string& name() const { return name_; }
  // The marker's path, or none for a class without one.
  const std::optional<std::string>& path() const { return path_; }

  std::shared_ptr<void> Create() const { return create_(); }
  // Runs the class's VisitFields on `instance` (nothing for a class without fields).
  void Visit(void* instance, CfgFields& fields) const { visit_(instance, fields); }
  // Runs its Init, if it has one.
  void Init(void* instance) const { init_(instance); }

 private:
  CfgType() : id_(typeid(void)) {}

  template <class T>
  static CfgType Make() {
    static_assert(std::is_default_constructible_v<T>, "a configuration class is default-constructible");
    CfgType t;
    t.id_ = typeid(T);
    t.name_ = CfgClassName(typeid(T));
    if constexpr (requires { { T::Cfg } -> std::convertible_to<CfgAttribute>; }) {
      t.path_ = std::string(CfgAttribute(T::Cfg).path);
    }
    t.create_ = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    t.visit_ = [](void* p, CfgFields& f) {
      if constexpr (CfgRecord<T>) static_cast<T*>(p)->VisitFields(f);
    };
    // Checked here, inside the class a configuration may befriend, so a private Init counts.
    t.init_ = [](void* p) {
      if constexpr (requires(T& c) { c.Init(); }) static_cast<T*>(p)->Init();
    };
    return t;
  }

  std::type_index id_;
  std::string name_;
  std::optional<std::string> path_;
  std::shared_ptr<void> (*create_)() = nullptr;
  void (*visit_)(void*, CfgFields&) = nullptr;
  void (*init_)(void*) = nullptr;
};

}  // namespace OrvBasic::Common
