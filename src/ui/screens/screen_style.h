// The screens' shared look: palette, font sizes, the sprites drawn in code (registered in the
// SpriteRegistry by name) and small builders for the UI objects every screen is made of.
// Layouts are for the 1080 x 1920 portrait reference resolution.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_layout.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Scene;
class SceneObject;
class Text;
class Transform;
}  // namespace engine
class GameMain;

namespace ScreenStyle {

// Palette: dark cool backgrounds under white text, gold for money, the player's colour for
// everything that is "you".
inline constexpr engine::Color kBackdrop{0.05f, 0.07f, 0.13f, 0.78f};  // full-screen dim
inline constexpr engine::Color kPanel{0.10f, 0.13f, 0.23f, 0.94f};
inline constexpr engine::Color kPanelLight{0.18f, 0.23f, 0.37f, 0.96f};
inline constexpr engine::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kTextDim{0.70f, 0.76f, 0.88f, 1.0f};
inline constexpr engine::Color kTextDark{0.08f, 0.09f, 0.14f, 1.0f};
inline constexpr engine::Color kGold{1.0f, 0.80f, 0.18f, 1.0f};
inline constexpr engine::Color kGood{0.36f, 0.88f, 0.47f, 1.0f};
inline constexpr engine::Color kBad{0.96f, 0.32f, 0.30f, 1.0f};
inline constexpr engine::Color kWarn{1.0f, 0.58f, 0.12f, 1.0f};
inline constexpr engine::Color kButtonMain{1.0f, 0.66f, 0.12f, 1.0f};    // the one big action
inline constexpr engine::Color kButtonOther{0.13f, 0.38f, 0.82f, 1.0f};  // secondary actions
inline constexpr engine::Color kButtonQuiet{0.30f, 0.34f, 0.46f, 1.0f};  // close, skip

// Font sizes in reference pixels.
inline constexpr int32_t kFontHuge = 150;  // the countdowns
inline constexpr int32_t kFontTitle = 84;
inline constexpr int32_t kFontLarge = 64;  // scores, gold
inline constexpr int32_t kFontBody = 46;
inline constexpr int32_t kFontSmall = 34;

inline constexpr engine::Vector2 kReference{1080.0f, 1920.0f};

// Sprite names.
inline constexpr const char* kWhite = "ui/white";    // plain square
inline constexpr const char* kRound = "ui/round";    // rounded rectangle, 9-sliced (24 px corners)
inline constexpr const char* kCircle = "ui/circle";  // filled disc
inline constexpr const char* kRing = "ui/ring";      // circle outline
inline constexpr const char* kCoin = "ui/coin";      // gold coin
inline constexpr const char* kArrow = "ui/arrow";    // triangle pointing up (+y)
inline constexpr const char* kCross = "ui/cross";    // an X, the kill mark
inline constexpr const char* kCrown = "ui/crown";    // first place
inline constexpr const char* kStar = "ui/star";      // five-pointed star

// Draws and registers every sprite above; later calls only re-register what has gone missing
// (a test that cleared the registry), so it is cheap to call from every builder.
void RegisterSprites();
// The sprite of `name` (registering the set first); null for an unknown name.
engine::SpritePtr Sprite(const std::string& name);

// The player's colour from the profile and palette of `game`, kButtonOther without one.
engine::Color PlayerColor(const GameMain* game);

// A bare UI object (RectTransform) under `parent` on the UI layer.
engine::SceneObject* MakeObject(engine::Scene& scene, engine::Transform* parent, const std::string& name);
// Places `object` with both anchors at `anchor` (fractions of the parent), pivot at its centre.
engine::RectTransform* Place(engine::SceneObject* object, engine::Vector2 anchor, engine::Vector2 position,
                             engine::Vector2 size);
// Stretches `object` over its parent, inset by `inset` pixels on every side.
engine::RectTransform* Stretch(engine::SceneObject* object, float inset = 0.0f);

// A sliced rounded panel in `color`. Not a raycast target unless `blocksPointer`.
engine::Image* MakePanel(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                         engine::Color color = kPanel, bool blocksPointer = false);
// An image of a registered sprite; not a raycast target.
engine::Image* MakeImage(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                         const std::string& sprite, engine::Color color = kText);
// A text stretched over a new object, centred, overflowing its box rather than clipping.
engine::Text* MakeText(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                       const std::string& text, int32_t fontSize = kFontBody, engine::Color color = kText,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A rounded button named `name` with a centred label child "Text"; 480 x 150 until placed.
engine::Button* MakeButton(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                           const std::string& label, engine::Color color = kButtonMain);
// The label of a button made by MakeButton (its "Text" child), or null.
engine::Text* ButtonLabel(const engine::Button* button);

}  // namespace ScreenStyle
