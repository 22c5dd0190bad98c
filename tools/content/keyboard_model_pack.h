// The tutorial's 3D keyboard (keyboard_model_content.h): a dark board with 48 pale caps in four
// staggered rows, each with its legends (keyboard_legends.h), wide Shift and Enter keys, a
// power lamp and a lid that closes over the keys.
// The board lies in its own x (across) and z (up the board) plane, the caps standing out to -y.
// Used by the data-pack generator and the tests; not part of the game.
#pragma once
#include "content_linkage.h"

#include <algorithm>

#include "keyboard_legends.h"
#include "keyboard_model_content.h"
#include "model_pack.h"

namespace wqcontent {

WQ_CONTENT ModelPlan keyboardBox(float x0, float y0, float z0, float x1, float y1, float z1, float r, float g, float b) {
    ModelPlan plan;
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, r, g, b));
    return plan;
}

// The word drill's room, drawn 16 ahead of the origin: a floor, side walls and a back wall just
// behind the three doors (the side doors stand at its corners).
WQ_CONTENT ModelPlan wordRoom() {
    ModelPlan plan;
    struct Piece {
        float lo[3], hi[3], r, g, b;
    };
    const Piece pieces[] = {
        { { -32.0f, -0.2f, -16.0f }, { 32.0f, 0.0f, 37.5f }, 0.32f, 0.3f, 0.28f },      // floor
        { { -32.0f, 0.0f, 37.5f }, { 32.0f, 26.0f, 38.5f }, 0.42f, 0.44f, 0.5f },      // back wall
        { { -33.0f, 0.0f, -16.0f }, { -32.0f, 26.0f, 38.5f }, 0.36f, 0.38f, 0.44f },   // left wall
        { { 32.0f, 0.0f, -16.0f }, { 33.0f, 26.0f, 38.5f }, 0.36f, 0.38f, 0.44f },     // right wall
    };
    for (const Piece& p : pieces) plan.parts.push_back(boxPart(p.lo, p.hi, model_texture_none, p.r, p.g, p.b));
    return plan;
}

// A guide hand over the board: four fingers whose tips rest on the home row keys at `tips` (the
// little finger first), the palm below them towards the near edge and the thumb towards the
// middle (`thumb` its x). It floats in front of the caps (which stand out to -y).
WQ_CONTENT ModelPlan guideHand(const float (&tips)[4], float thumb) {
    ModelPlan plan;
    constexpr float y0 = -0.34f, y1 = -0.26f, tip_z = -0.07f, knuckle_z = -0.62f, wrist_z = -1.1f, finger = 0.11f;
    constexpr float r = 0.95f, g = 0.78f, b = 0.62f;
    for (float x : tips) {
        const float lo[3] = { x - finger, y0, knuckle_z }, hi[3] = { x + finger, y1, tip_z };
        plan.parts.push_back(boxPart(lo, hi, model_texture_none, r, g, b));
    }
    const float left = std::min(tips[0], tips[3]) - finger, right = std::max(tips[0], tips[3]) + finger;
    const float palm_lo[3] = { left, y0, wrist_z }, palm_hi[3] = { right, y1, knuckle_z };
    plan.parts.push_back(boxPart(palm_lo, palm_hi, model_texture_none, r, g, b));
    const float thumb_lo[3] = { thumb - 0.12f, y0, -0.95f }, thumb_hi[3] = { thumb + 0.12f, y1, -0.5f };
    plan.parts.push_back(boxPart(thumb_lo, thumb_hi, model_texture_none, r, g, b));
    return plan;
}

// The home row's keys (A S D F and J K L ;) where keyboard_cap_place puts them: row 2, offset
// 0.27, columns 0..3 and 6..9 at a pitch of 0.36 from x -2.3.
inline constexpr float kGuideLeftTips[4] = { -2.03f, -1.67f, -1.31f, -0.95f };
inline constexpr float kGuideRightTips[4] = { 1.21f, 0.85f, 0.49f, 0.13f };

// The letter drill's gate, drawn 40 ahead of the origin: two posts on a floor strip and a
// crossbar with a lamp row, which the zombies walk through towards the keyboard.
WQ_CONTENT ModelPlan letterGoal() {
    ModelPlan plan;
    struct Piece {
        float lo[3], hi[3], r, g, b;
    };
    const Piece pieces[] = {
        { { -30.0f, -0.2f, -1.5f }, { 30.0f, 0.0f, 1.5f }, 0.85f, 0.78f, 0.2f },     // the line on the floor
        { { -30.0f, 0.0f, -1.0f }, { -28.0f, 20.0f, 1.0f }, 0.55f, 0.57f, 0.62f },   // left post
        { { 28.0f, 0.0f, -1.0f }, { 30.0f, 20.0f, 1.0f }, 0.55f, 0.57f, 0.62f },     // right post
        { { -30.0f, 20.0f, -1.0f }, { 30.0f, 23.0f, 1.0f }, 0.3f, 0.32f, 0.38f },    // crossbar
        { { -26.0f, 20.6f, -1.2f }, { 26.0f, 22.4f, -1.0f }, 0.95f, 0.35f, 0.2f },   // its lamp row
    };
    for (const Piece& p : pieces) plan.parts.push_back(boxPart(p.lo, p.hi, model_texture_none, p.r, p.g, p.b));
    return plan;
}

// `font`: the bytes of "font.bin" the legends are drawn from; null gives bare caps.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> keyboardModels(PictureFont font) {
    std::vector<std::vector<std::uint8_t>> models;
    for (std::uint32_t i = 0; i < keyboard_cap_models; ++i) {
        ModelPlan cap = keyboardBox(-0.15f, -0.12f, -0.15f, 0.15f, 0.0f, 0.15f, 0.86f, 0.86f, 0.82f);
        if (font) {
            ModelPart legend = capLegendPart(*font, i);
            if (!legend.blocks.empty()) cap.parts.push_back(legend);
        }
        models.push_back(writeModel(cap));
    }
    models.push_back(writeModel(keyboardBox(-2.75f, 0.0f, -0.95f, 2.75f, 0.18f, 1.0f, 0.2f, 0.21f, 0.24f)));
    models.push_back(writeModel(keyboardBox(-0.07f, -0.06f, -0.07f, 0.07f, 0.0f, 0.07f, 1.0f, 1.0f, 1.0f)));
    models.push_back(writeModel(keyboardBox(-0.42f, -0.12f, -0.15f, 0.42f, 0.0f, 0.15f, 0.86f, 0.86f, 0.82f)));
    // The lid rises from its hinge at the board's near edge over the keys.
    models.push_back(writeModel(keyboardBox(-2.75f, -0.22f, 0.0f, 2.75f, -0.16f, 1.95f, 0.25f, 0.3f, 0.4f)));
    models.push_back(writeModel(wordRoom()));
    // A door leaf stands on the floor, its middle at its place.
    models.push_back(writeModel(keyboardBox(-word_door_leaf_width * 0.5f, 0.0f, -0.15f, word_door_leaf_width * 0.5f, 18.0f, 0.15f,
                                            0.45f, 0.3f, 0.18f)));
    models.push_back(writeModel(guideHand(kGuideLeftTips, -0.55f)));
    models.push_back(writeModel(guideHand(kGuideRightTips, -0.25f)));
    models.push_back(writeModel(letterGoal()));
    return models;
}

WQ_CONTENT wqfix::HabItemInput keyboardPackItem(PictureFont font) {
    return { keyboard_pack_name, lzPackItem(writeModelPack(keyboardModels(font))) };
}

}  // namespace wqcontent
