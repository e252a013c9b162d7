// Stored values of one key each: SInt (32-bit), SLong (64-bit, kept as decimal text), SFloat
// and SString. A value loads once when bound and writes the store the moment it changes:
//
//   PrefsStorage prefs;                      // must outlive the values bound to it
//   SInt colour;
//   colour.Wrap(0, 9);                       // 10 wraps to 0, -1 to 9
//   colour.Init(prefs, "UserColorIndex");    // loads the stored index (or Def, 0)
//   colour.Value(colour.Value() + 1);        // stored at once
//
// Numbers may carry bounds. The setter clamps (or wraps) anything outside them rather than
// refusing it, and a stored value found outside them is pulled in and stored back.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "storage/s_base.h"

namespace OrvBasic::Common {

// The bounds of a stored number: none, clamped to [min, max], or wrapped around [min, max].
template <class N>
struct SRange {
  enum class Mode { None, Clamp, Wrap };
  Mode mode = Mode::None;
  N min{};
  N max{};

  N Apply(N v) const;
};

// What SInt, SLong and SFloat share: the value, its default and its bounds.
template <class N>
class SNumber : public SBase {
 public:
  N Value() const { return value; }
  // Brings `v` inside the bounds; writes only when that differs from the value held.
  void Value(N v);
  // The value of an absent key: what Read finds when nothing is stored and Delete restores.
  N Def() const { return def; }
  void Def(N v) { def = v; }

  // Keeps the value inside [min, max] (given the other way round, the two are swapped).
  SNumber& Clamp(N min, N max);
  // Keeps the value inside [min, max] by wrapping: max + 1 becomes min, min - 1 becomes max.
  SNumber& Wrap(N min, N max)
    requires std::integral<N>;

  void Delete() override;

 protected:
  // Takes `raw` from the store: a value outside the bounds is logged, pulled in and stored back.
  void Loaded(N raw);
  void SetRange(typename SRange<N>::Mode mode, N min, N max);

  N value{};
  N def{};
  SRange<N> range;
};

class SInt : public SNumber<int32_t> {
 public:
  void Write() override;
  void Read() override;
};

// A signed 64-bit value, stored as its decimal text ("9999999999999"). Text that is not a number
// is logged, kept aside under "<key>.kept" and dropped (the key is deleted and the default
// read); digits beyond 64 bits give the nearest 64-bit value, which is stored back.
class SLong : public SNumber<int64_t> {
 public:
  void Write() override;
  void Read() override;
};

class SFloat : public SNumber<float> {
 public:
  void Write() override;
  void Read() override;
};

class SString : public SBase {
 public:
  const std::string& Value() const { return value; }
  // Writes only when the content differs.
  void Value(const std::string& v);
  const std::string& Def() const { return def; }
  void Def(const std::string& v) { def = v; }

  void Write() override;
  void Read() override;
  void Delete() override;

 private:
  std::string value;
  std::string def;
};

extern template struct SRange<int32_t>;
extern template struct SRange<int64_t>;
extern template struct SRange<float>;
extern template class SNumber<int32_t>;
extern template class SNumber<int64_t>;
extern template class SNumber<float>;

}  // namespace OrvBasic::Common
