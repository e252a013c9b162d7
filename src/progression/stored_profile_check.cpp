// The stored profile's check: each key's raw row against the shape its readers expect.
#include "progression/stored_profile_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/platform/log.h"
#include "engine/prefs/prefs_store.h"
#include "storage/decimal_text.h"

namespace {

// The 64-bit limits are the results NumberOf gives for floats too large to convert; the upper one
// is also the open end of the rules for 64-bit counts.
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
// The row kinds of the preference store.
constexpr int64_t kKindInt = 0;
constexpr int64_t kKindFloat = 1;
constexpr int64_t kKindText = 2;

// The raw value as text, for keeping aside and for the log.
std::string RawText(const engine::PrefsStore::RawValue& raw) {
  if (const int64_t* i = std::get_if<int64_t>(&raw.value)) return std::to_string(*i);
  if (const double* d = std::get_if<double>(&raw.value)) return fmt::format("{}", *d);
  if (const std::string* t = std::get_if<std::string>(&raw.value)) return *t;
  return "";
}

// Names the value by its row kind and shows its content, except for raw bytes, of which only the
// size is given so that they stay out of the log line.
std::string RawDescription(const engine::PrefsStore::RawValue& raw) {
  const bool text = std::holds_alternative<std::string>(raw.value);
  const char* kind = raw.kind == kKindInt     ? "integer"
                     : raw.kind == kKindFloat ? "float"
                     : raw.kind == kKindText  ? "text"
                                              : "value of unknown kind";
  if (std::holds_alternative<std::monostate>(raw.value)) return fmt::format("an empty {}", kind);
  if (raw.blob) return fmt::format("a {} stored as {} raw bytes", kind, RawText(raw).size());
  return text ? fmt::format("the {} \"{}\"", kind, RawText(raw)) : fmt::format("the {} {}", kind, RawText(raw));
}

// The number the raw value says, if it says one: an integer, a whole part of a finite float,
// or decimal digits in text (beyond 64 bits: the nearest 64-bit value).
std::optional<int64_t> NumberOf(const engine::PrefsStore::RawValue& raw) {
  if (const int64_t* i = std::get_if<int64_t>(&raw.value)) return *i;
  if (const double* d = std::get_if<double>(&raw.value)) {
    if (!std::isfinite(*d)) return std::nullopt;
    // Converting a double outside the 64-bit range is undefined, so the cast is cut off at 9.2e18,
    // just short of 2^63 (about 9.223e18).
    if (*d >= 9.2e18) return kInt64Max;
    if (*d <= -9.2e18) return kInt64Min;
    // The cast drops the fraction towards zero: 12.9 gives 12 and -0.5 gives 0.
    return static_cast<int64_t>(*d);
  }
  if (const std::string* t = std::get_if<std::string>(&raw.value); t != nullptr && !raw.blob) {
    int64_t n = 0;
    if (OrvBasic::Common::ParseInt64Text(*t, n) != OrvBasic::Common::DecimalTextRead::NotANumber) return n;
  }
  return std::nullopt;
}

// True when the row already is what the rule's readers take as it stands.
bool Sound(const StoredKeyRule& rule, const engine::PrefsStore::RawValue& raw) {
  switch (rule.shape) {
    case StoredKeyRule::Shape::Int: {
      const int64_t* i = std::get_if<int64_t>(&raw.value);
      // The row kind and the held type must both match; an integer value in a row of another kind
      // is repaired too.
      return raw.kind == kKindInt && i != nullptr && *i >= rule.min && *i <= rule.max;
    }
    case StoredKeyRule::Shape::Int64Text: {
      const std::string* t = std::get_if<std::string>(&raw.value);
      if (raw.kind != kKindText || t == nullptr || raw.blob) return false;
      int64_t n = 0;
      // Only an exact Number passes. Digits beyond 64 bits fail here, yet NumberOf still accepts
      // them as the nearest limit, so they are repaired rather than removed.
      return OrvBasic::Common::ParseInt64Text(*t, n) == OrvBasic::Common::DecimalTextRead::Number && n >= rule.min &&
             n <= rule.max;
    }
    case StoredKeyRule::Shape::Text:
      return raw.kind == kKindText && std::holds_alternative<std::string>(raw.value) && !raw.blob;
  }
  return false;
}

// A key not yet taken for keeping `key`'s raw value: "<key>.kept", then "<key>.kept2", ...
std::string AsideKey(engine::PrefsStore& store, const std::string& key) {
  std::string aside = key + ".kept";
  // Counts up to the first free name, so copies kept by earlier runs are not overwritten: with
  // ".kept" and ".kept2" taken, the result ends in ".kept3".
  for (int n = 2; store.HasKey(aside); ++n) aside = key + ".kept" + std::to_string(n);
  return aside;
}

}  // namespace

// Rules without bounds take the defaults of StoredKeyRule, 0 to the 32-bit maximum; for Text the
// bounds are not looked at.
std::vector<StoredKeyRule> StoredProfileRules() {
  using Shape = StoredKeyRule::Shape;
  constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
  constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
  return {
      {"UserName", Shape::Text},
      // The colour wraps when read, so any integer is a colour.
      {"UserColorIndex", Shape::Int, kInt32Min, kInt32Max},
      {"Gold", Shape::Int64Text, 0, kInt64Max},
      {"Level", Shape::Int},
      {"EX", Shape::Int},
      {"EXLevel", Shape::Int},
      {"GameStartNum", Shape::Int},
      {"SAttackRC", Shape::Int},
      {"SARateC", Shape::Int},
      {"SAttachRC", Shape::Int},
      {"OfflineTime", Shape::Int64Text, 0, kInt64Max},
      // The hall's gold counter.
      {"OldGold", Shape::Int64Text, 0, kInt64Max},
  };
}

// Each rule's row is fetched raw and tested by Sound; a row that fails is copied aside, then
// rewritten from RawText or NumberOf, or deleted. A repaired row passes Sound on the next run, so
// it is not kept aside again.
std::vector<StoredKeyRepair> CheckStoredProfile(engine::PrefsStore& store, const std::vector<StoredKeyRule>& rules) {
  std::vector<StoredKeyRepair> repairs;
  for (const StoredKeyRule& rule : rules) {
    const std::optional<engine::PrefsStore::RawValue> raw = store.GetRaw(rule.key);
    if (!raw || Sound(rule, *raw)) continue;

    StoredKeyRepair repair;
    repair.key = rule.key;
    repair.keptAs = AsideKey(store, rule.key);
    std::string stored;
    // The copy and the repair share this batch, so the copy has to be written before Commit along
    // with the change to the key.
    engine::PrefsStore::Batch batch = store.BeginBatch();
    store.SetString(repair.keptAs, RawText(*raw));
    // Any value but an empty one can serve as text: an integer 600 under a Text rule becomes
    // "600".
    if (rule.shape == StoredKeyRule::Shape::Text) {
      if (std::holds_alternative<std::monostate>(raw->value)) {
        store.DeleteKey(rule.key);
        repair.removed = true;
      } else {
        stored = RawText(*raw);
        store.SetString(rule.key, stored);
      }
    } else if (const std::optional<int64_t> number = NumberOf(*raw)) {
      // Clamping comes before the narrowing below, which loses nothing as long as an Int rule's
      // bounds fit 32 bits. With bounds from 0, a stored -3 becomes 0; an integer 600 under "Gold"
      // becomes the text "600".
      const int64_t value = std::clamp(*number, rule.min, rule.max);
      if (rule.shape == StoredKeyRule::Shape::Int) {
        store.SetInt(rule.key, static_cast<int32_t>(value));
      } else {
        store.SetString(rule.key, OrvBasic::Common::Int64Text(value));
      }
      stored = std::to_string(value);
    } else {
      store.DeleteKey(rule.key);
      repair.removed = true;
    }
    batch.Commit();
    repair.outcome = fmt::format("held {}; kept aside as \"{}\" and {}", RawDescription(*raw), repair.keptAs,
                                 repair.removed ? "removed, so it reads its default"
                                                : fmt::format("stored as {}", stored));
    engine::Log::Warning(fmt::format("Stored profile: \"{}\" {}", rule.key, repair.outcome));
    repairs.push_back(std::move(repair));
  }
  return repairs;
}
