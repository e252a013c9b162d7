// The browser build leaves the designers' tuning panel out (it is drawn with Dear ImGui, which
// has no WebAssembly build here); the template key stays unregistered.
#include "ui/screens/ui_wgui.h"

void RegisterUIWGTemplate(engine::Assets&) {}
