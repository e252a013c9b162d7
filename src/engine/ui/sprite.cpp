// Sprites and the sprite registry.
#include "engine/ui/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"

namespace engine {

// Builds sprites from texture regions and keeps them by name. MakeSprite settles the rect and
// border before the sprite becomes shared and read-only, so uvMin and uvMax can simply divide the
// rect by the texture's size. RegisterAtlas sends each region through MakeSprite and Register,
// after which Find can look it up.
Vector2 Sprite::uvMin() const {
  if (!texture) return {0, 0};
  return {rect.x / static_cast<float>(texture->width()), rect.y / static_cast<float>(texture->height())};
}

// With a texture 256 pixels wide, a rect at x 64 and 32 wide spans u from 0.25 to 0.375.
Vector2 Sprite::uvMax() const {
  if (!texture) return {1, 1};
  return {rect.xMax() / static_cast<float>(texture->width()), rect.yMax() / static_cast<float>(texture->height())};
}

SpritePtr MakeSprite(std::string name, TexturePtr texture, Rect rect, Vector4 border) {
  auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
  // NaN and infinity become 0 before max sees them, and negative sizes become 0.
  rect = {finite(rect.x), finite(rect.y), std::max(0.0f, finite(rect.width)), std::max(0.0f, finite(rect.height))};
  if (texture) {
    Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    Rect clipped = Rect::Intersect(rect, whole);
    if (!(clipped == rect)) Log::Warning("sprite \"" + name + "\": region clipped to its texture");
    rect = clipped;
  }
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->texture = std::move(texture);
  s->rect = rect;
  s->border = {std::max(0.0f, finite(border.x)), std::max(0.0f, finite(border.y)), std::max(0.0f, finite(border.z)),
               std::max(0.0f, finite(border.w))};
  return s;
}

SpritePtr MakeSprite(std::string name, TexturePtr texture) {
  // Measured here because the call below moves the texture away.
  Rect whole = texture ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()))
                       : Rect(0, 0, 1, 1);
  return MakeSprite(std::move(name), std::move(texture), whole);
}

SpriteRegistry& SpriteRegistry::Get() {
  static SpriteRegistry registry;
  return registry;
}

void SpriteRegistry::Register(SpritePtr sprite) {
  if (!sprite) return;
  sprites_[sprite->name] = std::move(sprite);
}

void SpriteRegistry::RegisterAtlas(const TexturePtr& atlas, const std::vector<Region>& regions) {
  // When two regions share a name, the later one stays registered.
  for (const Region& r : regions) Register(MakeSprite(r.name, atlas, r.rect, r.border));
}

SpritePtr SpriteRegistry::Find(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second;
}

bool SpriteRegistry::Remove(const std::string& name) { return sprites_.erase(name) > 0; }

}  // namespace engine
