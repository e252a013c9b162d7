// Curves in designer tables: JSON to AnimationCurve and back. Only table-loading code includes
// this (it pulls in nlohmann-json).
//
// A curve is an array of keys or an object {"keys": [...]}. A key is an object with numbers
// "time" and "value" and optional "inTangent" and "outTangent" (default 0; the strings
// "Infinity" and "-Infinity" make a step, since JSON has no infinite number). Other fields of a
// key are ignored. Times must increase strictly from key to key; nothing is re-sorted.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/animation_curve.h"

namespace engine {

// On success replaces `out` and returns true. On failure returns false, leaves `out` untouched
// and sets `error` to what is wrong, naming the key by its index ("key 2: 'time' must be a
// number").
bool AnimationCurveFromJson(const nlohmann::json& j, AnimationCurve& out, std::string& error);

// The array form, every field written; AnimationCurveFromJson reads it back to an equal curve.
nlohmann::json AnimationCurveToJson(const AnimationCurve& curve);

}  // namespace engine
