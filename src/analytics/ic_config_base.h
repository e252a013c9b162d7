// ICConfigBase: the designer-edited configuration of one analytics back-end. The collection
// manager creates a back-end only for an enabled configuration, by the class name it gives.
#pragma once

#include <string>

namespace InformationCollection {

class ICConfigBase {
 public:
  virtual ~ICConfigBase() = default;

  bool isEnabled = false;

  // The back-end's full class name, e.g. "IC.IcVor.IcVorMgr".
  virtual std::string IcMgrPath() const = 0;
};

}  // namespace InformationCollection
