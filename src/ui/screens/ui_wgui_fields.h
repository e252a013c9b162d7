// The tuning panel's editable values: a label and a text field per value, the text formatted
// from the value and parsed back when edited. Used inside the panel's ImGui window only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/table_ranges.h"

namespace WGField {

// The value as the panel shows it: integers plainly, floats in their shortest exact form.
std::string Format(int64_t value);
std::string Format(float value);
// The whole text (surrounding spaces allowed) as a number, or nothing.
std::optional<int64_t> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// A text that does not parse sets the value to 0.
void Int(const std::string& label, int32_t& value);
void Long(const std::string& label, int64_t& value);
void Float(const std::string& label, float& value);
// A text that does not parse leaves the value as it is.
void StrictFloat(const std::string& label, float& value);
// The same, with an edited value clamped to the field's table range, so the table keeps
// loading with what the designer typed.
void Int(const std::string& label, int32_t& value, const TableRange& range);
void Long(const std::string& label, int64_t& value, const TableRange& range);
void Float(const std::string& label, float& value, const TableRange& range);
void StrictFloat(const std::string& label, float& value, const TableRange& range);

// A line of text.
void Label(const std::string& text);
// An integer slider from `min` to `max`; true when moved.
bool Slider(const std::string& label, int32_t& value, int32_t min, int32_t max);

}  // namespace WGField
