// SStruct: binding, defaults and deletion of a record's declared fields.
#include "storage/s_struct.h"

#include <utility>

#include "framework/common/log_helper.h"
#include "framework/common/xdebug.h"
#include "storage/storage_keys.h"

namespace OrvBasic::Common {

// Collects a record's fields as pointers with their names, then drives them all from that list.
// Declare runs first and ApplyDefault only after it succeeds, so a default is already set when
// Read binds the field and loads it. A refused field never enters the list, so Read and Delete
// pass it by.
bool SStruct::Declare(SBase& field, std::string name) {
  bool taken = name.empty();
  for (const Declared& d : fields_) taken = taken || d.name == name || d.field == &field;
  if (taken) {
    // Two fields on one key would overwrite each other's data.
    XDebug::LogError(name + " no suppot!", LogHelper::SYS);
    return false;
  }
  fields_.push_back({&field, std::move(name)});
  return true;
}

void SStruct::ReportDefault(const std::string& name) {
  XDebug::LogError(name + " default does not fit its type; the type's default is used", LogHelper::SYS);
}

void SStruct::ApplyDefault(SInt& field, const std::string& name, const SDefAttribute& def) {
  // SDef(3000000000) is an Integer with fitsInt false, so it is reported and the field's default
  // stays untouched.
  if (def.kind != SDefAttribute::Kind::Integer || !def.fitsInt) return ReportDefault(name);
  field.Def(def.intv);
}

void SStruct::ApplyDefault(SLong& field, const std::string& name, const SDefAttribute& def) {
  if (def.kind != SDefAttribute::Kind::Integer) return ReportDefault(name);
  field.Def(def.longv);
}

void SStruct::ApplyDefault(SFloat& field, const std::string& name, const SDefAttribute& def) {
  // Integers pass as well, because their constructor fills floatv too: SDef(2) gives 2.0.
  if (def.kind == SDefAttribute::Kind::String) return ReportDefault(name);
  field.Def(def.floatv);
}

void SStruct::ApplyDefault(SString& field, const std::string& name, const SDefAttribute& def) {
  if (def.kind != SDefAttribute::Kind::String) return ReportDefault(name);
  field.Def(def.stringv);
}

void SStruct::Read() {
  if (sb == nullptr) return;
  for (const Declared& d : fields_) d.field->Init(*sb, FormatKey(ConnctFormat, key, d.name));
}

void SStruct::Delete() {
  for (const Declared& d : fields_) d.field->Delete();
}

}  // namespace OrvBasic::Common
