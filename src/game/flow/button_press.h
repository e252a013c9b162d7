// Pressing the screens' buttons the way a finger would: find a button by its object name in the
// UI tree, take the screen point at the centre of its rectangle, and press and release there
// through the scripted pointer, so the event system's raycast decides what is hit. Scripted
// runs and tests use it; nothing here calls a click handler.
#pragma once

#include <optional>
#include <string>

#include "engine/core/vector.h"

namespace engine {
class Button;
class Engine;
class RectTransform;
class ScriptedPointer;
}  // namespace engine

// The first active button named `name` under the scene's "Canvas" (in tree order), or null.
engine::Button* FindButton(engine::Engine& engine, const std::string& name);

// The screen point (pixels from the bottom-left) of the centre of `rect`, through the camera of
// its root canvas (straight through for an overlay); none when it is not under a canvas or
// lies behind that camera.
std::optional<engine::Vector2> ScreenCentre(const engine::RectTransform& rect);

// Clicks the button named `name` at its centre: true when the button was found, takes input,
// and is the front-most thing a ray at that point hits (or a child of it), so the click
// reaches it. Steps the engine (one frame for the press, one for the release); never call it
// from inside a frame.
bool PressButton(engine::Engine& engine, engine::ScriptedPointer& pointer, const std::string& name);
