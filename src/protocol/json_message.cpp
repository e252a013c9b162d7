// Writing and reading JsonMessage fields through nlohmann-json. Reading is defensive: the text
// comes from a server, so every type and range is checked before a value lands in a field.
#include "protocol/json_message.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/log.h"

namespace OrvBasic::Common {

namespace {

// Keeps the declaration order of the fields in the text.
using Json = nlohmann::ordered_json;

// The double whose shortest decimal form is the float's own (12.3f goes out as 12.3, not as
// 12.300000190734863), so the server reads the number the player saw.
double FloatForJson(float value) {
  char text[32];
  auto written = std::to_chars(text, text + sizeof(text), value);
  double result = value;
  if (written.ec == std::errc()) std::from_chars(text, written.ptr, result);
  return result;
}

class Writer final : public JsonFields {
 public:
  explicit Writer(Json& target) : target_(target) { target_ = Json::object(); }

  void Field(std::string_view key, int32_t& value) override { target_[std::string(key)] = value; }
  void Field(std::string_view key, float& value) override {
    // nlohmann writes a non-finite number as null.
    target_[std::string(key)] = FloatForJson(value);
  }
  void Field(std::string_view key, std::string& value) override { target_[std::string(key)] = value; }

 protected:
  std::optional<size_t> BeginList(std::string_view key, size_t count) override {
    list_ = &(target_[std::string(key)] = Json::array());
    return count;
  }
  void ListItem(size_t, const std::function<void(JsonFields&)>& visit) override {
    list_->push_back(Json::object());
    Writer item(list_->back());
    visit(item);
  }

 private:
  Json& target_;
  Json* list_ = nullptr;
};

class Reader final : public JsonFields {
 public:
  // `error` is shared by a reader and the readers of its list items; the first fault wins.
  Reader(const Json& source, std::string& error) : source_(source), error_(error) {}

  void Field(std::string_view key, int32_t& value) override {
    const Json* v = Find(key);
    if (v == nullptr) return;
    if (v->is_number_integer()) {
      // is_number_integer covers both signed and unsigned storage.
      if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
          value = static_cast<int32_t>(u);
          return;
        }
      } else {
        auto i = v->get<int64_t>();
        if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) {
          value = static_cast<int32_t>(i);
          return;
        }
      }
    } else if (v->is_number_float()) {
      // Some servers write whole numbers as 5.0.
      double d = v->get<double>();
      if (std::trunc(d) == d && d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max()) {
        value = static_cast<int32_t>(d);
        return;
      }
    }
    Fail(key, "a 32-bit integer");
  }

  void Field(std::string_view key, float& value) override {
    const Json* v = Find(key);
    if (v == nullptr) return;
    if (v->is_number()) {
      double d = v->get<double>();
      if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) {
        value = static_cast<float>(d);
        return;
      }
    }
    Fail(key, "a number within float range");
  }

  void Field(std::string_view key, std::string& value) override {
    const Json* v = Find(key);
    if (v == nullptr) return;
    if (v->is_string()) {
      value = v->get<std::string>();
      return;
    }
    Fail(key, "a string");
  }

  bool failed() const { return !error_.empty(); }

 protected:
  std::optional<size_t> BeginList(std::string_view key, size_t) override {
    list_ = Find(key);
    if (list_ == nullptr) return std::nullopt;
    if (!list_->is_array()) {
      Fail(key, "an array");
      list_ = nullptr;
      return std::nullopt;
    }
    listKey_ = key;
    return list_->size();
  }

  void ListItem(size_t index, const std::function<void(JsonFields&)>& visit) override {
    if (list_ == nullptr || index >= list_->size()) return;
    const Json& element = (*list_)[index];
    if (!element.is_object()) {
      Fail(std::string(listKey_) + "[" + std::to_string(index) + "]", "an object");
      return;
    }
    Reader item(element, error_);
    visit(item);
  }

 private:
  const Json* Find(std::string_view key) const {
    auto it = source_.find(key);
    return it == source_.end() ? nullptr : &*it;
  }
  void Fail(std::string_view key, const char* expected) {
    if (error_.empty()) error_ = "\"" + std::string(key) + "\" is not " + expected;
  }

  const Json& source_;
  std::string& error_;
  const Json* list_ = nullptr;
  std::string_view listKey_;
};

}  // namespace

std::vector<uint8_t> JsonMessage::Serialize(const JsonMessage& obj) {
  Json json;
  Writer writer(json);
  // VisitFields serves both directions, so it cannot be const; the writer only reads the fields.
  const_cast<JsonMessage&>(obj).VisitFields(writer);
  std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
  return {text.begin(), text.end()};
}

bool JsonMessage::ReadFields(std::span<const uint8_t> data, std::string_view what,
                             const std::function<void(JsonFields&)>& visit) {
  Json json = Json::parse(data.begin(), data.end(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) {
    engine::Log::Warning("JsonMessage: " + std::string(what) + " dropped: its " + std::to_string(data.size()) +
                         " bytes are not JSON");
    return false;
  }
  if (!json.is_object()) {
    engine::Log::Warning("JsonMessage: " + std::string(what) + " dropped: its JSON is not an object");
    return false;
  }
  std::string error;
  Reader reader(json, error);
  visit(reader);
  if (reader.failed()) {
    engine::Log::Warning("JsonMessage: " + std::string(what) + " dropped: " + error);
    return false;
  }
  return true;
}

}  // namespace OrvBasic::Common
