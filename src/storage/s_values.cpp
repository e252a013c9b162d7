// Stored numbers and strings: loading, bounds and write-through.
#include "storage/s_values.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "engine/platform/log.h"
#include "storage/decimal_text.h"

namespace OrvBasic::Common {

namespace {

// NaN equals NaN here, so storing NaN twice writes once.
template <class N>
bool Same(N a, N b) {
  if constexpr (std::floating_point<N>) {
    if (std::isnan(a) && std::isnan(b)) return true;
  }
  return a == b;
}

template <class N>
std::string Text(N v) {
  return fmt::format("{}", v);
}

}  // namespace

template <class N>
N SRange<N>::Apply(N v) const {
  switch (mode) {
    case Mode::None:
      return v;
    case Mode::Clamp:
      if constexpr (std::floating_point<N>) {
        // NaN fails both comparisons below and would otherwise pass through unbounded.
        if (std::isnan(v)) return min;
      }
      return v < min ? min : (v > max ? max : v);
    case Mode::Wrap:
      if constexpr (std::integral<N>) {
        // 128 bits hold the span of any 64-bit range, so nothing here can overflow.
        const __int128 span = static_cast<__int128>(max) - min + 1;
        __int128 offset = (static_cast<__int128>(v) - min) % span;
        // The remainder takes the sign of the dividend, so a value below min gives a negative
        // offset. With [1, 5] and v = -1: -2 % 5 is -2, adding 5 gives 3, and the result is 4.
        if (offset < 0) offset += span;
        return static_cast<N>(min + offset);
      }
      return v;
  }
  return v;
}

template <class N>
void SNumber<N>::Value(N v) {
  v = range.Apply(v);
  // Compared after the bounds are applied: under Clamp(0, 99), setting 150 while 99 is held writes
  // nothing.
  if (Same(v, value)) return;
  value = v;
  if (sb != nullptr) Write();
}

template <class N>
void SNumber<N>::SetRange(typename SRange<N>::Mode mode, N min, N max) {
  if constexpr (std::floating_point<N>) {
    if (std::isnan(min) || std::isnan(max)) {
      engine::Log::Error(fmt::format("Stored value \"{}\": a bound is NaN; the value stays unbounded", key));
      return;
    }
  }
  // Apply relies on min <= max: wrapping in [5, 4] would give a span of 0 and divide by zero.
  if (max < min) {
    engine::Log::Error(fmt::format("Stored value \"{}\": bounds [{}, {}] given the other way round; swapped", key,
                                   Text(min), Text(max)));
    std::swap(min, max);
  }
  range = SRange<N>{mode, min, max};
  // A value already loaded follows its new bounds at once, like any other change.
  Value(value);
}

template <class N>
SNumber<N>& SNumber<N>::Clamp(N min, N max) {
  SetRange(SRange<N>::Mode::Clamp, min, max);
  return *this;
}

template <class N>
SNumber<N>& SNumber<N>::Wrap(N min, N max)
  requires std::integral<N>
{
  SetRange(SRange<N>::Mode::Wrap, min, max);
  return *this;
}

// Assigns the default directly, since going through Value() could write the key again right after
// its deletion.
template <class N>
void SNumber<N>::Delete() {
  if (sb != nullptr) sb->Delete(key);
  value = range.Apply(def);
}

// With Clamp(0, 9) and a default of 20, an absent key arrives as 20 and is held as 9 with no
// write. A stored 12 also becomes 9, but is logged and written back.
template <class N>
void SNumber<N>::Loaded(N raw) {
  value = range.Apply(raw);
  // An absent key reads as the default, which is not stored and needs no repair.
  if (Same(value, raw) || Same(raw, def)) return;
  engine::Log::Warning(fmt::format("Stored value \"{}\" holds {}, outside [{}, {}]; kept as {}", key, Text(raw),
                                   Text(range.min), Text(range.max), Text(value)));
  Write();
}

// The template bodies live in this file and the header declares these instantiations extern, so
// another number type needs a line in both places or it will not link.
template struct SRange<int32_t>;
template struct SRange<int64_t>;
template struct SRange<float>;
template class SNumber<int32_t>;
template class SNumber<int64_t>;
template class SNumber<float>;

void SInt::Write() {
  if (sb != nullptr) sb->SetInt(key, value);
}

void SInt::Read() {
  Loaded(sb != nullptr ? sb->GetInt(key, def) : def);
}

void SLong::Write() {
  // StorageBase has no 64-bit setter, hence the text form.
  if (sb != nullptr) sb->SetSrting(key, Int64Text(value));
}

void SLong::Read() {
  if (sb == nullptr) return Loaded(def);
  const std::string text = sb->GetSrting(key, "");
  if (text.empty()) return Loaded(def);

  int64_t number = def;
  switch (ParseInt64Text(text, number)) {
    case DecimalTextRead::Number:
      return Loaded(number);
    case DecimalTextRead::OutOfRange:
      engine::Log::Warning(fmt::format("Stored value \"{}\" holds \"{}\", beyond 64 bits; kept as {}", key, text,
                                       Text(range.Apply(number))));
      value = range.Apply(number);
      return Write();
    case DecimalTextRead::NotANumber:
      // No number can be read from it: the text is kept aside under "<key>.kept" before the
      // key is deleted, so the store says what memory says and nothing is lost for good.
      engine::Log::Warning(fmt::format(
          "Stored value \"{}\" holds \"{}\", not a 64-bit number; kept aside as \"{}.kept\" and reset to {}", key,
          text, key, Text(range.Apply(def))));
      sb->SetSrting(key + ".kept", text);
      sb->Delete(key);
      value = range.Apply(def);
      return;
  }
}

void SFloat::Write() {
  if (sb != nullptr) sb->SetFloat(key, value);
}

void SFloat::Read() {
  Loaded(sb != nullptr ? sb->GetFloat(key, def) : def);
}

void SString::Value(const std::string& v) {
  if (v == value) return;
  value = v;
  if (sb != nullptr) Write();
}

void SString::Write() {
  if (sb != nullptr) sb->SetSrting(key, value);
}

void SString::Read() {
  value = sb != nullptr ? sb->GetSrting(key, def) : def;
}

void SString::Delete() {
  if (sb != nullptr) sb->Delete(key);
  value = def;
}

}  // namespace OrvBasic::Common
