// SStruct: a stored record. A record lists its stored fields once, in its constructor; binding,
// the keys, defaults and Delete all follow from that list:
//
//   struct Pet : SStruct {
//     SString Name;
//     SInt Age;
//     Pet() {
//       Field(Name, "Name", SDef("Rex"));
//       Field(Age, "Age");
//     }
//   };
//
//   struct Profile : SStruct {
//     SLong Gold;
//     SInt Colour;
//     Pet pet;
//     SLinkList<SInt> Scores;
//     Profile() {
//       Field(Gold, "Gold", SDef(100));
//       Field(Colour, "Colour").Wrap(0, 9);
//       Field(pet, "Pet");           // its fields under Profile_Pet_Name and Profile_Pet_Age
//       Field(Scores, "Scores");     // a stored list under Profile_Scores
//     }
//   };
//
//   Profile profile;
//   profile.Init(prefs, "Profile");  // loads Profile_Gold, Profile_Colour, ...
//   profile.Gold.Value(250);         // written to Profile_Gold at once
//   profile.Delete();                // removes every key the record and its fields wrote
//
// A field's name is the last part of its key and so part of the stored data: it is spelled out
// rather than taken from the member, so renaming a member does not lose what players saved.
// A record bound as an element of a stored list must not name a field "n" or "p": the list
// keeps its links under those keys.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "storage/s_base.h"
#include "storage/s_values.h"

namespace OrvBasic::Common {

// The default of a stored field, given where the field is declared: SDef(100), SDef(0.5f),
// SDef("Rex"). The field's type picks intv (SInt, SLong: longv), floatv or stringv.
struct SDefAttribute {
  enum class Kind { Integer, Float, String };

  template <std::integral I>
    requires(!std::same_as<I, bool>)
  SDefAttribute(I v) : kind(Kind::Integer) {
    if constexpr (std::is_unsigned_v<I>) {
      longv = v > static_cast<std::make_unsigned_t<int64_t>>(std::numeric_limits<int64_t>::max())
                  ? std::numeric_limits<int64_t>::max()
                  : static_cast<int64_t>(v);
    } else {
      longv = static_cast<int64_t>(v);
    }
    fitsInt = longv >= std::numeric_limits<int32_t>::min() && longv <= std::numeric_limits<int32_t>::max();
    intv = fitsInt ? static_cast<int32_t>(longv) : 0;
    floatv = static_cast<float>(longv);
  }
  SDefAttribute(float v) : kind(Kind::Float), floatv(v) {}
  SDefAttribute(double v) : kind(Kind::Float), floatv(static_cast<float>(v)) {}
  SDefAttribute(std::string v) : kind(Kind::String), stringv(std::move(v)) {}
  SDefAttribute(const char* v) : kind(Kind::String), stringv(v != nullptr ? v : "") {}

  Kind kind;
  int32_t intv = 0;
  int64_t longv = 0;
  float floatv = 0.0f;
  std::string stringv;
  bool fitsInt = false;
};
using SDef = SDefAttribute;

class SStruct : public SBase {
 public:
  static constexpr const char* ConnctFormat = "{0}_{1}";

  // Binds every declared field, in declaration order, to ConnctFormat(record key, field name).
  void Read() override;
  // Nothing: every field writes itself when it changes.
  void Write() override {}
  // Deletes every declared field (nested records and lists delete their own keys in turn).
  void Delete() override;

 protected:
  // Declares a stored field: a stored value, a nested record or a stored list. Returns the
  // field, so bounds can follow: Field(Level, "Level").Clamp(0, 99).
  template <std::derived_from<SBase> V>
  V& Field(V& field, std::string name) {
    Declare(field, std::move(name));
    return field;
  }
  // A stored value with its default.
  template <class V>
    requires std::same_as<V, SInt> || std::same_as<V, SLong> || std::same_as<V, SFloat> || std::same_as<V, SString>
  V& Field(V& field, std::string name, const SDefAttribute& def) {
    if (Declare(field, name)) ApplyDefault(field, name, def);
    return field;
  }

 private:
  struct Declared {
    SBase* field;
    std::string name;
  };

  // False, with the field reported and left unbound, when the name is empty or already taken
  // or the field is declared twice.
  bool Declare(SBase& field, std::string name);
  void ApplyDefault(SInt& field, const std::string& name, const SDefAttribute& def);
  void ApplyDefault(SLong& field, const std::string& name, const SDefAttribute& def);
  void ApplyDefault(SFloat& field, const std::string& name, const SDefAttribute& def);
  void ApplyDefault(SString& field, const std::string& name, const SDefAttribute& def);
  void ReportDefault(const std::string& name);

  std::vector<Declared> fields_;
};

}  // namespace OrvBasic::Common
