// The props' model trees and flipbooks (src/stage/props/model_tree_table.h): the wooden crate
// that bursts into its planks (tree 7, motion 508), the barrel in 15 pieces in two looks
// (trees 0 and 6, also the debris pieces, motion 512 rocks it), the spark's and the blast's
// frames; one model pack for "POL.HAB" and the tree motions' set for "MOT.HAB". Used by the
// data-pack generator and the tests; not part of the game.
//
// The barrel's pieces are drawn by the debris in the frames of the piece table (debris.h), so
// each piece is modelled where it stands in the barrel and carried into its own frame.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "angle_math.h"
#include "debris.h"
#include "effect_model_pack.h"
#include "lz_packer.h"
#include "matrix_transforms.h"
#include "model_pack.h"
#include "model_tree_table.h"
#include "motion_set_writer.h"

namespace wqcontent {

// ---- Shapes --------------------------------------------------------------------------------

constexpr float kCrateHalf = 3.5f;        // the crate: 7 units a side (a zombie stands 17), on y = 0
constexpr float kPlank = 0.35f;           // plank thickness
constexpr float kBarrelRadius = 2.5f;     // the barrel: 7.54 units high
constexpr float kBarrelTop = 7.54f;

struct Tone {
    float r, g, b;
};

// A box part whose corners are carried by the top of the matrix stack (points and normals).
inline ModelPart carriedBox(const float lo[3], const float hi[3], const Tone& t) {
    ModelPart part = boxPart(lo, hi, model_texture_none, t.r, t.g, t.b);
    VertexBox box;
    for (ModelBlock& block : part.blocks)
        for (ModelVertex& v : block.vertices) {
            const f32 p[3] = { v.x, v.y, v.z }, n[3] = { v.nx, v.ny, v.nz };
            f32 q[3], m[3];
            matrix_transform_point(p, q);
            matrix_transform_vector(n, m);
            math_normalize(m);
            v = { q[0], q[1], q[2], m[0], m[1], m[2], v.u, v.v };
            box.add(v);
        }
    box.sphere(part.sphere);
    return part;
}

inline void fitBounds(ModelPlan& plan) {
    VertexBox box;
    for (const ModelPart& p : plan.parts)
        for (const ModelBlock& b : p.blocks) box.add(b);
    box.sphere(plan.bounds);
}

// ---- The crate (tree 7) ----------------------------------------------------------------------

// A plank of the crate where it sits, centred on its own origin: half sizes and centre.
struct CratePlank {
    float centre[3];
    float half[3];
    int thin_axis;     // 0 x, 1 y, 2 z
};

// 38 planks: seven on each side (horizontal boards), five on the lid and five on the floor.
inline std::vector<CratePlank> cratePlanks() {
    std::vector<CratePlank> out;
    const float h = kCrateHalf, t = kPlank * 0.5f;
    const float board = (2.0f * h) / 7.0f;
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < 7; ++k) {
            const float y = board * (float(k) + 0.5f), half_high = board * 0.5f - 0.04f;
            CratePlank p{};
            const bool along_x = side < 2;
            const float sign = (side % 2 == 0) ? 1.0f : -1.0f;
            p.centre[1] = y;
            p.half[1] = half_high;
            if (along_x) {
                p.centre[2] = sign * (h - t);
                p.half[0] = h, p.half[2] = t, p.thin_axis = 2;
            } else {
                p.centre[0] = sign * (h - t);
                p.half[0] = t, p.half[2] = h - 2 * t, p.thin_axis = 0;
            }
            out.push_back(p);
        }
    const float slat = (2.0f * (h - 2 * t)) / 5.0f;
    for (int lid = 0; lid < 2; ++lid)
        for (int k = 0; k < 5; ++k) {
            CratePlank p{};
            p.centre[0] = -(h - 2 * t) + slat * (float(k) + 0.5f);
            p.centre[1] = lid == 0 ? 2.0f * h - t : t;
            p.half[0] = slat * 0.5f - 0.05f, p.half[1] = t, p.half[2] = h - 2 * t;
            p.thin_axis = 1;
            out.push_back(p);
        }
    return out;
}

inline const Tone& crateTone(std::size_t i) {
    static const Tone tones[3] = { { 0.72f, 0.5f, 0.26f }, { 0.64f, 0.43f, 0.21f }, { 0.78f, 0.57f, 0.31f } };
    return tones[i % 3];
}

inline ModelPlan cratePlankModel(std::size_t i) {
    const CratePlank p = cratePlanks()[i];
    ModelPlan plan;
    const float lo[3] = { -p.half[0], -p.half[1], -p.half[2] }, hi[3] = { p.half[0], p.half[1], p.half[2] };
    matrix_push(nullptr);
    matrix_identity();
    plan.parts.push_back(carriedBox(lo, hi, crateTone(i)));
    // Dark battens at both ends of a side board, on its outer face: together they frame
    // each side as a crate's are.
    if (p.thin_axis != 1) {
        const int along = p.thin_axis == 2 ? 0 : 2;
        const float out = p.centre[p.thin_axis] > 0 ? 1.0f : -1.0f;
        for (const float end : { -1.0f, 1.0f }) {
            float a[3], b[3];
            a[1] = -p.half[1] - 0.04f, b[1] = p.half[1] + 0.04f;
            const float edge = end * p.half[along];
            a[along] = std::min(edge, edge - end * 0.4f), b[along] = std::max(edge, edge - end * 0.4f);
            const float face = out * p.half[p.thin_axis];
            a[p.thin_axis] = std::min(face, face + out * 0.08f), b[p.thin_axis] = std::max(face, face + out * 0.08f);
            plan.parts.push_back(carriedBox(a, b, { 0.33f, 0.21f, 0.1f }));
        }
    }
    matrix_pop(1);
    fitBounds(plan);
    return plan;
}

// A stable pseudo-random number in [0, 1) for a plank and a use.
inline float crateNoise(std::size_t i, int use) {
    std::uint32_t x = std::uint32_t(i) * 2654435761u + std::uint32_t(use) * 40503u + 12345u;
    x ^= x >> 13, x *= 0x5bd1e995u, x ^= x >> 15;
    return float(x & 0xFFFF) / 65536.0f;
}

// The burst: at rest and still for the first keys, a shudder, then every plank flies out from
// the crate's middle, tumbles and lands flat on the ground, where it lies to the end.
constexpr std::uint32_t kCrateStillKeys = 3;
constexpr std::uint32_t kCrateShudderKeys = 3;
constexpr std::uint32_t kCrateFlightKeys = 12;

inline MotionTreeKey crateKey(std::uint32_t key) {
    const std::vector<CratePlank> planks = cratePlanks();
    MotionTreeKey out;
    for (std::size_t i = 0; i < planks.size(); ++i) {
        const CratePlank& p = planks[i];
        std::array<float, 3> at = { p.centre[0], p.centre[1], p.centre[2] };
        std::array<std::int16_t, 3> turn = { 0, 0, 0 };
        if (key >= kCrateStillKeys && key < kCrateStillKeys + kCrateShudderKeys) {
            const float s = (key % 2 == 0 ? 1.0f : -1.0f) * 0.06f;
            at[0] += s * (crateNoise(i, 0) - 0.5f), at[1] += s * 0.5f;
        } else if (key >= kCrateStillKeys + kCrateShudderKeys) {
            const float t = std::min(1.0f, float(key - kCrateStillKeys - kCrateShudderKeys + 1) / float(kCrateFlightKeys));
            // Outward along the plank's place from the crate's middle, up, then down to rest.
            float dir[3] = { p.centre[0], 0.0f, p.centre[2] };
            const float len = std::sqrt(dir[0] * dir[0] + dir[2] * dir[2]);
            if (len < 0.3f) {
                const float a = 6.2831853f * crateNoise(i, 1);
                dir[0] = std::cos(a), dir[2] = std::sin(a);
            } else {
                dir[0] /= len, dir[2] /= len;
            }
            const float reach = 4.0f + 5.0f * crateNoise(i, 2);
            const float rest_y = kPlank * 0.5f;   // lying flat
            const float rise = 3.0f + 3.0f * crateNoise(i, 3);
            at[0] = p.centre[0] + dir[0] * reach * t;
            at[2] = p.centre[2] + dir[2] * reach * t;
            at[1] = p.centre[1] + (rest_y - p.centre[1]) * t + rise * 4.0f * t * (1.0f - t);
            // Land lying flat: a side board turns a quarter about its long axis, and every
            // plank turns about the vertical a little.
            const s32 yaw = s32((crateNoise(i, 4) - 0.5f) * 24000.0f * t);
            const s32 tip = s32(16384.0f * t);
            matrix_push(nullptr);
            matrix_identity();
            matrix_rotate_y(yaw);
            if (p.thin_axis == 2) matrix_rotate_x(p.centre[2] > 0 ? tip : -tip);
            if (p.thin_axis == 0) matrix_rotate_z(p.centre[0] > 0 ? -tip : tip);
            s32 x = 0, y = 0, z = 0;
            math_matrix_to_angles_zyx(&x, &y, &z);
            matrix_pop(1);
            turn = { std::int16_t(x), std::int16_t(y), std::int16_t(z) };
        }
        out.positions.push_back(at);
        out.angles.push_back(turn);
    }
    return out;
}

// ---- The barrel (trees 0 and 6, the debris pieces) -----------------------------------------

// The staves' places round the barrel: the pieces that are staves, in the order of their
// offsets round the barrel's axis.
inline std::vector<std::uint32_t> barrelStaves() {
    std::vector<std::uint32_t> staves;
    for (std::uint32_t i = 0; i < debris_piece_count; ++i)
        if (i > 2 && i != 11) staves.push_back(i);
    std::sort(staves.begin(), staves.end(), [](std::uint32_t a, std::uint32_t b) {
        const debris_piece &pa = g_debris_pieces[a], &pb = g_debris_pieces[b];
        return std::atan2(float(pa.offset[0]), float(pa.offset[2])) < std::atan2(float(pb.offset[0]), float(pb.offset[2]));
    });
    return staves;
}

// Leaves the piece's frame (where the debris and the tree place it) on the top.
inline void pieceFrame(const debris_piece& p) {
    matrix_translate(p.offset[0] / 1000.0f, p.offset[1] / 1000.0f, p.offset[2] / 1000.0f);
    matrix_rotate_z(p.angles[2]);
    matrix_rotate_y(p.angles[1]);
    matrix_rotate_x(p.angles[0]);
}

// Piece i of the barrel in its own frame: modelled where it stands, then carried back by the
// inverse of its frame. Look 0 is a wooden barrel with iron hoops, look 1 a red oil drum.
inline ModelPlan barrelPieceModel(std::uint32_t i, int look) {
    const Tone wood = look == 0 ? Tone{ 0.62f, 0.4f, 0.2f } : Tone{ 0.7f, 0.12f, 0.1f };
    const Tone wood2 = look == 0 ? Tone{ 0.55f, 0.35f, 0.17f } : Tone{ 0.62f, 0.1f, 0.08f };
    const Tone hoop = look == 0 ? Tone{ 0.25f, 0.25f, 0.28f } : Tone{ 0.85f, 0.8f, 0.2f };
    ModelPlan plan;
    matrix_push(nullptr);
    matrix_identity();
    pieceFrame(g_debris_pieces[i]);
    matrix_invert(nullptr);
    const float r = kBarrelRadius;
    if (i <= 2) {
        // The lid in three boards across z.
        const float w = (2.0f * r * 0.86f) / 3.0f, x0 = -r * 0.86f + w * float(i);
        const float half_z = std::sqrt(std::max(0.2f, r * r - std::pow(std::max(std::fabs(x0), std::fabs(x0 + w)), 2.0f)));
        const float lo[3] = { x0 + 0.03f, kBarrelTop - 0.25f, -half_z }, hi[3] = { x0 + w - 0.03f, kBarrelTop, half_z };
        plan.parts.push_back(carriedBox(lo, hi, i == 1 ? wood2 : wood));
    } else if (i == 11) {
        // The floor: two crossed boards.
        const float a_lo[3] = { -r * 0.9f, 0.0f, -r * 0.5f }, a_hi[3] = { r * 0.9f, 0.25f, r * 0.5f };
        const float b_lo[3] = { -r * 0.5f, 0.0f, -r * 0.9f }, b_hi[3] = { r * 0.5f, 0.25f, r * 0.9f };
        plan.parts.push_back(carriedBox(a_lo, a_hi, wood2));
        plan.parts.push_back(carriedBox(b_lo, b_hi, wood2));
    } else {
        // A stave: an upright board round the axis, turned to face out, with two hoop bands.
        const std::vector<std::uint32_t> staves = barrelStaves();
        const std::size_t slot = std::size_t(std::find(staves.begin(), staves.end(), i) - staves.begin());
        const s32 around = s32(65536.0f * float(slot) / float(staves.size()));
        const float half_w = 3.14159265f * r / float(staves.size()) + 0.02f;
        matrix_rotate_y(around);   // local: the stave stands on +z
        const float lo[3] = { -half_w, 0.1f, r - 0.3f }, hi[3] = { half_w, kBarrelTop - 0.2f, r };
        plan.parts.push_back(carriedBox(lo, hi, slot % 2 ? wood : wood2));
        for (const float y : { 1.3f, kBarrelTop - 1.5f }) {
            const float h_lo[3] = { -half_w, y, r - 0.02f }, h_hi[3] = { half_w, y + 0.4f, r + 0.08f };
            plan.parts.push_back(carriedBox(h_lo, h_hi, hoop));
        }
    }
    matrix_pop(1);
    fitBounds(plan);
    return plan;
}

// The barrel rocking on its base and back, a turn of the rock in the motion's keys.
inline MotionTreeKey barrelKey(std::uint32_t key, std::uint32_t keys) {
    const s32 channels = model_tree_shapes[0].node_count - 1;
    MotionTreeKey out;
    const s32 rock = s32(900.0f * std::sin(6.2831853f * float(key) / float(keys - 1)));
    for (s32 c = 1; c <= channels; ++c) {
        std::array<float, 3> at = { 0, 0, 0 };
        std::array<std::int16_t, 3> turn = { 0, 0, 0 };
        const std::uint32_t model = model_tree_channel_model(0, c);
        for (std::uint32_t i = 0; model && i < debris_piece_count; ++i) {
            if (g_debris_pieces[i].model_a != model) continue;
            matrix_push(nullptr);
            matrix_identity();
            matrix_rotate_z(rock);
            pieceFrame(g_debris_pieces[i]);
            f32 p[3];
            matrix_get_position(p);
            s32 x = 0, y = 0, z = 0;
            math_matrix_to_angles_zyx(&x, &y, &z);
            matrix_pop(1);
            at = { p[0], p[1], p[2] };
            turn = { std::int16_t(x), std::int16_t(y), std::int16_t(z) };
        }
        out.positions.push_back(at);
        out.angles.push_back(turn);
    }
    return out;
}

// ---- Spark and blast frames -----------------------------------------------------------------

// A smoky blast at time t: a hot core that flares and dies, and puffs that swell, rise and grey.
inline ModelPlan blastModel(float t) {
    ModelPlan plan;
    if (t < 0.45f) {
        const float c[3] = { 0.0f, 0.8f, 0.0f };
        effectBox(plan, c, 1.6f * (1.0f - t * 1.8f) + 0.3f, { 1.0f, 0.55f + 0.4f * (1.0f - t), 0.1f });
    }
    for (int k = 0; k < 9; ++k) {
        const float a = 6.2831853f * float(k) / 9.0f + 0.4f * float(k % 2);
        const float reach = 0.6f + 2.6f * t;
        const float grey = 0.18f + 0.4f * t;
        const float c[3] = { reach * std::cos(a), 0.6f + 2.8f * t + 0.5f * float(k % 3), reach * std::sin(a) };
        const float size = 0.45f + 1.1f * t;
        effectBox(plan, c, size, { grey + 0.25f * (1.0f - t), grey + 0.1f * (1.0f - t), grey });
    }
    plan.bounds[1] = 2.0f;
    plan.bounds[3] = 6.0f;
    return plan;
}

inline ModelPlan propTreeModel(std::uint32_t id) {
    const model_tree_run crate = prop_tree_group_runs[0];
    auto in = [&](const model_tree_run& r) { return id >= r.first && id < r.first + r.count; };
    auto time = [&](const model_tree_run& r) { return r.count > 1 ? float(id - r.first) / float(r.count - 1) : 0.0f; };
    if (in(crate)) return cratePlankModel(id - crate.first);
    for (std::uint32_t i = 0; i < debris_piece_count; ++i) {
        if (g_debris_pieces[i].model_a == id) return barrelPieceModel(i, 0);
        if (g_debris_pieces[i].model_b == id) return barrelPieceModel(i, 1);
    }
    if (in(prop_spark_run))
        return effectBurst(time(prop_spark_run), 8, 1.1f, 0.35f, { 1.0f, 1.0f, 0.75f }, { 1.0f, 0.78f, 0.2f });
    if (in(prop_blast_run)) return blastModel(time(prop_blast_run));
    return ModelPlan{};
}

// In the order of prop_tree_model_ids.
inline std::vector<std::vector<std::uint8_t>> propTreeModels() {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::uint32_t id : prop_tree_model_ids) out.push_back(writeModel(propTreeModel(id)));
    return out;
}

inline wqfix::HabItemInput propTreePackItem() {
    return { prop_tree_pack_name, lzPackItem(writeModelPack(propTreeModels())) };
}

// ---- The tree motions ------------------------------------------------------------------------

inline std::vector<std::uint8_t> propTreeMotion(std::uint16_t motion) {
    MotionPlan plan;
    plan.kind = motion_kind_tree;
    const std::uint32_t keys = motion_data_frames(motionTableFrameCount(motion));
    const bool crate = motion == model_tree_motion_crate_burst;
    plan.bones = std::uint32_t(model_tree_shapes[crate ? 7 : 0].node_count - 1);
    for (std::uint32_t k = 0; k < keys; ++k) plan.keys.push_back(crate ? crateKey(k) : barrelKey(k, keys));
    return writeMotion(plan);
}

inline wqfix::HabItemInput propTreeMotionSetItem() {
    std::map<std::uint16_t, std::vector<std::uint8_t>> motions;
    for (std::uint16_t id : motionSetList(prop_tree_motion_set)) motions[id] = propTreeMotion(id);
    return motionSetItem(prop_tree_motion_set, motions);
}

}  // namespace wqcontent
