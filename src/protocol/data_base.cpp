// DataBase's fields and the device identity it starts with.
#include "protocol/data_base.h"

#include "framework/common/common_tool.h"

namespace Orvix::Base {

DataBase::DataBase() : Machine(OrvBasic::Common::CommonTool::GetMachineID()) {}

void DataBase::VisitFields(OrvBasic::Common::JsonFields& fields) {
  fields.Field("KindID", KindID);
  fields.Field("TypeID", TypeID);
  fields.Field("Machine", Machine);
}

}  // namespace Orvix::Base
