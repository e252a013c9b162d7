// Designer-table loading: one JSON file per table in <data>/tables/<Name>.json, keys = field
// names. A table class reads itself through a TableNode; the first fault is kept as one message
// naming the file, the field and what was expected, e.g.
//   SkyhullConfig.json: field "SkyhullConfigStructs[3].airSkinCfg.UnlockLevel" must be an integer
// and start-up stops on it. Every table class offers
//   void FromJson(const TableNode& root);
// (a free function works as well: anything LoadTable can call with the root node).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "engine/render/material.h"
#include "game/data/table_ranges.h"

class TableReader;

// A position inside one table file: the JSON value and its dotted path ("A[3].b"). Readers on
// a node read one named field of an object node; after the first fault every reader of the
// same file does nothing and answers false, so a FromJson can read straight through.
class TableNode {
 public:
  TableNode(TableReader& reader, const nlohmann::json* value, std::string path);

  // The object member `name`; a fault ("is missing" / "must be an object") when it is not one.
  TableNode Object(std::string_view name) const;
  // The member `name` as an array of at least `minSize` entries; `each` gets every element.
  bool Array(std::string_view name, size_t minSize, const std::function<void(const TableNode&, size_t)>& each) const;
  // Array() whose elements must be objects.
  bool ObjectArray(std::string_view name, size_t minSize, const std::function<void(const TableNode&, size_t)>& each) const;

  bool Int(std::string_view name, int32_t& out) const;
  bool Int64(std::string_view name, int64_t& out) const;
  bool Float(std::string_view name, float& out) const;
  bool Bool(std::string_view name, bool& out) const;
  bool String(std::string_view name, std::string& out) const;
  // "#RRGGBB" / "#RRGGBBAA" (or the short forms).
  bool Color(std::string_view name, engine::Color& out) const;
  // [x, y, z]
  bool Vector3(std::string_view name, engine::Vector3& out) const;
  // An array of keys or {"keys": [...]} (engine/core/animation_curve_json.h).
  bool Curve(std::string_view name, engine::AnimationCurve& out) const;
  bool IntArray(std::string_view name, size_t minSize, std::vector<int32_t>& out) const;
  bool FloatArray(std::string_view name, size_t minSize, std::vector<float>& out) const;
  bool StringArray(std::string_view name, size_t minSize, std::vector<std::string>& out) const;
  bool ColorArray(std::string_view name, size_t minSize, std::vector<engine::Color>& out) const;
  // Materials per palette colour: each entry a colour text ("#RRGGBB", shader "Standard") or
  // {"shader": "Unlit", "color": "#RRGGBB"}; every material gets its own name ("materials[3]").
  bool MaterialArray(std::string_view name, size_t minSize, std::vector<engine::MaterialPtr>& out) const;

  // The field `range.name`, which must lie in `range` (the message names the value and the
  // range). A missing field with a default takes the default, and the load logs it once.
  bool Int(const TableRange& range, int32_t& out) const;
  bool Int64(const TableRange& range, int64_t& out) const;
  bool Float(const TableRange& range, float& out) const;
  // [x, y, z] with every coordinate in `range`.
  bool Vector3(const TableRange& range, engine::Vector3& out) const;
  // A curve of at least one key whose values lie in `range`.
  bool Curve(const TableRange& range, engine::AnimationCurve& out) const;
  // Arrays whose every entry lies in `range` (field `range.name` unless `name` is given).
  bool FloatArray(const TableRange& range, size_t minSize, std::vector<float>& out) const;
  bool IntArray(std::string_view name, size_t minSize, const TableRange& range, std::vector<int32_t>& out) const;
  // Fail() unless `value`, read from field `name` (empty: this node), lies in `range`.
  bool InRange(std::string_view name, double value, const TableRange& range) const;

  // Optional members: absent leaves `out` as it is and answers true; present must be well typed.
  bool Has(std::string_view name) const;

  // Records a fault of this node's field `name` (empty: the node itself), e.g.
  // Fail("UnlockLevel", "must not be negative"). Answers false for use in a return.
  bool Fail(std::string_view name, std::string_view expectation) const;
  // Fail() unless `condition` holds.
  bool Check(bool condition, std::string_view name, std::string_view expectation) const;

  bool ok() const;
  const std::string& path() const { return path_; }
  // The path of member `name` ("A[3].b"), as the messages spell it.
  std::string FieldPath(std::string_view name) const;
  const nlohmann::json* value() const { return value_; }

 private:
  // The member `name` of this object node, or null after recording "is missing (expected
  // <what>)". Also null (silently) once the file has a fault.
  const nlohmann::json* Member(std::string_view name, std::string_view what) const;

  TableReader* reader_;
  const nlohmann::json* value_;  // null once a fault made the node unreadable
  std::string path_;
};

// One table file being read. Keeps the first fault only.
class TableReader {
 public:
  explicit TableReader(std::string fileName) : fileName_(std::move(fileName)) {}

  const std::string& fileName() const { return fileName_; }
  bool ok() const { return error_.empty(); }
  // "<file>: field "<path>" <expectation>", or "<file>: <expectation>" for the file itself.
  const std::string& error() const { return error_; }
  void Fail(const std::string& path, std::string_view expectation);
  // Something the load did that is not a fault (a default taken for a missing field).
  void Note(const std::string& path, std::string_view what);
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  std::string fileName_;
  std::string error_;
  std::vector<std::string> notes_;
};

// Parses `text` as table `fileName` and hands the root (which must be an object) to `read`.
// False with `error` set on a parse fault or on the first fault `read` recorded. The notes of a
// load are logged as warnings, each text once per run.
bool LoadTableText(const std::string& fileName, const std::string& text,
                   const std::function<void(const TableNode&)>& read, std::string* error);
// Reads <dataDir>/tables/<name>.json ("data" when dataDir is empty), then as LoadTableText.
bool LoadTableFile(const std::string& dataDir, const std::string& name,
                   const std::function<void(const TableNode&)>& read, std::string* error);

// The table class form: table.FromJson(root).
template <class T>
bool LoadTable(const std::string& dataDir, const std::string& name, T& table, std::string* error) {
  return LoadTableFile(dataDir, name, [&table](const TableNode& root) { table.FromJson(root); }, error);
}
template <class T>
bool LoadTableFromText(const std::string& name, const std::string& text, T& table, std::string* error) {
  return LoadTableText(name + ".json", text, [&table](const TableNode& root) { table.FromJson(root); }, error);
}
