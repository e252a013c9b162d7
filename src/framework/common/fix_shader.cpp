// FixShader registration.
#include "framework/common/fix_shader.h"

#include "engine/core/scene_object.h"

// Attaches the component on request, ignoring null objects and those that already have one.
void FixShader::Register(engine::SceneObject* go) {
  if (!InEditor || go == nullptr) return;
  if (go->GetComponent<FixShader>() == nullptr) go->AddComponent<FixShader>();
}
