// The diving flyers' models (src/actors/creatures/diver_model_content.h): a dark winged
// creature built of boxes. Its body runs along x from the tail (-0.6) to the neck (1.85); the
// head, the two halves of the beak, the tail's fan and the wing pieces each lie along their
// own +x from the joint the drawing code places them at. Frames that move: the legs swing with
// the flap frames, the tail fan opens and closes over its sixteen frames and the wing tips
// ruffle over their fifteen. The shot body is red. Used by the data-pack generator and the
// tests; not part of the game.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "diver_model_content.h"
#include "lz_packer.h"
#include "model_pack.h"

namespace wqcontent {

WQ_CONTENT void diverBox(ModelPlan& plan, float x0, float y0, float z0, float x1, float y1, float z1, float r, float g, float b) {
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, r, g, b));
}

WQ_CONTENT ModelPlan diverModel(std::uint32_t id) {
    ModelPlan plan;
    constexpr float dark[3] = { 0.24f, 0.21f, 0.2f }, wing[3] = { 0.13f, 0.12f, 0.15f }, beak[3] = { 0.9f, 0.72f, 0.18f };
    const auto box = [&](float x0, float y0, float z0, float x1, float y1, float z1, const float* c) {
        diverBox(plan, x0, y0, z0, x1, y1, z1, c[0], c[1], c[2]);
    };
    if (id == diver_body_model || id == diver_body_shot_model) {
        const float shot[3] = { 0.62f, 0.08f, 0.08f };
        const float* c = id == diver_body_shot_model ? shot : dark;
        box(-0.6f, -0.32f, -0.3f, 1.85f, 0.32f, 0.3f, c);      // the body
        box(1.4f, 0.0f, -0.22f, 1.9f, 0.45f, 0.22f, c);        // the neck
    } else if (id >= 3070 && id <= 3116) {                     // legs by flap frame
        const float swing = 0.25f * std::sin(float((id - 3070) % 30) * 6.2831853f / 30.0f);
        for (const float z : { -0.18f, 0.12f }) box(0.3f + swing, -0.75f, z, 0.42f + swing, -0.3f, z + 0.06f, beak);
    } else if (id == diver_feather_model) {
        diverBox(plan, -3.0f, -0.1f, -1.0f, 3.0f, 0.1f, 1.0f, 0.3f, 0.28f, 0.32f);
    } else if (id == 3118) {                                   // the head
        box(0.0f, 0.1f, -0.25f, 0.62f, 0.72f, 0.25f, dark);
        diverBox(plan, 0.42f, 0.5f, -0.27f, 0.52f, 0.6f, 0.27f, 0.95f, 0.2f, 0.1f);   // the eyes
    } else if (id == 3119 || id == 3121) {                     // the beak's halves
        box(0.0f, -0.05f, -0.08f, 0.7f, 0.05f, 0.08f, beak);
    } else if (id >= 3125 && id <= 3140) {                     // the tail's fan, opening
        const float half = 0.15f + 0.03f * float(id - 3125);
        box(0.0f, -0.04f, -half, 0.95f, 0.04f, half, wing);
    } else if (id == 3122 || id == 3123) {                     // the wing roots
        box(0.0f, -0.06f, -0.45f, 0.68f, 0.06f, 0.3f, wing);
    } else if (id == 3066 || id == 3067) {                     // the wings' middles
        box(0.0f, -0.05f, -0.5f, 0.7f, 0.05f, 0.3f, wing);
    } else if ((id >= 3141 && id <= 3155) || (id >= 3157 && id <= 3171)) {   // the tips, ruffling
        const float k = float((id - 3141) % 16) / 15.0f;
        box(0.0f, -0.04f, -0.45f - 0.1f * k, 1.2f, 0.04f, 0.2f, wing);
    } else {                                                   // ids the body never draws
        box(-0.05f, -0.05f, -0.05f, 0.05f, 0.05f, 0.05f, dark);
    }
    VertexBox all;
    for (const ModelPart& p : plan.parts)
        for (const ModelBlock& b : p.blocks) all.add(b);
    all.sphere(plan.bounds);
    return plan;
}

WQ_CONTENT std::vector<std::vector<std::uint8_t>> diverModels() {
    std::vector<std::vector<std::uint8_t>> out;
    for (const std::uint32_t id : diver_model_ids) out.push_back(writeModel(diverModel(id)));
    return out;
}

WQ_CONTENT wqfix::HabItemInput diverPackItem() { return { diver_pack_name, lzPackItem(writeModelPack(diverModels())) }; }

}  // namespace wqcontent
