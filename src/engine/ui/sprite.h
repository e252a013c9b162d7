// Sprite: a named region of an atlas texture, with the border a sliced image keeps unstretched.
// SpriteRegistry: sprites by name, so templates and data can refer to them by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/vector.h"
#include "engine/render/texture.h"
#include "engine/ui/rect.h"

namespace engine {

struct Sprite {
  std::string name;
  TexturePtr texture;  // may be null: the sprite then draws plain colour
  Rect rect;           // pixels of the texture, from its bottom-left corner
  Vector4 border;      // left, bottom, right, top insets in pixels, for sliced drawing

  // Texture coordinates of the rect's corners; the unit square without a texture.
  Vector2 uvMin() const;
  Vector2 uvMax() const;
};

using SpritePtr = std::shared_ptr<const Sprite>;

// A sprite over `rect` of `texture`; the rect is clipped to the texture (with a warning).
SpritePtr MakeSprite(std::string name, TexturePtr texture, Rect rect, Vector4 border = {});
// A sprite covering the whole texture.
SpritePtr MakeSprite(std::string name, TexturePtr texture);

// Sprites are shared read-only assets, so one registry serves the process; a name registered
// again replaces the old sprite (images already holding it keep it).
class SpriteRegistry {
 public:
  static SpriteRegistry& Get();

  void Register(SpritePtr sprite);
  struct Region {
    std::string name;
    Rect rect;
    Vector4 border;
  };
  // Registers one sprite per region of an atlas.
  void RegisterAtlas(const TexturePtr& atlas, const std::vector<Region>& regions);
  // Null when unknown.
  SpritePtr Find(const std::string& name) const;
  bool Remove(const std::string& name);
  void Clear() { sprites_.clear(); }
  size_t size() const { return sprites_.size(); }

 private:
  std::map<std::string, SpritePtr> sprites_;
};

}  // namespace engine
