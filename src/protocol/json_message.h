// JsonMessage: a message whose body is its fields as one JSON object in UTF-8, each key the
// field's name exactly as declared. A class lists its fields once, in VisitFields, and the same
// list serves writing and reading, so a key can never be spelled two ways.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/message.h"

namespace OrvBasic::Common {

// What VisitFields talks to: a writer that copies each field into JSON, or a reader that
// copies JSON into each field. A reader leaves a field whose key is absent as it was.
class JsonFields {
 public:
  virtual ~JsonFields() = default;

  virtual void Field(std::string_view key, int32_t& value) = 0;
  virtual void Field(std::string_view key, float& value) = 0;
  virtual void Field(std::string_view key, std::string& value) = 0;

  // A JSON array of records, each with a VisitFields(JsonFields&) of its own.
  template <class T>
  void Field(std::string_view key, std::vector<T>& items) {
    std::optional<size_t> count = BeginList(key, items.size());
    if (!count) return;
    items.resize(*count);
    for (size_t i = 0; i < *count; ++i) ListItem(i, [&items, i](JsonFields& item) { items[i].VisitFields(item); });
  }

 protected:
  // Writing: opens an array for `count` items and answers `count`. Reading: answers the
  // length of the array under `key`, or none when the key is absent or holds no array.
  virtual std::optional<size_t> BeginList(std::string_view key, size_t count) = 0;
  // Visits item `index` of the list opened last.
  virtual void ListItem(size_t index, const std::function<void(JsonFields&)>& visit) = 0;
};

class JsonMessage : public IMessage {
 public:
  void ToData(std::vector<uint8_t>& d) const override { d = Serialize(*this); }
  // Replies are read with Deserialize instead.
  void FromData(std::span<const uint8_t> d) override {}
  std::vector<uint8_t> GetBytes() const { return Serialize(*this); }

  virtual void VisitFields(JsonFields& fields) = 0;

  // The JSON text of `obj` in UTF-8. Bytes that are not UTF-8 in a string field go out as
  // U+FFFD; a float that is not finite goes out as null.
  static std::vector<uint8_t> Serialize(const JsonMessage& obj);

  // A T read from UTF-8 JSON bytes (T: default-constructible, with VisitFields). No bytes give
  // no object. Neither does text that is not a JSON object, or a listed field of the wrong
  // type; those are logged as warnings naming `what`. Keys the text lacks keep T's defaults,
  // keys T does not list are ignored.
  template <class T>
  static std::optional<T> Deserialize(std::span<const uint8_t> data, std::string_view what = "message") {
    if (data.empty()) return std::nullopt;
    T message;
    if (!ReadFields(data, what, [&message](JsonFields& fields) { message.VisitFields(fields); })) return std::nullopt;
    return message;
  }

  // The reader behind Deserialize: runs `visit` over the object in `data`; false when the
  // data is not a JSON object or a field had the wrong type (logged).
  static bool ReadFields(std::span<const uint8_t> data, std::string_view what,
                         const std::function<void(JsonFields&)>& visit);
};

}  // namespace OrvBasic::Common
