// Designer-table loading: the typed readers and their one-message fault reports.
#include "game/data/table_loader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/animation_curve_json.h"
#include "engine/platform/log.h"

using nlohmann::json;

// Builds the whole message once, e.g. `T.json: field "A[3].b" must be an integer`; an empty path
// leaves the field part out and blames the file itself. The file name and colon go in first, so
// error_ is non-empty from here on, and that is what turns ok() false for every node sharing this
// reader.
void TableReader::Fail(const std::string& path, std::string_view expectation) {
  if (!error_.empty()) return;  // the first fault is the one worth reading
  error_ = fileName_ + ": ";
  if (!path.empty()) error_ += "field \"" + path + "\" ";
  error_ += expectation;
}

// Leaves error_ alone, so a note never stops the load; LoadTableText logs the collected notes once
// the read has succeeded.
void TableReader::Note(const std::string& path, std::string_view what) {
  notes_.push_back(fileName_ + ": " + (path.empty() ? std::string() : "field \"" + path + "\" ") + std::string(what));
}

namespace {

// Numbers in messages: whole numbers written out ("1000000"), others in the shortest text that
// reads back as the same number, a float where the value is one ("0.8", not 0.800000011920929).
std::string NumberText(double v) {
  std::array<char, 32> out{};
  char* const first = out.data();
  char* const last = out.data() + out.size();
  // The 1e16 limit keeps the fixed form to at most 16 digits and a sign, which fits the buffer.
  // Larger whole numbers fall through to the shortest form.
  const bool whole = std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e16;
  // A value read as float and widened to double survives the round trip through float, so it
  // prints as the short float text. A double such as 0.1 does not survive it and prints with
  // double precision, again as "0.1".
  const bool isFloat = std::isfinite(v) && static_cast<double>(static_cast<float>(v)) == v;
  auto [end, ec] = whole     ? std::to_chars(first, last, v, std::chars_format::fixed, 0)
                   : isFloat ? std::to_chars(first, last, static_cast<float>(v))
                             : std::to_chars(first, last, v);
  return ec == std::errc{} ? std::string(out.data(), end) : std::to_string(v);
}

}  // namespace

std::string TableRange::Text() const {
  // With min 0 and max 1 this gives "above 0 and at most 1" when the lower bound is excluded,
  // otherwise "from 0 to 1".
  return (aboveMin ? "above " + NumberText(min) + " and at most " : "from " + NumberText(min) + " to ") +
         NumberText(max);
}

TableNode::TableNode(TableReader& reader, const json* value, std::string path)
    : reader_(&reader), value_(value), path_(std::move(path)) {}

// The state belongs to the reader, not the node: a fault recorded through one node makes all nodes
// of the same file answer false.
bool TableNode::ok() const { return reader_->ok(); }

// An empty name means the node itself, and a root node has an empty path. So "b" under "A[3]"
// becomes "A[3].b", and under the root just "b".
std::string TableNode::FieldPath(std::string_view name) const {
  if (name.empty()) return path_;
  if (path_.empty()) return std::string(name);
  return path_ + "." + std::string(name);
}

bool TableNode::Fail(std::string_view name, std::string_view expectation) const {
  reader_->Fail(FieldPath(name), expectation);
  return false;
}

bool TableNode::Check(bool condition, std::string_view name, std::string_view expectation) const {
  return condition || Fail(name, expectation);
}

// Records nothing and tolerates a null node. A member written as JSON null counts as present, so
// it gets no default and its typed reader reports the wrong type.
bool TableNode::Has(std::string_view name) const {
  return value_ != nullptr && value_->is_object() && value_->contains(name);
}

const json* TableNode::Member(std::string_view name, std::string_view what) const {
  // After a fault this returns before looking anything up, so the readers built on Member need no
  // check of their own between fields.
  if (!ok() || value_ == nullptr) return nullptr;
  if (!value_->is_object()) {
    Fail("", "must be an object");
    return nullptr;
  }
  auto it = value_->find(name);
  if (it == value_->end()) {
    Fail(name, "is missing (expected " + std::string(what) + ")");
    return nullptr;
  }
  // Points into the JSON tree that LoadTableText holds, so neither this pointer nor a node made
  // from it may be kept after the read callback returns.
  return &*it;
}

TableNode TableNode::Object(std::string_view name) const {
  const json* member = Member(name, "an object");
  if (member != nullptr && !member->is_object()) {
    Fail(name, "must be an object");
    member = nullptr;
  }
  // After a fault the node carries a null value but is still usable: readers called on it get null
  // from Member and answer false without a second message.
  return TableNode(*reader_, member, FieldPath(name));
}

bool TableNode::Array(std::string_view name, size_t minSize,
                      const std::function<void(const TableNode&, size_t)>& each) const {
  const json* member = Member(name, "an array");
  if (member == nullptr) return false;
  if (!member->is_array()) return Fail(name, "must be an array");
  if (member->size() < minSize) {
    return Fail(name, "must hold at least " + std::to_string(minSize) + (minSize == 1 ? " entry" : " entries") +
                          " (it holds " + std::to_string(member->size()) + ")");
  }
  std::string base = FieldPath(name);
  // ok() is tested before each element, so the loop ends at the first bad entry. An empty array
  // allowed by a minSize of 0 calls nothing and answers true.
  for (size_t i = 0; i < member->size() && ok(); ++i) {
    each(TableNode(*reader_, &(*member)[i], base + "[" + std::to_string(i) + "]"), i);
  }
  return ok();
}

bool TableNode::ObjectArray(std::string_view name, size_t minSize,
                            const std::function<void(const TableNode&, size_t)>& each) const {
  return Array(name, minSize, [&](const TableNode& element, size_t i) {
    // The callback runs only for elements that passed this test, so it can read fields straight
    // away.
    if (!element.value()->is_object()) {
      element.Fail("", "must be an object");
      return;
    }
    each(element, i);
  });
}

namespace {

// Integers may be written 3 or 3.0 by a designer's tool, but never 3.5 or out of range.
template <class T>
bool AsInteger(const json& v, T& out) {
  if (v.is_number_integer()) {
    // The JSON library keeps non-negative literals as unsigned, and one above the int64 range
    // would change its value if fetched as int64_t. Comparing as uint64_t refuses it first; for
    // int32_t, 3000000000 is refused here too.
    if (v.is_number_unsigned()) {
      auto u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
      out = static_cast<T>(u);
      return true;
    }
    auto s = v.get<int64_t>();
    if (s < std::numeric_limits<T>::min() || s > std::numeric_limits<T>::max()) return false;
    out = static_cast<T>(s);
    return true;
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // Infinity and NaN go first, then anything with a fraction: 3.0 equals its floor and passes,
    // 3.5 floors to 3 and is refused.
    if (!std::isfinite(d) || d != std::floor(d)) return false;
    if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
        d > static_cast<double>(std::numeric_limits<T>::max())) {
      return false;
    }
    out = static_cast<T>(d);
    return true;
  }
  return false;
}

// Integers are accepted as well as decimals. A number beyond the float range, such as 1e39, is
// refused here rather than narrowed.
bool AsFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

bool AsColor(const json& v, engine::Color& out) {
  return v.is_string() && engine::TryParseHtmlString(v.get_ref<const std::string&>(), out);
}

const char* const kIntText = "must be an integer";
const char* const kFloatText = "must be a finite number";
const char* const kColorText = "must be a colour text \"#RRGGBB\" or \"#RRGGBBAA\"";

}  // namespace

// Writes out only on success, so after a fault the caller's field keeps the value it had, such as
// its initializer.
bool TableNode::Int(std::string_view name, int32_t& out) const {
  const json* v = Member(name, "an integer");
  if (v == nullptr) return false;
  int32_t value = 0;
  if (!AsInteger(*v, value)) return Fail(name, kIntText);
  out = value;
  return true;
}

bool TableNode::Int64(std::string_view name, int64_t& out) const {
  const json* v = Member(name, "an integer");
  if (v == nullptr) return false;
  int64_t value = 0;
  if (!AsInteger(*v, value)) return Fail(name, kIntText);
  out = value;
  return true;
}

bool TableNode::Float(std::string_view name, float& out) const {
  const json* v = Member(name, "a number");
  if (v == nullptr) return false;
  float value = 0;
  if (!AsFloat(*v, value)) return Fail(name, kFloatText);
  out = value;
  return true;
}

// Meant for the end of a condition: true when the value lies in the range, otherwise the fault is
// recorded with both the range and the offending number.
bool TableNode::InRange(std::string_view name, double value, const TableRange& range) const {
  return range.Contains(value) ||
         Fail(name, "must be " + range.Text() + " (it is " + NumberText(value) + ")");
}

namespace {

// A missing field with a default takes it; true when that happened.
template <class T>
bool TakeDefault(const TableNode& node, TableReader& reader, const TableRange& range, T& out) {
  // The default is taken only on a fault-free object node that lacks the field. In the other cases
  // this answers false and the caller goes on to the normal reader, which reads the field or
  // reports the fault. The default itself is not checked against the range.
  if (!range.hasDefault || !node.ok() || node.value() == nullptr || !node.value()->is_object() ||
      node.Has(range.name)) {
    return false;
  }
  out = static_cast<T>(range.fallback);
  reader.Note(node.FieldPath(range.name), "is missing; the default " + NumberText(range.fallback) + " is used");
  return true;
}

}  // namespace

bool TableNode::Int(const TableRange& range, int32_t& out) const {
  if (TakeDefault(*this, *reader_, range, out)) return true;
  int32_t value = 0;
  // The value stays local until both the type and the range have passed, so an out-of-range number
  // never reaches out.
  if (!Int(range.name, value) || !InRange(range.name, value, range)) return false;
  out = value;
  return true;
}

bool TableNode::Int64(const TableRange& range, int64_t& out) const {
  if (TakeDefault(*this, *reader_, range, out)) return true;
  int64_t value = 0;
  if (!Int64(range.name, value) || !InRange(range.name, static_cast<double>(value), range)) return false;
  out = value;
  return true;
}

bool TableNode::Float(const TableRange& range, float& out) const {
  if (TakeDefault(*this, *reader_, range, out)) return true;
  float value = 0;
  if (!Float(range.name, value) || !InRange(range.name, value, range)) return false;
  out = value;
  return true;
}

// A fault names the single coordinate, e.g. "offset[1]" for y. No default is looked up here, so a
// missing field is a fault even if the range has one.
bool TableNode::Vector3(const TableRange& range, engine::Vector3& out) const {
  engine::Vector3 value;
  if (!Vector3(range.name, value)) return false;
  const std::string base(range.name);
  if (!InRange(base + "[0]", value.x, range) || !InRange(base + "[1]", value.y, range) ||
      !InRange(base + "[2]", value.z, range)) {
    return false;
  }
  out = value;
  return true;
}

bool TableNode::Curve(const TableRange& range, engine::AnimationCurve& out) const {
  engine::AnimationCurve value;
  if (!Curve(range.name, value)) return false;
  // Without this test a curve with no keys would pass the loop below with nothing checked.
  if (value.length() == 0) return Fail(range.name, "must hold at least one key");
  const auto& keys = value.keys();
  for (size_t i = 0; i < keys.size(); ++i) {
    // The text is passed as if it were a field name, so the message reads e.g. "A.curve key 2
    // value". Only key values are tested, not their times.
    if (!InRange(std::string(range.name) + " key " + std::to_string(i) + " value", keys[i].value, range)) return false;
  }
  out = std::move(value);
  return true;
}

bool TableNode::FloatArray(const TableRange& range, size_t minSize, std::vector<float>& out) const {
  std::vector<float> values;
  if (!FloatArray(range.name, minSize, values)) return false;
  for (size_t i = 0; i < values.size(); ++i) {
    if (!InRange(std::string(range.name) + "[" + std::to_string(i) + "]", values[i], range)) return false;
  }
  out = std::move(values);
  return true;
}

// Takes the field name separately, so one range can serve several arrays; range.name is not used
// here.
bool TableNode::IntArray(std::string_view name, size_t minSize, const TableRange& range,
                         std::vector<int32_t>& out) const {
  std::vector<int32_t> values;
  if (!IntArray(name, minSize, values)) return false;
  for (size_t i = 0; i < values.size(); ++i) {
    if (!InRange(std::string(name) + "[" + std::to_string(i) + "]", values[i], range)) return false;
  }
  out = std::move(values);
  return true;
}

bool TableNode::Bool(std::string_view name, bool& out) const {
  const json* v = Member(name, "true or false");
  if (v == nullptr) return false;
  // Strict on type: 1, 0 or the text "true" are faults.
  if (!v->is_boolean()) return Fail(name, "must be true or false");
  out = v->get<bool>();
  return true;
}

bool TableNode::String(std::string_view name, std::string& out) const {
  const json* v = Member(name, "a text");
  if (v == nullptr) return false;
  if (!v->is_string()) return Fail(name, "must be a text");
  out = v->get<std::string>();
  return true;
}

bool TableNode::Color(std::string_view name, engine::Color& out) const {
  const json* v = Member(name, "a colour");
  if (v == nullptr) return false;
  if (!AsColor(*v, out)) return Fail(name, kColorText);
  return true;
}

bool TableNode::Vector3(std::string_view name, engine::Vector3& out) const {
  const json* v = Member(name, "[x, y, z]");
  if (v == nullptr) return false;
  engine::Vector3 value;
  // The size test must come first, since indexing past the end of a const JSON array is undefined.
  // With [1, 2] the chain stops there and no element is touched.
  if (!v->is_array() || v->size() != 3 || !AsFloat((*v)[0], value.x) || !AsFloat((*v)[1], value.y) ||
      !AsFloat((*v)[2], value.z)) {
    return Fail(name, "must be an array of three numbers [x, y, z]");
  }
  out = value;
  return true;
}

bool TableNode::Curve(std::string_view name, engine::AnimationCurve& out) const {
  const json* v = Member(name, "a curve");
  if (v == nullptr) return false;
  std::string why;
  // The curve parser's own reason is put in brackets inside the message, so the reader sees both
  // the field and what was wrong in it.
  if (!engine::AnimationCurveFromJson(*v, out, why)) return Fail(name, "must be a curve (" + why + ")");
  return true;
}

namespace {

// Shared by the plain array readers: Array walks the entries and convert turns each one into a T
// or refuses it, which faults that entry's path, e.g. "A[3]".
template <class T, class Convert>
bool ReadArray(const TableNode& node, std::string_view name, size_t minSize, std::vector<T>& out,
               const char* expectation, Convert convert) {
  std::vector<T> values;
  bool ok = node.Array(name, minSize, [&](const TableNode& element, size_t) {
    T value{};
    if (!convert(*element.value(), value)) {
      element.Fail("", expectation);
      return;
    }
    values.push_back(std::move(value));
  });
  // On success the old contents are replaced, not appended to, so loading a table again does not
  // double its lists. On a fault out is untouched.
  if (ok) out = std::move(values);
  return ok;
}

}  // namespace

bool TableNode::IntArray(std::string_view name, size_t minSize, std::vector<int32_t>& out) const {
  // AsInteger is a template, so the lambda picks its int32_t form; AsFloat and AsColor can be
  // passed directly.
  return ReadArray(*this, name, minSize, out, kIntText, [](const json& v, int32_t& o) { return AsInteger(v, o); });
}

bool TableNode::FloatArray(std::string_view name, size_t minSize, std::vector<float>& out) const {
  return ReadArray(*this, name, minSize, out, kFloatText, AsFloat);
}

bool TableNode::StringArray(std::string_view name, size_t minSize, std::vector<std::string>& out) const {
  return ReadArray(*this, name, minSize, out, "must be a text", [](const json& v, std::string& o) {
    if (!v.is_string()) return false;
    o = v.get<std::string>();
    return true;
  });
}

bool TableNode::ColorArray(std::string_view name, size_t minSize, std::vector<engine::Color>& out) const {
  return ReadArray(*this, name, minSize, out, kColorText, AsColor);
}

// Order matters: parse, check that the root is an object, then read, each step only if the ones
// before it left no fault. Malformed text therefore never reaches the table's FromJson.
bool LoadTableText(const std::string& fileName, const std::string& text,
                   const std::function<void(const TableNode&)>& read, std::string* error) {
  TableReader reader(fileName);
  json root;
  bool parsed = true;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    // The exception stays here: a malformed file is a message naming where it broke.
    reader.Fail("", "is not valid JSON (at byte " + std::to_string(e.byte) + ")");
    parsed = false;
  }
  if (parsed && !root.is_object()) reader.Fail("", "must hold one JSON object whose keys are the table's fields");
  if (reader.ok()) read(TableNode(reader, &root, ""));
  // Written only on failure, so success leaves the caller's string as it was; use the returned
  // bool to tell the outcome.
  if (!reader.ok() && error != nullptr) *error = reader.error();
  if (reader.ok()) {
    // Tables load again when the tuning panel rebuilds the hall: a note is worth one line.
    static std::mutex mutex;
    // Lives as long as the process and is shared by all tables, hence the lock. Each note starts
    // with its file name, so the same field missing in two tables is still logged for both.
    static std::set<std::string> logged;
    for (const std::string& note : reader.notes()) {
      std::lock_guard lock(mutex);
      if (logged.insert(note).second) engine::Log::Warning(note);
    }
  }
  return reader.ok();
}

bool LoadTableFile(const std::string& dataDir, const std::string& name,
                   const std::function<void(const TableNode&)>& read, std::string* error) {
  std::string fileName = name + ".json";
  std::string path = (dataDir.empty() ? std::string("data") : dataDir) + "/tables/" + fileName;
  // Binary mode keeps line endings as they are on disk, so the byte position in a parse message
  // matches the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error != nullptr) *error = fileName + ": cannot be read (" + path + ")";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadTableText(fileName, text.str(), read, error);
}

bool TableNode::MaterialArray(std::string_view name, size_t minSize, std::vector<engine::MaterialPtr>& out) const {
  std::vector<engine::MaterialPtr> values;
  bool ok = Array(name, minSize, [&](const TableNode& element, size_t) {
    const json& v = *element.value();
    // Set afresh for each entry, so a shader named by one entry does not carry over to the next.
    std::string shader = "Standard";
    engine::Color color;
    if (v.is_object()) {
      // The shader may be left out, but one that is present must be a text. The colour is required
      // in the object form.
      if (element.Has("shader") && !element.String("shader", shader)) return;
      if (!element.Color("color", color)) return;
    } else if (!AsColor(v, color)) {
      element.Fail("", "must be a colour text \"#RRGGBB\" or an object {\"shader\", \"color\"}");
      return;
    }
    auto material = std::make_shared<engine::Material>(shader);
    // The name is the full path with its indexes, e.g. "A[3].materials[2]", which keeps the
    // materials of different rows apart.
    material->name(element.path());
    material->color(color);
    values.push_back(std::move(material));
  });
  if (ok) out = std::move(values);
  return ok;
}
