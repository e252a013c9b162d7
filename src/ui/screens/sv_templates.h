// Templates of the list-based skin and map pickers: "Game/UI/SVSkin" and "Game/UI/SVMap"
// with their entries "Game/UI/SVSkinItem" and "Game/UI/SVMapItem".
#pragma once

namespace engine {
class Assets;
}

void RegisterListPickerTemplates(engine::Assets& assets);
