// Reading a configuration record from JSON text: keys are the field names of its VisitFields.
// nlohmann-json stays in the source file.
#pragma once

#include <functional>
#include <string_view>

#include "services/config/cfg_fields.h"

namespace OrvBasic::Common {

// Runs `visit` over the JSON object in `text`. Keys the text lacks (or sets to null) keep the
// record's defaults; keys the record does not list are ignored. False, with one error line
// naming `what` and the field, when the text is not a JSON object or a listed field has the
// wrong type.
bool ReadCfgJson(std::string_view text, std::string_view what, const std::function<void(CfgFields&)>& visit);

}  // namespace OrvBasic::Common
