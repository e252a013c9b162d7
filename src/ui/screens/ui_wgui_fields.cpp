// The tuning panel's text fields: formatting, parsing and the ImGui widgets.
#include "ui/screens/ui_wgui_fields.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/debuggui/imgui_overlay.h"

namespace WGField {
namespace {

// Puts a table value on screen as text and turns the edited text back into the value. Each typed
// editor formats its value afresh on every draw, passes the text to Field, and parses and stores
// only when Field reports an edit, so an untouched value is not rewritten. The overloads that take
// a range call the plain ones and then clamp what changed. Both parsers go through Trim, which
// strips spaces and tabs at the ends only.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Label on the left, field filling the rest of the line; true with `text` when edited.
bool Field(const std::string& label, std::string& text) {
  std::array<char, 64> buffer{};
  // At most 63 characters are copied into the zeroed 64-byte buffer, so the text stays
  // zero-terminated for InputText.
  const size_t n = std::min(text.size(), buffer.size() - 1);
  std::copy_n(text.data(), n, buffer.data());
  // Text after "##" only tells equal labels apart (ImGui's convention); it is not shown.
  const std::string shown = label.substr(0, label.find("##"));
  ImGui::TextUnformatted(shown.c_str());
  ImGui::SameLine(ImGui::GetContentRegionAvail().x * 0.6f);
  ImGui::SetNextItemWidth(-1);
  // The ID keeps the whole label, suffix included: "排名0##ex" and "排名0##gold" show the same words
  // but stay separate fields.
  const std::string id = "##" + label;
  const bool edited = ImGui::InputText(id.c_str(), buffer.data(), buffer.size(), ImGuiInputTextFlags_AutoSelectAll);
  engine::ImGuiOverlay::NoteItem("field:" + label);
  if (edited) text = buffer.data();
  return edited;
}

}  // namespace

std::string Format(int64_t value) { return std::to_string(value); }

std::string Format(float value) {
  std::array<char, 32> out{};
  // Without a precision, to_chars writes the shortest text that reads back as the same float: 0.1f
  // shows as "0.1".
  auto [end, ec] = std::to_chars(out.data(), out.data() + out.size(), value);
  return ec == std::errc{} ? std::string(out.data(), end) : std::string("0");
}

std::optional<int64_t> ParseInt(std::string_view text) {
  text = Trim(text);
  // from_chars does not accept a leading plus, so it is dropped by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Parsing must use up the whole text: "12a" stops at the "a" and gives nothing, as does a number
  // too large for 64 bits.
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<float> ParseFloat(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Infinities and NaN would carry through every computation that reads the table.
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

void Int(const std::string& label, int32_t& value) {
  std::string text = Format(static_cast<int64_t>(value));
  if (!Field(label, text)) return;
  const std::optional<int64_t> v = ParseInt(text);
  // 3000000000 parses as 64 bits but does not fit 32, so it becomes 0 like a text that does not
  // parse.
  const bool fits = v && *v >= std::numeric_limits<int32_t>::min() && *v <= std::numeric_limits<int32_t>::max();
  value = fits ? static_cast<int32_t>(*v) : 0;
}

void Long(const std::string& label, int64_t& value) {
  std::string text = Format(value);
  if (Field(label, text)) value = ParseInt(text).value_or(0);
}

void Float(const std::string& label, float& value) {
  std::string text = Format(value);
  if (Field(label, text)) value = ParseFloat(text).value_or(0.0f);
}

void StrictFloat(const std::string& label, float& value) {
  std::string text = Format(value);
  if (!Field(label, text)) return;
  if (const std::optional<float> v = ParseFloat(text)) value = *v;
}

void Int(const std::string& label, int32_t& value, const TableRange& range) {
  const int32_t before = value;
  Int(label, value);
  // Only a changed value is clamped, so drawing the page does not alter a loaded one. A text that
  // does not parse has become 0 by now, and a range starting at 1 raises it to 1.
  if (value != before) value = range.Clamp(value);
}

void Long(const std::string& label, int64_t& value, const TableRange& range) {
  const int64_t before = value;
  Long(label, value);
  if (value != before) value = range.Clamp(value);
}

void Float(const std::string& label, float& value, const TableRange& range) {
  const float before = value;
  Float(label, value);
  if (value != before) value = range.Clamp(value);
}

void StrictFloat(const std::string& label, float& value, const TableRange& range) {
  const float before = value;
  StrictFloat(label, value);
  if (value != before) value = range.Clamp(value);
}

void Label(const std::string& text) { ImGui::TextUnformatted(text.c_str()); }

bool Slider(const std::string& label, int32_t& value, int32_t min, int32_t max) {
  ImGui::TextUnformatted(label.c_str());
  ImGui::SameLine(ImGui::GetContentRegionAvail().x * 0.6f);
  ImGui::SetNextItemWidth(-1);
  const std::string id = "##" + label;
  int v = value;
  const bool moved = ImGui::SliderInt(id.c_str(), &v, min, std::max(min, max));
  engine::ImGuiOverlay::NoteItem("slider:" + label);
  // ImGui lets a slider be typed into with Ctrl+click, which can pass its ends, hence the clamp.
  // Raising max to at least min keeps the bounds in the order std::clamp requires.
  if (moved) value = std::clamp<int32_t>(v, min, std::max(min, max));
  return moved;
}

}  // namespace WGField
