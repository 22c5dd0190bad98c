// The pack creatures' models and motions for the data pack (pack_content.h): a low four-legged
// runner of boxes (a long body, a head with two jaws, four legs and a tail) in two coats, and the
// leap, run and death on bone tree 29.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "figure_pack.h"
#include "lz_packer.h"
#include "model_bank_tables.h"
#include "model_pack.h"
#include "motion_set_writer.h"
#include "pack_content.h"
#include "pack_water_mesh_content.h"

namespace wqcontent {

WQ_CONTENT ModelPlan packBox(const float lo[3], const float hi[3], float r, float g, float b) {
    ModelPlan plan;
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, r, g, b));
    sphereOfBox(lo, hi, plan.bounds);
    return plan;
}

// The pool: one part of unpacked strips in the order pack_water_mesh_content.h gives, so that the
// game's mesh block finds every vertex where it expects it; flat, facing up, dark water.
WQ_CONTENT ModelPlan packPoolModel() {
    ModelPlan plan;
    ModelPart part;
    part.colour[1] = 0.16f, part.colour[2] = 0.3f, part.colour[3] = 0.36f;
    part.sphere[3] = plan.bounds[3] = pack_water_pool_radius + pack_water_swell_height;
    for (std::uint32_t s = 0; s < pack_water_strips; ++s) {
        ModelBlock strip;
        strip.flags = model_block_strip;
        for (std::uint32_t p = 0; p < pack_water_strip_vertices; ++p) {
            float at[3];
            pack_water_rest_position(pack_water_strip_vertex(s, p), at);
            strip.vertices.push_back({ at[0], at[1], at[2], 0, 1, 0, 0, 0 });
        }
        part.blocks.push_back(strip);
    }
    plan.parts.push_back(part);
    return plan;
}

// Each node's box about its joint, facing -z; coat 1 is darker and redder.
WQ_CONTENT ModelPlan packModel(std::uint32_t id) {
    if (id == pack_water_model) return packPoolModel();
    static constexpr float box[pack_bones][6] = {
        { 0, 0, 0, 0, 0, 0 },
        { -1.2f, -0.9f, -3.2f, 1.2f, 0.9f, 3.2f },     // the body
        { -0.9f, -0.7f, -1.4f, 0.9f, 0.8f, 0.2f },     // the head
        { -0.3f, -2.0f, -0.3f, 0.3f, 0.0f, 0.3f },     // the legs hang from their hips
        { -0.3f, -2.0f, -0.3f, 0.3f, 0.0f, 0.3f },
        { -0.3f, -2.0f, -0.3f, 0.3f, 0.0f, 0.3f },
        { -0.3f, -2.0f, -0.3f, 0.3f, 0.0f, 0.3f },
        { -0.2f, -0.2f, 0.0f, 0.2f, 0.2f, 2.4f },      // the tail
        { -0.8f, 0.0f, -1.6f, 0.8f, 0.4f, 0.0f },      // the upper jaw
        { -0.7f, -0.3f, -1.5f, 0.7f, 0.0f, 0.0f },     // the lower jaw
    };
    for (std::uint32_t coat = 0; coat < 2; ++coat)
        for (std::uint32_t b = 1; b < pack_bones; ++b) {
            if (pack_node_models[coat][b] != id) continue;
            const float lo[3] = { box[b][0], box[b][1], box[b][2] }, hi[3] = { box[b][3], box[b][4], box[b][5] };
            const bool jaw = b >= 8;
            const float r = jaw ? 0.85f : coat ? 0.45f : 0.5f, g = jaw ? 0.8f : coat ? 0.2f : 0.42f,
                        bl = jaw ? 0.7f : coat ? 0.15f : 0.3f;
            return packBox(lo, hi, r, g, bl);
        }
    throw std::runtime_error("pack creature model " + std::to_string(id) + " has no shape");
}

WQ_CONTENT wqfix::HabItemInput packCreaturePackItem() {
    std::vector<std::vector<std::uint8_t>> models;
    for (std::uint32_t id : pack_model_ids) models.push_back(writeModel(packModel(id)));
    return { pack_model_pack_name, lzPackItem(writeModelPack(models)) };
}

// Data frame d of a motion of `frames` frames: the run swings the legs in pairs and wags the
// tail, the leap stretches the legs fore and back, the death rolls the body onto its side.
WQ_CONTENT MotionFrame packFrame(std::uint16_t motion, std::uint32_t d, std::uint32_t bones, std::int32_t frames) {
    MotionFrame f;
    f.angles.resize(bones);
    const double t = frames > 0 ? double(2 * d) / double(frames) : 0.0;
    if (motion == pack_motion_run) {
        const double s = std::sin(t * 6.283185307 * 4.0) * 0.09;
        f.angles[3][0] = f.angles[6][0] = angleOf(s);
        f.angles[4][0] = f.angles[5][0] = angleOf(-s);
        f.angles[7][1] = angleOf(s * 0.8);
    } else if (motion == pack_motion_leap) {
        f.angles[3][0] = f.angles[4][0] = angleOf(0.12);
        f.angles[5][0] = f.angles[6][0] = angleOf(-0.12);
        f.angles[7][0] = angleOf(0.05);
    } else {
        const double k = std::fmin(t * 2.0, 1.0);
        f.angles[0][2] = angleOf(0.25 * k);
        f.angles[3][0] = f.angles[4][0] = angleOf(0.06 * k);
        f.root[1] = float(-1.0 * k);
    }
    return f;
}

WQ_CONTENT wqfix::HabItemInput packCreatureMotionSetItem() {
    std::map<std::uint16_t, std::vector<std::uint8_t>> out;
    for (std::uint16_t id : motionSetList(pack_motion_set)) {
        const std::int32_t frames = motionTableFrameCount(id);
        if (frames <= 0) throw std::runtime_error("pack creature motion " + std::to_string(id) + " has no frames");
        out[id] = writeMotion(motionFrames(id, u16(pack_bone_tree), [&](std::uint32_t d, std::uint32_t bones) {
            return packFrame(id, d, bones, frames);
        }));
    }
    return motionSetItem(pack_motion_set, out);
}

}  // namespace wqcontent
