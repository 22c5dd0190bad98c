// The scenery and standing props' models (src/stage/props/scenery_prop_content.h), one model
// pack for "POL.HAB", built of boxes. Used by the data-pack generator and the tests; not part of
// the game.
//
// Each model is drawn where its prop stands: the swinging signs hang below their pivot (drawn
// at scale 2.5; the three hanging parts sit on the crossbar's ends), the wheels turn about x
// (4 and 5 about the vertical), and the flag cloths run along +x from the pole, cut into strips
// one unit wide so that the wave, which moves each vertex by its x, bends them.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "lz_packer.h"
#include "model_pack.h"
#include "scenery_prop_content.h"

namespace wqcontent {

struct SceneryColour {
    float r, g, b;
};

WQ_CONTENT void sceneryBox(ModelPlan& plan, float x0, float y0, float z0, float x1, float y1, float z1, const SceneryColour& c) {
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, c.r, c.g, c.b));
}

WQ_CONTENT void sceneryBounds(ModelPlan& plan) {
    VertexBox all;
    for (const ModelPart& p : plan.parts)
        for (const ModelBlock& b : p.blocks) all.add(b);
    all.sphere(plan.bounds);
}

WQ_CONTENT ModelPlan sceneryPropModel(std::uint32_t id) {
    ModelPlan plan;
    const SceneryColour wood = { 0.55f, 0.38f, 0.2f }, dark = { 0.3f, 0.2f, 0.12f }, iron = { 0.25f, 0.25f, 0.28f };
    const SceneryColour stone = { 0.62f, 0.6f, 0.56f }, canvas = { 0.75f, 0.7f, 0.55f }, red = { 0.8f, 0.15f, 0.12f };
    const SceneryColour paint[3] = { { 0.85f, 0.75f, 0.2f }, { 0.2f, 0.5f, 0.8f }, { 0.8f, 0.3f, 0.2f } };
    const SceneryColour cloth[4] = { { 0.9f, 0.1f, 0.1f }, { 0.95f, 0.95f, 0.9f }, { 0.15f, 0.35f, 0.85f }, { 0.95f, 0.8f, 0.1f } };
    for (std::uint32_t i = 0; i < 3; ++i) {
        if (id != swing_sign_models[i]) continue;
        // A crossbar on two chains, a painted board below it.
        sceneryBox(plan, 3.1f, 2.5f, -7.0f, 3.9f, 3.1f, 7.0f, dark);
        sceneryBox(plan, 3.4f, 3.1f, -5.6f, 3.6f, 6.0f, -5.4f, iron);
        sceneryBox(plan, 3.4f, 3.1f, 5.4f, 3.6f, 6.0f, 5.6f, iron);
        sceneryBox(plan, 3.3f, -2.0f, -5.5f, 3.7f, 2.5f, 5.5f, paint[i]);
        sceneryBox(plan, 3.25f, -1.2f, -4.0f, 3.75f, 1.6f, 4.0f, wood);
    }
    if (id == std::uint32_t(static_pair_models[0]) || id == std::uint32_t(static_pair_models[1])) {
        // A gate pillar with a cap and a lamp bracket.
        sceneryBox(plan, -1.2f, -11.5f, -1.2f, 1.2f, 2.0f, 1.2f, stone);
        sceneryBox(plan, -1.6f, 2.0f, -1.6f, 1.6f, 2.8f, 1.6f, stone);
        sceneryBox(plan, -0.3f, 2.8f, -0.3f, 0.3f, 4.2f, 0.3f, iron);
    }
    if (id >= std::uint32_t(wheel_model_first) && id < std::uint32_t(wheel_model_first) + wheel_count) {
        const std::uint32_t w = id - std::uint32_t(wheel_model_first);
        const bool flat = wheel_turns_yaw(w);   // turns about y: a wheel lying down
        const float r = 6.0f, t = 0.7f;
        for (int k = 0; k < 8; ++k) {
            // Rim segments on a circle, and two crossed spokes.
            const float a = float(k) * 0.785398f, ca = std::cos(a) * r, sa = std::sin(a) * r;
            if (flat) sceneryBox(plan, ca - 1.3f, -t, sa - 1.3f, ca + 1.3f, t, sa + 1.3f, iron);
            else sceneryBox(plan, -t, ca - 1.3f, sa - 1.3f, t, ca + 1.3f, sa + 1.3f, iron);
        }
        if (flat) {
            sceneryBox(plan, -r, -0.3f, -0.4f, r, 0.3f, 0.4f, wood);
            sceneryBox(plan, -0.4f, -0.3f, -r, 0.4f, 0.3f, r, wood);
        } else {
            sceneryBox(plan, -0.3f, -r, -0.4f, 0.3f, r, 0.4f, wood);
            sceneryBox(plan, -0.3f, -0.4f, -r, 0.3f, 0.4f, r, wood);
        }
        sceneryBox(plan, -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f, red);
    }
    if (id >= static_piece_first && id < static_piece_first + static_piece_count) {
        // The yard's pieces: crates, barrels, planks and sandbags in turn.
        switch ((id - static_piece_first) % 4) {
        case 0:
            sceneryBox(plan, -3.0f, 0.0f, -3.0f, 3.0f, 6.0f, 3.0f, wood);
            sceneryBox(plan, -3.1f, 2.6f, -3.1f, 3.1f, 3.4f, 3.1f, dark);
            break;
        case 1:
            sceneryBox(plan, -1.8f, 0.0f, -1.8f, 1.8f, 5.0f, 1.8f, red);
            sceneryBox(plan, -2.0f, 0.8f, -2.0f, 2.0f, 1.2f, 2.0f, iron);
            sceneryBox(plan, -2.0f, 3.8f, -2.0f, 2.0f, 4.2f, 2.0f, iron);
            break;
        case 2:
            for (int k = 0; k < 3; ++k) sceneryBox(plan, -6.0f, float(k) * 0.6f, -2.0f + float(k) * 1.4f, 6.0f, float(k) * 0.6f + 0.5f, -0.8f + float(k) * 1.4f, wood);
            break;
        default:
            for (int k = 0; k < 3; ++k) sceneryBox(plan, -4.5f + float(k) * 3.0f, 0.0f, -1.2f, -1.7f + float(k) * 3.0f, 1.6f, 1.2f, canvas);
            sceneryBox(plan, -3.0f, 1.6f, -1.2f, 3.0f, 3.2f, 1.2f, canvas);
            break;
        }
    }
    if (id >= static_yard_first && id < static_yard_first + static_yard_count) {
        // A shed wall, its door, a barrier and a fence panel.
        switch (id - static_yard_first) {
        case 0:
            sceneryBox(plan, -10.0f, 0.0f, -0.5f, 10.0f, 12.0f, 0.5f, stone);
            sceneryBox(plan, -11.0f, 12.0f, -1.5f, 11.0f, 13.0f, 1.5f, dark);
            break;
        case 1:
            sceneryBox(plan, -3.0f, 0.0f, -0.3f, 3.0f, 8.0f, 0.3f, wood);
            sceneryBox(plan, 1.8f, 3.6f, 0.3f, 2.4f, 4.2f, 0.6f, iron);
            break;
        case 2:
            sceneryBox(plan, -6.0f, 3.0f, -0.3f, 6.0f, 4.0f, 0.3f, paint[0]);
            sceneryBox(plan, -5.5f, 0.0f, -0.3f, -4.9f, 3.0f, 0.3f, iron);
            sceneryBox(plan, 4.9f, 0.0f, -0.3f, 5.5f, 3.0f, 0.3f, iron);
            break;
        default:
            for (int k = 0; k < 6; ++k) sceneryBox(plan, -6.0f + float(k) * 2.2f, 0.0f, -0.2f, -5.2f + float(k) * 2.2f, 5.0f, 0.2f, wood);
            sceneryBox(plan, -6.0f, 3.5f, -0.3f, 6.0f, 4.1f, 0.3f, wood);
            break;
        }
    }
    for (std::uint32_t k = 0; k < flag_cloth_count; ++k) {
        if (id != std::uint32_t(flag_group_models[0]) + k) continue;
        // Ten strips from the pole out, each a unit wide.
        for (int s = 0; s < 10; ++s) sceneryBox(plan, float(s), 9.0f, -0.05f, float(s + 1), 15.0f, 0.05f, cloth[k]);
    }
    if (id == std::uint32_t(flag_pole_model)) {
        sceneryBox(plan, -0.25f, 0.0f, -0.25f, 0.25f, 16.0f, 0.25f, iron);
        sceneryBox(plan, -0.5f, 16.0f, -0.5f, 0.5f, 16.5f, 0.5f, paint[0]);
    }
    sceneryBounds(plan);
    return plan;
}

// In the order of scenery_prop_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> sceneryPropModels() {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::uint32_t id : scenery_prop_model_ids) out.push_back(writeModel(sceneryPropModel(id)));
    return out;
}

WQ_CONTENT wqfix::HabItemInput sceneryPropPackItem() {
    return { scenery_prop_pack_name, lzPackItem(writeModelPack(sceneryPropModels())) };
}

}  // namespace wqcontent
