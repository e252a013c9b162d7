// Material: a shader name with named colour and float properties ("_Color", "_TintColor").
// Renderers share materials through std::shared_ptr, as a shipping engine's shared material.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/color.h"

namespace engine {

class Material {
 public:
  explicit Material(std::string shader = "Standard") : shader_(std::move(shader)) {}

  const std::string& shader() const { return shader_; }
  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }

  // "_Color" unless told otherwise.
  Color color() const { return GetColor("_Color"); }
  void color(Color c) { SetColor("_Color", c); }

  bool HasProperty(const std::string& property) const {
    return colors_.count(property) > 0 || floats_.count(property) > 0;
  }
  // An absent property reads as clear black / 0 and is created by its setter.
  Color GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::clear() : it->second;
  }
  void SetColor(const std::string& property, Color c) { colors_[property] = c; }
  float GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
  }
  void SetFloat(const std::string& property, float v) { floats_[property] = v; }

 private:
  std::string shader_;
  std::string name_;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
