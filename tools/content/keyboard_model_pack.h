// The tutorial's 3D keyboard (keyboard_model_content.h): a dark board with 48 pale caps in four
// staggered rows, wide Shift and Enter keys, a power lamp and a lid that closes over the keys.
// The board lies in its own x (across) and z (up the board) plane, the caps standing out to -y.
// Used by the data-pack generator and the tests; not part of the game.
#pragma once

#include "keyboard_model_content.h"
#include "model_pack.h"

namespace wqcontent {

inline ModelPlan keyboardBox(float x0, float y0, float z0, float x1, float y1, float z1, float r, float g, float b) {
    ModelPlan plan;
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, r, g, b));
    return plan;
}

inline std::vector<std::vector<std::uint8_t>> keyboardModels() {
    std::vector<std::vector<std::uint8_t>> models;
    for (std::uint32_t i = 0; i < keyboard_cap_models; ++i)
        models.push_back(writeModel(keyboardBox(-0.15f, -0.12f, -0.15f, 0.15f, 0.0f, 0.15f, 0.86f, 0.86f, 0.82f)));
    models.push_back(writeModel(keyboardBox(-2.75f, 0.0f, -1.45f, 2.75f, 0.18f, 1.0f, 0.2f, 0.21f, 0.24f)));
    models.push_back(writeModel(keyboardBox(-0.07f, -0.06f, -0.07f, 0.07f, 0.0f, 0.07f, 1.0f, 1.0f, 1.0f)));
    models.push_back(writeModel(keyboardBox(-0.42f, -0.12f, -0.15f, 0.42f, 0.0f, 0.15f, 0.86f, 0.86f, 0.82f)));
    // The lid hangs from its hinge at the board's top edge.
    models.push_back(writeModel(keyboardBox(-2.75f, -0.22f, -2.45f, 2.75f, -0.16f, 0.0f, 0.25f, 0.3f, 0.4f)));
    return models;
}

inline wqfix::HabItemInput keyboardPackItem() { return { keyboard_pack_name, lzPackItem(writeModelPack(keyboardModels())) }; }

}  // namespace wqcontent
