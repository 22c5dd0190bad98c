// The props' model trees and flipbooks (src/stage/props/model_tree_table.h): the wooden crate
// that bursts into its planks (tree 7, motion 508), the box walls' wooden box in 15 pieces in
// two looks (trees 0 and 6, also the debris pieces; motion 512 breaks it), the spark's and the
// blast's frames; one model pack for "POL.HAB" and the tree motions' set for "MOT.HAB" (with
// motion 502, the thrown crate's two halves flying apart: tree 18 draws the floating crate's
// lid 2700 and the water post's top 2701, crate_content.h and fall_swing_model_content.h; motion 506,
// tree 16's collapsing lattice of the lantern group's shards; motion 513, tree 4's boards of the
// small box that thrown-object kind 0 is), and further down the chests, strongboxes and barrel of
// the item boxes, the sheds, the set-piece doors and the onlookers, each with its motion. Used by
// the data-pack generator and the tests; not part of the game.
//
// The box's pieces are drawn by the debris in the frames of the piece table (debris.h), so
// each piece is modelled where it stands in the box and carried into its own frame.
#pragma once
#include "content_linkage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "angle_math.h"
#include "barricade_tree_pack.h"
#include "debris.h"
#include "effect_model_pack.h"
#include "linked_props.h"
#include "lz_packer.h"
#include "matrix_transforms.h"
#include "model_pack.h"
#include "model_tree_table.h"
#include "motion_set_writer.h"

namespace wqcontent {

// ---- Shapes --------------------------------------------------------------------------------

constexpr float kCrateHalf = 3.5f;        // the crate: 7 units a side (a zombie stands 17), on y = 0
constexpr float kPlank = 0.35f;           // plank thickness

struct Tone {
    float r, g, b;
};

// A box part whose corners are carried by the top of the matrix stack (points and normals).
WQ_CONTENT ModelPart carriedBox(const float lo[3], const float hi[3], const Tone& t) {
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

WQ_CONTENT void fitBounds(ModelPlan& plan) {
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
WQ_CONTENT std::vector<CratePlank> cratePlanks() {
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

// The crate's planks in three looks: bare wood (tree 7), the banded chest's dark wood with brass
// battens (tree 26, the item box's look 8) and the gift's wrapping with its ribbon (tree 27, look 9).
WQ_CONTENT const Tone& crateTone(std::size_t i, int look = 0) {
    static const Tone tones[3][3] = { { { 0.72f, 0.5f, 0.26f }, { 0.64f, 0.43f, 0.21f }, { 0.78f, 0.57f, 0.31f } },
                                      { { 0.42f, 0.2f, 0.1f }, { 0.36f, 0.17f, 0.08f }, { 0.46f, 0.23f, 0.12f } },
                                      { { 0.9f, 0.55f, 0.7f }, { 0.95f, 0.92f, 0.95f }, { 0.85f, 0.45f, 0.62f } } };
    return tones[look % 3][i % 3];
}
WQ_CONTENT Tone crateBattenTone(int look) {
    return look == 1 ? Tone{ 0.8f, 0.65f, 0.25f } : look == 2 ? Tone{ 0.2f, 0.35f, 0.85f } : Tone{ 0.33f, 0.21f, 0.1f };
}
inline constexpr s32 kBandedChestTree = model_tree_banded_chest, kGiftTree = model_tree_gift;

WQ_CONTENT ModelPlan cratePlankModel(std::size_t i, int look = 0) {
    const CratePlank p = cratePlanks()[i];
    ModelPlan plan;
    const float lo[3] = { -p.half[0], -p.half[1], -p.half[2] }, hi[3] = { p.half[0], p.half[1], p.half[2] };
    matrix_push(nullptr);
    matrix_identity();
    plan.parts.push_back(carriedBox(lo, hi, crateTone(i, look)));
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
            plan.parts.push_back(carriedBox(a, b, crateBattenTone(look)));
        }
    }
    matrix_pop(1);
    fitBounds(plan);
    return plan;
}

// A stable pseudo-random number in [0, 1) for a plank and a use.
WQ_CONTENT float crateNoise(std::size_t i, int use) {
    std::uint32_t x = std::uint32_t(i) * 2654435761u + std::uint32_t(use) * 40503u + 12345u;
    x ^= x >> 13, x *= 0x5bd1e995u, x ^= x >> 15;
    return float(x & 0xFFFF) / 65536.0f;
}

// The burst: at rest and still for the first keys, a shudder, then every plank flies out from
// the crate's middle, tumbles and lands flat on the ground, where it lies to the end.
constexpr std::uint32_t kCrateStillKeys = 3;
constexpr std::uint32_t kCrateShudderKeys = 3;
constexpr std::uint32_t kCrateFlightKeys = 12;

WQ_CONTENT MotionTreeKey crateKey(std::uint32_t key) {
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

// ---- The wooden box in 15 pieces (trees 0 and 6, the debris pieces) -------------------------

// The box the walls are built of (box_wall_model_pack.h): 7.54 a side on y = 0, its shell of
// boards 0.35 thick. Each piece is a patch of the shell: the three lid pieces and the floor,
// and the side pieces, each on the side its place in the piece table faces, taking the cells of
// that side nearest to it.
constexpr float kBoxHalf = 3.77f;
constexpr float kBoxTop = 7.54f;
constexpr float kBoxBoard = 0.35f;
constexpr int kBoxCells = 6;                 // cells along each edge of a side, the lid and the floor

struct BoxCell {
    float lo[3], hi[3];
};

// 0 +x, 1 -x, 2 +z, 3 -z, 4 the lid, 5 the floor.
WQ_CONTENT int boxPieceFace(std::uint32_t i) {
    if (i <= 2) return 4;
    if (i == 11) return 5;
    const debris_piece& p = g_debris_pieces[i];
    const int x = p.offset[0], z = p.offset[2];
    if (std::abs(x) > std::abs(z)) return x > 0 ? 0 : 1;
    return z > 0 ? 2 : 3;
}

// The outward normal of a side (0..3).
WQ_CONTENT std::array<float, 3> boxFaceNormal(int face) {
    switch (face) {
    case 0: return { 1, 0, 0 };
    case 1: return { -1, 0, 0 };
    case 2: return { 0, 0, 1 };
    case 3: return { 0, 0, -1 };
    default: return { 0, 1, 0 };
    }
}

// A face's cells. The x sides lie between the z sides' boards, and the sides between the lid
// and the floor, so that no two cells overlap.
WQ_CONTENT std::vector<BoxCell> boxFaceCells(int face) {
    const float h = kBoxHalf, t = kBoxBoard, n = float(kBoxCells);
    std::vector<BoxCell> cells;
    for (int a = 0; a < kBoxCells; ++a)
        for (int b = 0; b < kBoxCells; ++b) {
            BoxCell c{};
            if (face <= 3) {
                const bool x_side = face <= 1;
                const bool plus = face % 2 == 0;
                const int normal = x_side ? 0 : 2, along = x_side ? 2 : 0;
                const float s0 = x_side ? -h + t : -h, s1 = x_side ? h - t : h;
                const float y0 = t, y1 = kBoxTop - t;
                c.lo[normal] = plus ? h - t : -h;
                c.hi[normal] = plus ? h : -h + t;
                c.lo[along] = s0 + (s1 - s0) * float(a) / n;
                c.hi[along] = s0 + (s1 - s0) * float(a + 1) / n;
                c.lo[1] = y0 + (y1 - y0) * float(b) / n;
                c.hi[1] = y0 + (y1 - y0) * float(b + 1) / n;
            } else {
                c.lo[0] = -h + 2 * h * float(a) / n, c.hi[0] = -h + 2 * h * float(a + 1) / n;
                c.lo[2] = -h + 2 * h * float(b) / n, c.hi[2] = -h + 2 * h * float(b + 1) / n;
                c.lo[1] = face == 4 ? kBoxTop - t : 0.0f;
                c.hi[1] = face == 4 ? kBoxTop : t;
            }
            cells.push_back(c);
        }
    return cells;
}

// Piece i's cells: those of its face lying nearer its place than any other piece of the face.
WQ_CONTENT std::vector<BoxCell> boxPieceCells(std::uint32_t i) {
    const int face = boxPieceFace(i);
    std::vector<BoxCell> out;
    for (const BoxCell& c : boxFaceCells(face)) {
        std::uint32_t best = debris_piece_count;
        float best_d = 0;
        for (std::uint32_t j = 0; j < debris_piece_count; ++j) {
            if (boxPieceFace(j) != face) continue;
            float d = 0;
            for (int k = 0; k < 3; ++k) {
                const float m = 0.5f * (c.lo[k] + c.hi[k]) - g_debris_pieces[j].offset[k] / 1000.0f;
                d += m * m;
            }
            if (best == debris_piece_count || d < best_d) best = j, best_d = d;
        }
        if (best == i) out.push_back(c);
    }
    return out;
}

// The middle of a piece's cells where it stands in the box.
WQ_CONTENT std::array<float, 3> boxPieceCentre(std::uint32_t i) {
    const std::vector<BoxCell> cells = boxPieceCells(i);
    std::array<float, 3> c = { 0, 0, 0 };
    for (const BoxCell& cell : cells)
        for (int k = 0; k < 3; ++k) c[k] += 0.5f * (cell.lo[k] + cell.hi[k]) / float(cells.size());
    return c;
}

// Leaves the piece's frame (where the debris and the tree place it) on the top.
WQ_CONTENT void pieceFrame(const debris_piece& p) {
    matrix_translate(p.offset[0] / 1000.0f, p.offset[1] / 1000.0f, p.offset[2] / 1000.0f);
    matrix_rotate_z(p.angles[2]);
    matrix_rotate_y(p.angles[1]);
    matrix_rotate_x(p.angles[0]);
}

// Piece i in its own frame: its cells modelled where they stand in the box, then carried back
// by the inverse of its frame. Look 0 is bare wood, look 1 a box painted green.
WQ_CONTENT ModelPlan boxPieceModel(std::uint32_t i, int look) {
    const Tone wood[3] = { { 0.66f, 0.45f, 0.23f }, { 0.58f, 0.39f, 0.19f }, { 0.72f, 0.52f, 0.28f } };
    const Tone paint[3] = { { 0.28f, 0.48f, 0.24f }, { 0.24f, 0.42f, 0.2f }, { 0.33f, 0.54f, 0.28f } };
    const Tone tone = look == 0 ? wood[i % 3] : paint[i % 3];
    ModelPlan plan;
    matrix_push(nullptr);
    matrix_identity();
    pieceFrame(g_debris_pieces[i]);
    matrix_invert(nullptr);
    for (const BoxCell& c : boxPieceCells(i)) plan.parts.push_back(carriedBox(c.lo, c.hi, tone));
    matrix_pop(1);
    fitBounds(plan);
    return plan;
}

// The break: still, a shudder, then every piece flies out from the box, tumbles and lands
// lying flat on the ground, where it lies to the end.
constexpr std::uint32_t kBoxStillKeys = 1;
constexpr std::uint32_t kBoxShudderKeys = 2;
constexpr std::uint32_t kBoxFlightKeys = 12;

WQ_CONTENT MotionTreeKey boxBreakKey(std::uint32_t key) {
    const s32 channels = model_tree_shapes[0].node_count - 1;
    MotionTreeKey out;
    for (s32 c = 1; c <= channels; ++c) {
        std::array<float, 3> at = { 0, 0, 0 };
        std::array<std::int16_t, 3> turn = { 0, 0, 0 };
        const std::uint32_t model = model_tree_channel_model(0, c);
        for (std::uint32_t i = 0; model && i < debris_piece_count; ++i) {
            if (g_debris_pieces[i].model_a != model) continue;
            const int face = boxPieceFace(i);
            const std::array<float, 3> c0 = boxPieceCentre(i);
            matrix_push(nullptr);
            matrix_identity();
            if (key >= kBoxStillKeys && key < kBoxStillKeys + kBoxShudderKeys) {
                const float s = (key % 2 == 0 ? 1.0f : -1.0f) * 0.08f;
                matrix_translate(s * (crateNoise(i, 10) - 0.5f), s * 0.5f, s * (crateNoise(i, 11) - 0.5f));
            } else if (key >= kBoxStillKeys + kBoxShudderKeys) {
                const float t =
                    std::min(1.0f, float(key - kBoxStillKeys - kBoxShudderKeys + 1) / float(kBoxFlightKeys));
                // Out from the box's axis: a side along its normal, spread a little along it; the
                // lid and the floor from their middle.
                float dir[3] = { c0[0], 0.0f, c0[2] };
                if (face <= 3) {
                    const std::array<float, 3> n = boxFaceNormal(face);
                    const float spread = (crateNoise(i, 12) - 0.5f) * 0.8f;
                    dir[0] = n[0] + spread * n[2], dir[2] = n[2] + spread * n[0];
                }
                const float len = std::sqrt(dir[0] * dir[0] + dir[2] * dir[2]);
                if (len < 0.3f) {
                    const float a = 6.2831853f * crateNoise(i, 13);
                    dir[0] = std::cos(a), dir[2] = std::sin(a);
                } else {
                    dir[0] /= len, dir[2] /= len;
                }
                const float reach = face == 5 ? 0.0f : 3.0f + 4.0f * crateNoise(i, 14);
                const float rise = face == 5 ? 0.0f : 2.0f + 3.0f * crateNoise(i, 15);
                const float rest_y = kBoxBoard * 0.5f;
                const float x = c0[0] + dir[0] * reach * t, z = c0[2] + dir[2] * reach * t;
                const float y = c0[1] + (rest_y - c0[1]) * t + rise * 4.0f * t * (1.0f - t);
                matrix_translate(x, y, z);
                matrix_rotate_y(s32((crateNoise(i, 16) - 0.5f) * 24000.0f * t));
                // A side falls outward onto its face: its top turns toward its normal.
                if (face <= 3) {
                    const std::array<float, 3> n = boxFaceNormal(face);
                    const bool about_x = face >= 2;
                    s32 tip = 16384;
                    matrix_push(nullptr);
                    matrix_identity();
                    if (about_x) matrix_rotate_x(tip);
                    else matrix_rotate_z(tip);
                    const f32 up[3] = { 0, 1, 0 };
                    f32 v[3];
                    matrix_transform_vector(up, v);
                    matrix_pop(1);
                    if (v[0] * n[0] + v[2] * n[2] < 0) tip = -tip;
                    const s32 now = s32(float(tip) * t);
                    if (about_x) matrix_rotate_x(now);
                    else matrix_rotate_z(now);
                }
                matrix_translate(-c0[0], -c0[1], -c0[2]);
            }
            pieceFrame(g_debris_pieces[i]);
            f32 p[3];
            matrix_get_position(p);
            s32 ax = 0, ay = 0, az = 0;
            math_matrix_to_angles_zyx(&ax, &ay, &az);
            matrix_pop(1);
            at = { p[0], p[1], p[2] };
            turn = { std::int16_t(ax), std::int16_t(ay), std::int16_t(az) };
        }
        out.positions.push_back(at);
        out.angles.push_back(turn);
    }
    return out;
}

// ---- Spark and blast frames -----------------------------------------------------------------

// A smoky blast at time t: a hot core that flares and dies, and puffs that swell, rise and grey.
WQ_CONTENT ModelPlan blastModel(float t) {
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

// ---- The thrown box (thrown-object kind 0, tree 4) ----------------------------------------------

// A small box of boards, 6 wide and 5 high about its middle: whole, or split open along its lid.
constexpr int kThrownBoxBoards = 21;
WQ_CONTENT ModelPlan thrownBoxModel(bool split) {
    ModelPlan plan;
    const Tone wood = { 0.62f, 0.44f, 0.24f }, dark = { 0.36f, 0.24f, 0.12f };
    const float lo[3] = { -3.0f, -2.5f, -3.0f }, hi[3] = { 3.0f, split ? 1.5f : 2.5f, 3.0f };
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, wood.r, wood.g, wood.b));
    const float bandLo[3] = { -3.1f, -0.4f, -3.1f }, bandHi[3] = { 3.1f, 0.4f, 3.1f };
    plan.parts.push_back(boxPart(bandLo, bandHi, model_texture_none, dark.r, dark.g, dark.b));
    if (split) {   // the lid lifted and askew
        const float lidLo[3] = { -3.0f, 2.0f, -2.0f }, lidHi[3] = { 2.0f, 2.6f, 3.2f };
        plan.parts.push_back(boxPart(lidLo, lidHi, model_texture_none, wood.r, wood.g, wood.b));
    }
    fitBounds(plan);
    return plan;
}
// Board b of the box's 21, about its own middle: the sides' boards are 6 long, the lid's 5.
WQ_CONTENT ModelPlan thrownBoxBoardModel(std::uint32_t b) {
    ModelPlan plan;
    const Tone wood = { 0.62f - 0.02f * float(b % 4), 0.44f, 0.24f };
    const float len = b < 18 ? 3.0f : 2.5f;
    const float lo[3] = { -len, -0.4f, -0.15f }, hi[3] = { len, 0.4f, 0.15f };
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, wood.r, wood.g, wood.b));
    fitBounds(plan);
    return plan;
}
// Key k of `keys`: at key 0 the boards make up the box (three boards on each of its four sides,
// six across the bottom and three on the lid); then they fly out from its middle and drop.
WQ_CONTENT MotionTreeKey thrownBoxKey(std::uint32_t key, std::uint32_t keys) {
    const float t = keys > 1 ? float(key) / float(keys - 1) : 0.0f;
    MotionTreeKey out;
    for (int b = 0; b < kThrownBoxBoards; ++b) {
        float p[3];
        std::int16_t yaw = 0, roll = 0;
        if (b < 12) {   // the sides: board 3s + r of side s, rows -1.7, 0, 1.7
            const int side = b / 3, row = b % 3;
            const float y = (float(row) - 1.0f) * 1.7f;
            const float nx[4] = { 0, 3, 0, -3 }, nz[4] = { 3, 0, -3, 0 };
            p[0] = nx[side], p[1] = y, p[2] = nz[side];
            yaw = std::int16_t(side * 16384);
        } else {       // six across the bottom, three on the lid
            const bool lid = b >= 18;
            const int i = lid ? b - 18 : b - 12;
            p[0] = 0.0f, p[1] = lid ? 2.5f : -2.5f, p[2] = lid ? (float(i) - 1.0f) * 1.8f : (float(i) - 2.5f) * 1.0f;
            roll = 0;
        }
        const float out_x = p[0] * 2.5f * t, out_z = p[2] * 2.5f * t;
        out.positions.push_back({ p[0] + out_x, p[1] + 10.0f * t - 24.0f * t * t, p[2] + out_z });
        out.angles.push_back({ std::int16_t(float(b * 2900 % 16000) * t), yaw, std::int16_t(roll + std::int16_t(12000.0f * t)) });
    }
    return out;
}

// ---- The chests (the item box's looks 4 and 5, trees 19 and 22) --------------------------------

// 10 wide, 7 deep and 6 high on y = 0 under a lid 1 thick; +z is its front. Its 10 pieces, each
// about its own middle: the floor, the front, back, left and right walls, the lid, the lid's
// front band, the lock on the front wall and the two front corner posts.
constexpr float kChestHalfX = 5.0f, kChestHalfZ = 3.5f, kChestHeight = 6.0f, kChestWall = 0.5f;
struct ChestPiece {
    float half[3];
    float centre[3];   // where it stands in the closed chest
    Tone tone;
};
WQ_CONTENT const std::array<ChestPiece, 10>& chestPieces() {
    const Tone wood = { 0.55f, 0.33f, 0.16f }, band = { 0.75f, 0.62f, 0.2f }, dark = { 0.3f, 0.18f, 0.08f };
    const float x = kChestHalfX, z = kChestHalfZ, h = kChestHeight, w = kChestWall;
    static const std::array<ChestPiece, 10> pieces = { {
        { { x, w / 2, z }, { 0, w / 2, 0 }, dark },                           // floor
        { { x - w, h / 2, w / 2 }, { 0, h / 2, z - w / 2 }, wood },           // front
        { { x - w, h / 2, w / 2 }, { 0, h / 2, -z + w / 2 }, wood },          // back
        { { w / 2, h / 2, z - w }, { -x + w / 2, h / 2, 0 }, wood },          // left
        { { w / 2, h / 2, z - w }, { x - w / 2, h / 2, 0 }, wood },           // right
        { { x, 0.5f, z }, { 0, h + 0.5f, 0 }, wood },                         // lid
        { { x + 0.1f, 0.35f, 0.3f }, { 0, h + 0.5f, z - 0.1f }, band },       // the lid's front band
        { { 0.8f, 0.9f, 0.25f }, { 0, h - 1.0f, z + 0.2f }, band },           // the lock
        { { 0.45f, h / 2, 0.45f }, { -x, h / 2, z }, band },                  // posts
        { { 0.45f, h / 2, 0.45f }, { x, h / 2, z }, band },
    } };
    return pieces;
}
// Piece i bare (tree 19), painted red with its wood dark (tree 22) or black with iron bands
// (tree 20).
enum class ChestCoat { bare, painted, black };
WQ_CONTENT ModelPlan chestPieceModel(std::uint32_t i, ChestCoat coat = ChestCoat::bare) {
    const ChestPiece& p = chestPieces()[i];
    ModelPlan plan;
    const float lo[3] = { -p.half[0], -p.half[1], -p.half[2] }, hi[3] = { p.half[0], p.half[1], p.half[2] };
    const bool wood = p.tone.b < 0.17f && p.tone.r > 0.5f;
    const Tone painted = wood ? Tone{ 0.62f, 0.1f, 0.08f } : Tone{ p.tone.r * 0.7f, p.tone.g * 0.7f, p.tone.b * 0.7f };
    const Tone black = wood ? Tone{ 0.14f, 0.13f, 0.12f } : Tone{ 0.42f, 0.42f, 0.45f };
    const Tone t = coat == ChestCoat::painted ? painted : coat == ChestCoat::black ? black : p.tone;
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, t.r, t.g, t.b));
    fitBounds(plan);
    return plan;
}
// A point turned by angle a (radians) about the X axis through (y, z) = hinge, or about the Z
// axis through (x, y) = hinge, the way the tree's angles turn the piece: y toward z, x toward y.
WQ_CONTENT std::array<float, 3> chestTurnX(const float c[3], float hy, float hz, float a) {
    const float y = c[1] - hy, z = c[2] - hz;
    return { c[0], hy + y * std::cos(a) - z * std::sin(a), hz + y * std::sin(a) + z * std::cos(a) };
}
WQ_CONTENT std::array<float, 3> chestTurnZ(const float c[3], float hx, float hy, float a) {
    const float x = c[0] - hx, y = c[1] - hy;
    return { hx + x * std::cos(a) - y * std::sin(a), hy + x * std::sin(a) + y * std::cos(a), c[2] };
}
// Key k of `keys`: closed at key 0; the lid swings up and back on its hinge by a third of the
// way, then the walls fall open outward on their bottom edges and the posts tip after them.
WQ_CONTENT MotionTreeKey chestOpenKey(std::uint32_t key, std::uint32_t keys) {
    const float t = keys > 1 ? float(key) / float(keys - 1) : 0.0f;
    auto smooth = [](float u) { return u <= 0.0f ? 0.0f : u >= 1.0f ? 1.0f : u * u * (3.0f - 2.0f * u); };
    const float lid = 1.95f * smooth(t * 3.0f);                  // radians, up and over the back
    const float fall = 1.5708f * smooth((t - 0.35f) * 2.5f);      // the walls lie flat
    const float toRad = 65536.0f / 6.2831853f;
    MotionTreeKey out;
    const auto& pieces = chestPieces();
    for (std::uint32_t i = 0; i < pieces.size(); ++i) {
        const float* c = pieces[i].centre;
        std::array<float, 3> p = { c[0], c[1], c[2] };
        float ax = 0.0f, az = 0.0f;
        switch (i) {
        case 1: p = chestTurnX(c, 0.0f, kChestHalfZ, fall), ax = fall; break;           // front: forward
        case 2: p = chestTurnX(c, 0.0f, -kChestHalfZ, -fall), ax = -fall; break;        // back: backward
        case 3: p = chestTurnZ(c, -kChestHalfX, 0.0f, fall), az = fall; break;          // left: to the left
        case 4: p = chestTurnZ(c, kChestHalfX, 0.0f, -fall), az = -fall; break;         // right: to the right
        case 5: case 6: p = chestTurnX(c, kChestHeight, -kChestHalfZ, -lid), ax = -lid; break;
        case 7: p = chestTurnX(c, 0.0f, kChestHalfZ, fall), ax = fall; break;           // on the front wall
        case 8: case 9: {
            const float side = c[0] < 0.0f ? -1.0f : 1.0f;
            p = chestTurnZ(c, c[0], 0.0f, -side * fall * 0.9f), az = -side * fall * 0.9f;
            break;
        }
        default: break;
        }
        out.positions.push_back(p);
        out.angles.push_back({ std::int16_t(ax * toRad), 0, std::int16_t(az * toRad) });
    }
    return out;
}

// Key k of `keys` (motion 515, the black chest): its lid with the band is blown straight up,
// tumbling over backward, and comes down behind it while the walls slam open flat and the posts
// and the lock go with them.
WQ_CONTENT MotionTreeKey chestBlowKey(std::uint32_t key, std::uint32_t keys) {
    const float t = keys > 1 ? float(key) / float(keys - 1) : 0.0f;
    auto smooth = [](float u) { return u <= 0.0f ? 0.0f : u >= 1.0f ? 1.0f : u * u * (3.0f - 2.0f * u); };
    const float fall = 1.5708f * smooth((t - 0.1f) * 4.0f);
    const float flight = std::min(t / 0.8f, 1.0f);                 // the lid's flight, then it lies
    const float toRad = 65536.0f / 6.2831853f;
    MotionTreeKey out;
    const auto& pieces = chestPieces();
    for (std::uint32_t i = 0; i < pieces.size(); ++i) {
        const float* c = pieces[i].centre;
        std::array<float, 3> p = { c[0], c[1], c[2] };
        float ax = 0.0f, az = 0.0f;
        switch (i) {
        case 1: case 7: p = chestTurnX(c, 0.0f, kChestHalfZ, fall), ax = fall; break;
        case 2: p = chestTurnX(c, 0.0f, -kChestHalfZ, -fall), ax = -fall; break;
        case 3: p = chestTurnZ(c, -kChestHalfX, 0.0f, fall), az = fall; break;
        case 4: p = chestTurnZ(c, kChestHalfX, 0.0f, -fall), az = -fall; break;
        case 5: case 6: {   // up at 30 a second's start, back 16, landing upside down past the back wall
            const float up = 26.0f * flight - 26.0f * flight * flight;
            p = { c[0], c[1] + up - (c[1] - 0.5f) * flight * flight, c[2] - 16.0f * flight };
            ax = -3.1416f * flight;
            break;
        }
        case 8: case 9: {
            const float side = c[0] < 0.0f ? -1.0f : 1.0f;
            p = chestTurnZ(c, c[0], 0.0f, side * fall * 0.9f), az = side * fall * 0.9f;
            break;
        }
        default: break;
        }
        out.positions.push_back(p);
        out.angles.push_back({ std::int16_t(ax * toRad), 0, std::int16_t(az * toRad) });
    }
    return out;
}

// ---- The barrel (the item box's look 1, tree 17) -----------------------------------------------

// Fourteen staves round a barrel of radius 3 and height 7 on y = 0 (channels 1..14), its lid and
// its bottom (15, 16) and the iron hoop round its middle (17). Each stave is modelled about its own
// middle with its outer face toward +z and stands turned to its place about y.
constexpr std::uint32_t kBarrelStaves = 14;
constexpr float kBarrelRadius = 3.0f, kBarrelHalfHeight = 3.5f, kStave = 0.25f;
WQ_CONTENT s32 barrelStaveYaw(std::uint32_t k) { return s32(k * 65536u / kBarrelStaves); }
WQ_CONTENT ModelPlan barrelPieceModel(std::uint32_t c) {
    const Tone wood = c % 2 ? Tone{ 0.58f, 0.38f, 0.2f } : Tone{ 0.5f, 0.32f, 0.17f }, iron = { 0.25f, 0.25f, 0.27f };
    ModelPlan plan;
    const float staveHalf = kBarrelRadius * 0.23f;
    if (c <= kBarrelStaves) {
        const float lo[3] = { -staveHalf, -kBarrelHalfHeight, -kStave }, hi[3] = { staveHalf, kBarrelHalfHeight, kStave };
        plan.parts.push_back(boxPart(lo, hi, model_texture_none, wood.r, wood.g, wood.b));
    } else if (c <= 16) {   // lid and bottom: a flat square just inside the staves
        const float r = kBarrelRadius * 0.8f, lo[3] = { -r, -kStave, -r }, hi[3] = { r, kStave, r };
        const Tone t = c == 15 ? Tone{ 0.45f, 0.29f, 0.15f } : Tone{ 0.35f, 0.22f, 0.12f };
        plan.parts.push_back(boxPart(lo, hi, model_texture_none, t.r, t.g, t.b));
    } else {   // the hoop: a band of short plates round the staves
        for (std::uint32_t k = 0; k < kBarrelStaves; ++k) {
            matrix_push(nullptr);
            matrix_identity();
            matrix_rotate_y(barrelStaveYaw(k));
            matrix_translate(0.0f, 0.0f, kBarrelRadius + kStave + 0.05f);
            const float lo[3] = { -staveHalf, -0.3f, -0.05f }, hi[3] = { staveHalf, 0.3f, 0.05f };
            plan.parts.push_back(carriedBox(lo, hi, iron));
            matrix_pop(1);
        }
    }
    fitBounds(plan);
    return plan;
}
// Where a node drawn with angles (x, y) must stand so that its local point `local` lands on
// `world`: the node draws at position + Ry Rx local.
WQ_CONTENT std::array<float, 3> barrelPlace(const float world[3], const float local[3], s32 ax, s32 ay) {
    matrix_push(nullptr);
    matrix_identity();
    matrix_rotate_y(ay);
    matrix_rotate_x(ax);
    f32 q[3];
    matrix_transform_point(local, q);
    matrix_pop(1);
    return { world[0] - q[0], world[1] - q[1], world[2] - q[2] };
}
// Key k of `keys` (motion 505): the lid pops up and falls off to the right, the hoop drops, and the
// staves fall open outward round the bottom like petals, one a little after the other.
WQ_CONTENT MotionTreeKey barrelOpenKey(std::uint32_t key, std::uint32_t keys) {
    const float t = keys > 1 ? float(key) / float(keys - 1) : 0.0f;
    auto smooth = [](float u) { return u <= 0.0f ? 0.0f : u >= 1.0f ? 1.0f : u * u * (3.0f - 2.0f * u); };
    const float toAngle = 65536.0f / 6.2831853f;
    MotionTreeKey out;
    for (std::uint32_t k = 0; k < kBarrelStaves; ++k) {
        const s32 yaw = barrelStaveYaw(k);
        const s32 fall = s32(1.5708f * smooth((t - 0.15f - 0.01f * float(k)) * 2.5f) * toAngle);
        // The hinge: the stave's outer bottom edge.
        matrix_push(nullptr);
        matrix_identity();
        matrix_rotate_y(yaw);
        const f32 foot[3] = { 0.0f, 0.0f, kBarrelRadius + kStave };
        f32 hinge[3];
        matrix_transform_point(foot, hinge);
        matrix_pop(1);
        const float local[3] = { 0.0f, -kBarrelHalfHeight, kStave };
        out.positions.push_back(barrelPlace(hinge, local, fall, yaw));
        out.angles.push_back({ std::int16_t(fall), std::int16_t(yaw), 0 });
    }
    const float lid = std::min(t / 0.6f, 1.0f);
    const float top = 2.0f * kBarrelHalfHeight;
    out.positions.push_back({ 9.0f * lid, top + 12.0f * lid - (12.0f + top - kStave) * lid * lid, 0.0f });
    out.angles.push_back({ 0, 0, std::int16_t(-9000.0f * lid) });
    out.positions.push_back({ 0.0f, kStave, 0.0f });
    out.angles.push_back({ 0, 0, 0 });
    const float drop = smooth((t - 0.1f) * 3.0f);
    out.positions.push_back({ 0.0f, kBarrelHalfHeight + (0.3f - kBarrelHalfHeight) * drop * drop, 0.0f });
    out.angles.push_back({ 0, 0, 0 });
    return out;
}

// ---- The strongboxes (the item box's looks 0 and 10, trees 5 and 23) ---------------------------

// A steel box 9 wide, 6 deep and 5 high on y = 0 whose top is two flaps hinged at its left and
// right edges; +z is its front. Its 12 pieces, each about its own middle: the floor, the front,
// back, left and right walls, the left and right flaps, the handle on the front wall and the four
// corner posts.
constexpr float kStrongboxHalfX = 4.5f, kStrongboxHalfZ = 3.0f, kStrongboxHeight = 5.0f, kStrongboxWall = 0.4f;
constexpr std::uint32_t kStrongboxPieces = 12;
WQ_CONTENT const std::array<ChestPiece, kStrongboxPieces>& strongboxPieces() {
    const Tone steel = { 0.45f, 0.5f, 0.55f }, dark = { 0.22f, 0.24f, 0.27f }, rim = { 0.7f, 0.66f, 0.5f };
    const float x = kStrongboxHalfX, z = kStrongboxHalfZ, h = kStrongboxHeight, w = kStrongboxWall;
    static const std::array<ChestPiece, kStrongboxPieces> pieces = { {
        { { x, w / 2, z }, { 0, w / 2, 0 }, dark },                           // floor
        { { x - w, h / 2, w / 2 }, { 0, h / 2, z - w / 2 }, steel },          // front
        { { x - w, h / 2, w / 2 }, { 0, h / 2, -z + w / 2 }, steel },         // back
        { { w / 2, h / 2, z - w }, { -x + w / 2, h / 2, 0 }, steel },         // left
        { { w / 2, h / 2, z - w }, { x - w / 2, h / 2, 0 }, steel },          // right
        { { x / 2, w / 2, z }, { -x / 2, h + w / 2, 0 }, steel },             // left flap
        { { x / 2, w / 2, z }, { x / 2, h + w / 2, 0 }, steel },              // right flap
        { { 1.2f, 0.3f, 0.3f }, { 0, h - 1.2f, z + 0.25f }, rim },            // the handle
        { { 0.4f, h / 2, 0.4f }, { -x, h / 2, z }, rim },                     // posts: front left, front right,
        { { 0.4f, h / 2, 0.4f }, { x, h / 2, z }, rim },
        { { 0.4f, h / 2, 0.4f }, { -x, h / 2, -z }, rim },                    // back left, back right
        { { 0.4f, h / 2, 0.4f }, { x, h / 2, -z }, rim },
    } };
    return pieces;
}
// Piece i in bare steel (tree 5) or in army green with its rims dulled (tree 23).
WQ_CONTENT ModelPlan strongboxPieceModel(std::uint32_t i, bool green = false) {
    const ChestPiece& p = strongboxPieces()[i];
    ModelPlan plan;
    const float lo[3] = { -p.half[0], -p.half[1], -p.half[2] }, hi[3] = { p.half[0], p.half[1], p.half[2] };
    const bool steel = p.tone.b > p.tone.r && p.tone.r > 0.4f;
    const Tone t = !green ? p.tone : steel ? Tone{ 0.3f, 0.4f, 0.22f } : Tone{ p.tone.r * 0.6f, p.tone.g * 0.6f, p.tone.b * 0.6f };
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, t.r, t.g, t.b));
    fitBounds(plan);
    return plan;
}
// Key k of `keys` (motion 514): shut at key 0; the flaps fly up and over to either side on their
// hinges, then the walls fall open outward and the posts tip away from the middle.
WQ_CONTENT MotionTreeKey strongboxOpenKey(std::uint32_t key, std::uint32_t keys) {
    const float t = keys > 1 ? float(key) / float(keys - 1) : 0.0f;
    auto smooth = [](float u) { return u <= 0.0f ? 0.0f : u >= 1.0f ? 1.0f : u * u * (3.0f - 2.0f * u); };
    const float flap = 2.3f * smooth(t * 2.5f);
    const float fall = 1.5708f * smooth((t - 0.3f) * 2.2f);
    const float toRad = 65536.0f / 6.2831853f;
    const float x = kStrongboxHalfX, z = kStrongboxHalfZ, h = kStrongboxHeight;
    MotionTreeKey out;
    const auto& pieces = strongboxPieces();
    for (std::uint32_t i = 0; i < pieces.size(); ++i) {
        const float* c = pieces[i].centre;
        std::array<float, 3> p = { c[0], c[1], c[2] };
        float ax = 0.0f, az = 0.0f;
        switch (i) {
        case 1: case 7: p = chestTurnX(c, 0.0f, z, fall), ax = fall; break;   // the front and its handle: forward
        case 2: p = chestTurnX(c, 0.0f, -z, -fall), ax = -fall; break;        // back: backward
        case 3: p = chestTurnZ(c, -x, 0.0f, fall), az = fall; break;          // left: to the left
        case 4: p = chestTurnZ(c, x, 0.0f, -fall), az = -fall; break;         // right: to the right
        case 5: p = chestTurnZ(c, -x, h, flap), az = flap; break;             // flaps: up and over their sides
        case 6: p = chestTurnZ(c, x, h, -flap), az = -flap; break;
        case 8: case 9: case 10: case 11: {
            const float side = c[0] < 0.0f ? -1.0f : 1.0f;
            p = chestTurnZ(c, c[0], 0.0f, side * fall * 0.9f), az = side * fall * 0.9f;
            break;
        }
        default: break;
        }
        out.positions.push_back(p);
        out.angles.push_back({ std::int16_t(ax * toRad), 0, std::int16_t(az * toRad) });
    }
    return out;
}

// ---- The shed that falls in (tree 1, stage 1's kind-18 prop) -------------------------------------

// A lean-to 112 wide and 44 deep on y = 0, +z its open front: four corner posts 40 high (channels
// 1..4), a roof of three heavy slabs (5..7: the fallers' roof tiles 2169..2171, drawn here at
// their full size), a beam along its front and one along its back (8, 9) and a back wall of
// nineteen upright boards (10..28). Every piece is modelled about its own middle.
constexpr float kShedHalfX = 56.0f, kShedHalfZ = 22.0f, kShedPost = 40.0f, kShedRoof = 43.0f;
constexpr std::uint32_t kShedBoards = 19;
constexpr float kShedSlabX[3] = { -38.0f, 0.0f, 40.0f };
WQ_CONTENT std::array<float, 3> shedPieceCentre(std::uint32_t c) {
    if (c >= 1 && c <= 4) return { c % 2 ? -kShedHalfX : kShedHalfX, kShedPost / 2, c <= 2 ? kShedHalfZ : -kShedHalfZ };
    if (c >= 5 && c <= 7) return { kShedSlabX[c - 5], kShedRoof, 0.0f };
    if (c == 8 || c == 9) return { 0.0f, kShedPost - 1.5f, c == 8 ? kShedHalfZ : -kShedHalfZ };
    return { -54.0f + 6.0f * float(c - 10), 18.0f, -kShedHalfZ - 1.0f };
}
WQ_CONTENT ModelPlan shedPieceModel(std::uint32_t c) {
    const Tone post = { 0.36f, 0.27f, 0.18f }, beam = { 0.42f, 0.31f, 0.2f };
    const Tone board = c % 2 ? Tone{ 0.5f, 0.42f, 0.3f } : Tone{ 0.44f, 0.37f, 0.27f };
    const float h[3] = { c <= 4 ? 1.5f : c <= 9 ? kShedHalfX + 2.0f : 2.9f, c <= 4 ? kShedPost / 2 : c <= 9 ? 1.5f : 18.0f,
                         c <= 9 ? 1.5f : 0.6f };
    const float lo[3] = { -h[0], -h[1], -h[2] };
    const Tone& t = c <= 4 ? post : c <= 9 ? beam : board;
    ModelPlan plan;
    plan.parts.push_back(boxPart(lo, h, model_texture_none, t.r, t.g, t.b));
    fitBounds(plan);
    return plan;
}
// Key k of `keys` (motion 511, played while the stage's flag is up): the shed shudders, its front
// posts kick out forward, the roof's slabs and the beams come down in front of it, the back posts
// go over backward and its boards topple back one after another; at the end all of it lies on the
// ground.
WQ_CONTENT MotionTreeKey shedFallKey(std::uint32_t key, std::uint32_t keys) {
    const float t = keys > 1 ? float(key) / float(keys - 1) : 0.0f;
    auto smooth = [](float u) { return u <= 0.0f ? 0.0f : u >= 1.0f ? 1.0f : u * u * (3.0f - 2.0f * u); };
    const float toRad = 65536.0f / 6.2831853f;
    const float shudder = t < 0.15f ? 0.02f * std::sin(t * 120.0f) : 0.0f;
    MotionTreeKey out;
    for (std::uint32_t c = 1; c <= 28; ++c) {
        const std::array<float, 3> at = shedPieceCentre(c);
        std::array<float, 3> p = at;
        float ax = 0.0f, az = shudder;
        if (c <= 4) {   // a post tips over on its foot: the front ones forward, the back ones back
            const bool front = c <= 2;
            const float u = front ? smooth((t - 0.15f) / 0.35f) : smooth((t - 0.4f) / 0.4f);
            const float a = (front ? 1.0f : -1.0f) * 1.5708f * u;
            p = chestTurnX(at.data(), 0.0f, at[2], a), ax = a;
            p[1] += 1.5f * u;
        } else if (c <= 9) {   // slabs and beams drop, sliding forward, and land tilted
            const float u = smooth((t - 0.2f - 0.04f * float(c - 5)) / 0.4f);
            const float rest = c <= 7 ? 5.0f : 1.5f;
            p[1] = at[1] + (rest - at[1]) * u * u;
            p[2] = at[2] + (c <= 7 ? 28.0f : 8.0f) * u;
            ax = (c % 2 ? 0.25f : -0.2f) * u;
        } else {   // boards fall back from their feet, each a little after the one before
            const float u = smooth((t - 0.3f - 0.02f * float(c - 10)) / 0.3f);
            const float a = -1.5708f * u;
            p = chestTurnX(at.data(), 0.0f, at[2], a), ax = a;
            p[1] += 0.6f * u;
        }
        out.positions.push_back(p);
        out.angles.push_back({ std::int16_t(ax * toRad), 0, std::int16_t(az * toRad) });
    }
    return out;
}

// ---- Pieces that fall ----------------------------------------------------------------------

WQ_CONTENT float smoothStep(float u) { return u <= 0.0f ? 0.0f : u >= 1.0f ? 1.0f : u * u * (3.0f - 2.0f * u); }
constexpr float kToAngle = 65536.0f / 6.2831853f;

// A piece that falls from where it stands, from time `start` for `span` of the motion: it drifts
// by `drift`, comes down to lie `rest` above the ground and turns to `turn` (x, y, z in radians)
// on the way, landing with a little bounce.
struct FallingPiece {
    std::array<float, 3> at;      // its middle where it stands
    std::array<float, 3> drift;   // how far its middle moves sideways (y unused)
    float rest;                   // its middle's height lying on the ground
    std::array<float, 3> turn;
    float start, span;
};
WQ_CONTENT void fallingPieceKey(const FallingPiece& p, float t, MotionTreeKey& out) {
    const float u = std::clamp((t - p.start) / p.span, 0.0f, 1.0f);
    const float s = smoothStep(u);
    const float bounce = u > 0.8f ? 0.6f * std::sin((u - 0.8f) * 15.708f) : 0.0f;
    const float y = p.at[1] + (p.rest - p.at[1]) * u * u + bounce * (1.0f - u) * 5.0f;
    out.positions.push_back({ p.at[0] + p.drift[0] * s, std::max(y, p.rest), p.at[2] + p.drift[2] * s });
    out.angles.push_back({ std::int16_t(p.turn[0] * s * kToAngle), std::int16_t(p.turn[1] * s * kToAngle),
                           std::int16_t(p.turn[2] * s * kToAngle) });
}

// ---- The set-piece door frame (tree 12, type 0x44 variant 5) ------------------------------------

// A frame round a doorway 20 wide and 30 high on y = 0, the door hinged at x = 0: a jamb each side
// (x -1.6..0 and 20..21.6) in eight pieces, bottom to top (channels 1..8 and 9..16), and a lintel
// over both (y 30..32) in five (17..21), every piece 2 deep and modelled about its own middle.
constexpr float kFrameJamb = 1.6f, kFrameOpening = 20.0f, kFrameDepth = 1.0f, kFrameLintel = 2.0f;
constexpr std::uint32_t kFrameJambPieces = 8, kFrameLintelPieces = 5;
struct FramePiece {
    std::array<float, 3> centre, half;
};
WQ_CONTENT FramePiece framePiece(std::uint32_t c) {
    const float h = set_piece_door_height / float(kFrameJambPieces);
    if (c <= 2 * kFrameJambPieces) {
        const bool right = c > kFrameJambPieces;
        const std::uint32_t k = (c - 1) % kFrameJambPieces;
        const float x = right ? kFrameOpening + kFrameJamb / 2 : -kFrameJamb / 2;
        return { { x, h * (float(k) + 0.5f), 0.0f }, { kFrameJamb / 2, h / 2 - 0.03f, kFrameDepth } };
    }
    const float span = kFrameOpening + 2 * kFrameJamb, w = span / float(kFrameLintelPieces);
    const std::uint32_t k = c - 2 * kFrameJambPieces - 1;
    return { { -kFrameJamb + w * (float(k) + 0.5f), set_piece_door_height + kFrameLintel / 2, 0.0f }, { w / 2 - 0.03f, kFrameLintel / 2, kFrameDepth + 0.2f } };
}
WQ_CONTENT const Tone& frameTone(std::uint32_t c) {
    static const Tone tones[2] = { { 0.55f, 0.5f, 0.44f }, { 0.48f, 0.43f, 0.38f } };
    return tones[c % 2];
}
WQ_CONTENT void addFramePiece(ModelPlan& plan, std::uint32_t c, bool inPlace) {
    const FramePiece p = framePiece(c);
    const float lo[3] = { -p.half[0], -p.half[1], -p.half[2] }, hi[3] = { p.half[0], p.half[1], p.half[2] };
    matrix_push(nullptr);
    matrix_identity();
    if (inPlace) matrix_translate(p.centre[0], p.centre[1], p.centre[2]);
    plan.parts.push_back(carriedBox(lo, hi, frameTone(c)));
    matrix_pop(1);
}
// The door: five upright planks hinged at its origin, with a brace across the back and a handle.
WQ_CONTENT void addDoorLeaf(ModelPlan& plan) {
    const Tone plank[2] = { { 0.45f, 0.3f, 0.18f }, { 0.4f, 0.26f, 0.15f } }, iron = { 0.2f, 0.2f, 0.22f };
    const float w = kFrameOpening / 5.0f;
    for (int k = 0; k < 5; ++k) {
        const float lo[3] = { w * float(k) + 0.05f, 0.1f, -0.4f }, hi[3] = { w * float(k + 1) - 0.05f, set_piece_door_height - 0.1f, 0.4f };
        plan.parts.push_back(boxPart(lo, hi, model_texture_none, plank[k % 2].r, plank[k % 2].g, plank[k % 2].b));
    }
    for (const float y : { 6.0f, 23.0f }) {
        const float lo[3] = { 0.5f, y, -0.9f }, hi[3] = { kFrameOpening - 0.5f, y + 2.0f, -0.4f };
        plan.parts.push_back(boxPart(lo, hi, model_texture_none, plank[1].r * 0.8f, plank[1].g * 0.8f, plank[1].b * 0.8f));
    }
    const float lo[3] = { kFrameOpening - 3.0f, 14.0f, 0.4f }, hi[3] = { kFrameOpening - 2.0f, 16.0f, 1.0f };
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, iron.r, iron.g, iron.b));
}
WQ_CONTENT ModelPlan doorFrameModel(std::uint32_t id) {
    ModelPlan plan;
    if (id == door_frame_whole_model) {
        for (std::uint32_t c = 1; c <= 2 * kFrameJambPieces + kFrameLintelPieces; ++c) addFramePiece(plan, c, true);
        addDoorLeaf(plan);
    } else if (id == door_frame_leaf_model) {
        addDoorLeaf(plan);
    } else {
        addFramePiece(plan, id - door_frame_whole_model, false);
    }
    fitBounds(plan);
    return plan;
}
// Key k of `keys` (motion 501; the tree is drawn 1 lower, so the keys stand 1 higher): as the door
// bursts out the lintel cracks and its pieces drop first, then the jambs splinter from the top
// down, their pieces toppling outward away from the doorway and forward, all lying on the ground
// by the end.
WQ_CONTENT MotionTreeKey frameBurstKey(std::uint32_t key, std::uint32_t keys) {
    const float t = keys > 1 ? float(key) / float(keys - 1) : 0.0f;
    MotionTreeKey out;
    for (std::uint32_t c = 1; c <= 2 * kFrameJambPieces + kFrameLintelPieces; ++c) {
        const FramePiece p = framePiece(c);
        FallingPiece f{};
        f.at = { p.centre[0], p.centre[1] + 1.0f, p.centre[2] };
        f.rest = 1.0f + std::min(p.half[0], p.half[1]);
        const float n = float(c * 37 % 11) / 11.0f;   // a stable scatter per piece
        if (c <= 2 * kFrameJambPieces) {
            const bool right = c > kFrameJambPieces;
            const float k = float((c - 1) % kFrameJambPieces);
            f.drift = { (right ? 1.0f : -1.0f) * (3.0f + 0.8f * k), 0.0f, 4.0f + 6.0f * n };
            f.turn = { 0.4f * n, 0.0f, (right ? -1.0f : 1.0f) * 1.5708f };
            f.start = 0.25f + 0.04f * (7.0f - k);
        } else {
            f.drift = { (n - 0.5f) * 6.0f, 0.0f, 5.0f + 4.0f * n };
            f.turn = { 0.0f, (n - 0.5f) * 1.2f, (n - 0.5f) * 0.6f };
            f.start = 0.1f + 0.03f * float(c - 2 * kFrameJambPieces);
        }
        f.span = 0.35f;
        fallingPieceKey(f, t, out);
    }
    return out;
}

// ---- The torn door (type 0x44 variant 6: trees 13 and 14, models 374..378 and 527) -------------

// In its hinge's frame the door spans x -21.754..0 and y 0..30. Its seven upright boards are tree
// 13's pieces, each in three (bottom, middle and top: channel 3 b + p + 1); the two braces across
// its back are the cracking models 374..378, whole at 374 and snapped a little further each model
// after; tree 14 is its two hinges (channels 1 and 2) and twelve splinters along the hinge edge.
constexpr std::uint32_t kTornBoards = 7, kTornSplinters = 12;
constexpr float kTornBoard = torn_door_width / float(kTornBoards), kTornThick = 0.45f;
WQ_CONTENT const Tone& tornTone(std::uint32_t i) {
    static const Tone tones[3] = { { 0.5f, 0.36f, 0.22f }, { 0.44f, 0.31f, 0.19f }, { 0.53f, 0.4f, 0.25f } };
    return tones[i % 3];
}
WQ_CONTENT FramePiece tornBoardPiece(std::uint32_t c) {
    const std::uint32_t b = (c - 1) / 3, part = (c - 1) % 3;
    const float third = set_piece_door_height / 3.0f;
    return { { -torn_door_width + kTornBoard * (float(b) + 0.5f), third * (float(part) + 0.5f), 0.0f },
             { kTornBoard / 2 - 0.05f, third / 2 - 0.04f, kTornThick } };
}
WQ_CONTENT FramePiece tornSplinterPiece(std::uint32_t c) {
    if (c <= 2) return { { -0.9f, c == 1 ? 5.0f : 25.0f, 0.0f }, { 0.9f, 1.6f, kTornThick + 0.1f } };   // the hinges
    const std::uint32_t k = c - 3;
    return { { -0.4f - 0.3f * float(k % 3), 2.0f + 2.3f * float(k), 0.0f }, { 0.12f, 1.1f, 0.12f } };
}
WQ_CONTENT void addBrace(ModelPlan& plan, float y, float snap, float dx = 0.0f) {
    const Tone brace = { 0.34f, 0.22f, 0.12f };
    const float half = torn_door_width / 2;
    const float lo[3] = { -half, -1.0f, -0.3f }, hi[3] = { 0.0f, 1.0f, 0.3f };
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(-half + dx, y, -kTornThick - 0.3f);
    const float lo2[3] = { 0.0f, -1.0f, -0.3f }, hi2[3] = { half, 1.0f, 0.3f };
    plan.parts.push_back(carriedBox(lo2, hi2, brace));       // the hinge half stays
    matrix_rotate_z(s32(snap * kToAngle));                    // the far half sags at the break
    plan.parts.push_back(carriedBox(lo, hi, brace));
    matrix_pop(1);
}
WQ_CONTENT ModelPlan tornDoorModel(std::uint32_t id) {
    ModelPlan plan;
    if (id == torn_door_model) {   // about its middle: the boards and braces carried half a door to +x
        matrix_push(nullptr);
        matrix_identity();
        matrix_translate(torn_door_width / 2, 0.0f, 0.0f);
        for (std::uint32_t c = 1; c <= 3 * kTornBoards; ++c) {
            const FramePiece p = tornBoardPiece(c);
            const float lo[3] = { p.centre[0] - p.half[0], p.centre[1] - p.half[1], -p.half[2] },
                        hi[3] = { p.centre[0] + p.half[0], p.centre[1] + p.half[1], p.half[2] };
            plan.parts.push_back(carriedBox(lo, hi, tornTone((c - 1) / 3)));
        }
        matrix_pop(1);
        addBrace(plan, 7.0f, 0.0f, torn_door_width / 2);
        addBrace(plan, 23.0f, 0.0f, torn_door_width / 2);
    } else if (id >= torn_door_crack_first && id < torn_door_crack_first + torn_door_crack_count) {
        const float snap = 0.12f * float(id - torn_door_crack_first);
        addBrace(plan, 7.0f, snap);
        addBrace(plan, 23.0f, snap * 0.8f);
    } else if (id == torn_door_rocking_board) {   // one board left standing on its foot
        const float lo[3] = { -kTornBoard / 2, 0.0f, -kTornThick }, hi[3] = { kTornBoard / 2, 22.0f, kTornThick };
        plan.parts.push_back(boxPart(lo, hi, model_texture_none, tornTone(1).r, tornTone(1).g, tornTone(1).b));
    } else {
        const s32 board = model_tree_model_channel(model_tree_torn_boards, id);
        const s32 splinter = model_tree_model_channel(model_tree_torn_splinters, id);
        const FramePiece p = board > 0 ? tornBoardPiece(std::uint32_t(board)) : tornSplinterPiece(std::uint32_t(splinter));
        const float lo[3] = { -p.half[0], -p.half[1], -p.half[2] }, hi[3] = { p.half[0], p.half[1], p.half[2] };
        const Tone iron = { 0.22f, 0.22f, 0.24f }, wood = { 0.7f, 0.55f, 0.35f };
        const Tone& t = board > 0 ? tornTone(std::uint32_t(board - 1) / 3) : splinter <= 2 ? iron : wood;
        plan.parts.push_back(boxPart(lo, hi, model_texture_none, t.r, t.g, t.b));
    }
    fitBounds(plan);
    return plan;
}
// Key k of `keys` (motion 494): the boards burst out of the door's face (+z), the far ones first
// and furthest, tumble and lie flat on the ground in front of it.
WQ_CONTENT MotionTreeKey tornBoardsKey(std::uint32_t key, std::uint32_t keys) {
    const float t = keys > 1 ? float(key) / float(keys - 1) : 0.0f;
    MotionTreeKey out;
    for (std::uint32_t c = 1; c <= 3 * kTornBoards; ++c) {
        const FramePiece p = tornBoardPiece(c);
        const float b = float((c - 1) / 3), n = float(c * 53 % 13) / 13.0f;
        FallingPiece f{};
        f.at = p.centre;
        f.rest = kTornThick;
        f.drift = { -(6.0f - b) * 1.2f + (n - 0.5f) * 4.0f, 0.0f, 8.0f + 10.0f * n + (6.0f - b) * 1.5f };
        f.turn = { -1.5708f, (n - 0.5f) * 1.6f, 0.0f };   // onto its back, turned a little
        f.start = 0.05f * (6.0f - b) / 6.0f + 0.05f * n;
        f.span = 0.55f;
        fallingPieceKey(f, t, out);
    }
    return out;
}
// Key k of `keys` (motion 495): the hinges are wrenched off and drop at the hinge line; the
// splinters spray out forward and sideways and fall.
WQ_CONTENT MotionTreeKey tornSplintersKey(std::uint32_t key, std::uint32_t keys) {
    const float t = keys > 1 ? float(key) / float(keys - 1) : 0.0f;
    MotionTreeKey out;
    for (std::uint32_t c = 1; c <= 2 + kTornSplinters; ++c) {
        const FramePiece p = tornSplinterPiece(c);
        const float n = float(c * 29 % 17) / 17.0f;
        FallingPiece f{};
        f.at = p.centre;
        f.rest = c <= 2 ? p.half[2] : p.half[0];
        f.drift = c <= 2 ? std::array<float, 3>{ 1.5f, 0.0f, 3.0f + 2.0f * n }
                         : std::array<float, 3>{ 3.0f + 8.0f * n, 0.0f, 4.0f + 9.0f * (1.0f - n) };
        f.turn = c <= 2 ? std::array<float, 3>{ 1.5708f, 0.0f, 0.3f } : std::array<float, 3>{ 4.0f * n, 2.0f, 1.5708f };
        f.start = c <= 2 ? 0.1f * float(c) : 0.02f * n;
        f.span = c <= 2 ? 0.3f : 0.4f;
        fallingPieceKey(f, t, out);
    }
    return out;
}

// ---- The stage-4 shack (tree 25, on the shed's motion 511) --------------------------------------

// The shed's frame and boards in weathered grey, under three sheets of rusted iron in place of its
// slabs; its last three boards (channels 26..28) are the gap in its back wall.
WQ_CONTENT ModelPlan shackPieceModel(std::uint32_t c) {
    if (c < 5 || c > 7) {
        ModelPlan plan = shedPieceModel(c);
        for (ModelPart& part : plan.parts) {
            const float grey = (part.colour[1] + part.colour[2] + part.colour[3]) / 3.0f;
            part.colour[1] = grey * 1.05f, part.colour[2] = grey * 1.02f, part.colour[3] = grey * 0.98f;
        }
        return plan;
    }
    ModelPlan plan;
    const Tone rust[2] = { { 0.5f, 0.26f, 0.14f }, { 0.42f, 0.22f, 0.13f } };
    const float halfX = 19.5f, halfZ = 25.0f;
    for (int k = 0; k < 8; ++k) {   // corrugations: ridges and troughs across the sheet
        const float x0 = -halfX + 2.0f * halfX * float(k) / 8.0f, x1 = -halfX + 2.0f * halfX * float(k + 1) / 8.0f;
        const float lo[3] = { x0, k % 2 ? -1.0f : -0.6f, -halfZ }, hi[3] = { x1, k % 2 ? 0.6f : 1.0f, halfZ };
        plan.parts.push_back(boxPart(lo, hi, model_texture_none, rust[k % 2].r, rust[k % 2].g, rust[k % 2].b));
    }
    fitBounds(plan);
    return plan;
}

// ---- The onlookers (tree 28, prop kind 62) ------------------------------------------------------

// A figure 56 high (drawn at 0.3), its front +z: channel 1 the head on its neck, 2 the body from
// the hips, 3 and 4 the left and right arms hanging from the shoulders, 5 and 6 the legs from
// the hips; each modelled from its joint.
constexpr float kOnlookerHip = 24.0f, kOnlookerShoulder = 42.0f, kOnlookerNeck = 44.0f, kOnlookerShoulderX = 7.5f, kOnlookerHipX = 3.2f;
WQ_CONTENT ModelPlan onlookerPartModel(std::uint32_t c) {
    ModelPlan plan;
    const Tone skin = { 0.85f, 0.68f, 0.52f }, coat = { 0.3f, 0.38f, 0.55f }, trousers = { 0.25f, 0.24f, 0.22f }, hair = { 0.2f, 0.14f, 0.1f };
    auto box = [&plan](float x0, float y0, float z0, float x1, float y1, float z1, const Tone& t) {
        const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
        plan.parts.push_back(boxPart(lo, hi, model_texture_none, t.r, t.g, t.b));
    };
    if (c == 1) {
        box(-1.5f, 0.0f, -1.5f, 1.5f, 2.0f, 1.5f, skin);   // neck
        box(-4.0f, 2.0f, -4.0f, 4.0f, 11.0f, 4.0f, skin);
        box(-4.3f, 8.5f, -4.3f, 4.3f, 11.8f, 3.0f, hair);
        box(-2.5f, 6.0f, 4.0f, -1.2f, 7.2f, 4.3f, hair);   // eyes
        box(1.2f, 6.0f, 4.0f, 2.5f, 7.2f, 4.3f, hair);
    } else if (c == 2) {
        box(-6.0f, 0.0f, -3.5f, 6.0f, 20.0f, 3.5f, coat);
        box(-6.2f, 0.0f, -3.7f, 6.2f, 2.0f, 3.7f, trousers);   // belt line
    } else if (c <= 4) {
        box(-1.6f, -17.0f, -1.6f, 1.6f, 0.0f, 1.6f, coat);
        box(-1.4f, -20.0f, -1.4f, 1.4f, -17.0f, 1.4f, skin);   // hand
    } else {
        box(-2.1f, -24.0f, -2.2f, 2.1f, 0.0f, 2.2f, trousers);
        box(-2.2f, -24.0f, -2.2f, 2.2f, -22.0f, 4.0f, hair);   // shoe
    }
    fitBounds(plan);
    return plan;
}
// Their roof: a flat roof 130 by 90 with its top at y = 0, a low parapet round it and a stair hut
// at its back.
WQ_CONTENT ModelPlan onlookerRoofModel() {
    ModelPlan plan;
    const Tone deck = { 0.42f, 0.42f, 0.44f }, wall = { 0.55f, 0.52f, 0.48f }, hut = { 0.5f, 0.45f, 0.4f };
    auto box = [&plan](float x0, float y0, float z0, float x1, float y1, float z1, const Tone& t) {
        const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
        plan.parts.push_back(boxPart(lo, hi, model_texture_none, t.r, t.g, t.b));
    };
    box(-65.0f, -40.0f, -45.0f, 65.0f, 0.0f, 45.0f, deck);
    box(-65.0f, 0.0f, 43.0f, 65.0f, 2.5f, 45.0f, wall);
    box(-65.0f, 0.0f, -45.0f, -63.0f, 2.5f, 45.0f, wall);
    box(63.0f, 0.0f, -45.0f, 65.0f, 2.5f, 45.0f, wall);
    box(-65.0f, 0.0f, -45.0f, 65.0f, 2.5f, -43.0f, wall);
    box(30.0f, 0.0f, -44.0f, 52.0f, 22.0f, -30.0f, hut);
    fitBounds(plan);
    return plan;
}
// Key k of `keys` (motion 493, a loop of frames 0..100): the figure bobs on its feet, its right
// arm raised and waving over its head, its left arm swinging a little, its head turning.
WQ_CONTENT MotionTreeKey onlookerKey(std::uint32_t key) {
    const float frame = 2.0f * float(key);
    const float w = 6.2831853f * frame / 101.0f;   // one loop over the counter's 0..100
    const float bob = 0.8f * std::fabs(std::sin(w * 2.0f));
    MotionTreeKey out;
    out.positions.push_back({ 0.0f, kOnlookerNeck + bob, 0.0f });
    out.angles.push_back({ 0, std::int16_t(0.25f * std::sin(w) * kToAngle), 0 });
    out.positions.push_back({ 0.0f, kOnlookerHip + bob, 0.0f });
    out.angles.push_back({ 0, 0, std::int16_t(0.05f * std::sin(w * 2.0f) * kToAngle) });
    out.positions.push_back({ -kOnlookerShoulderX, kOnlookerShoulder + bob, 0.0f });
    out.angles.push_back({ std::int16_t(0.2f * std::sin(w * 2.0f) * kToAngle), 0, std::int16_t(-0.15f * kToAngle) });
    out.positions.push_back({ kOnlookerShoulderX, kOnlookerShoulder + bob, 0.0f });
    out.angles.push_back({ 0, 0, std::int16_t((2.6f + 0.35f * std::sin(w * 4.0f)) * kToAngle) });   // up and waving
    out.positions.push_back({ -kOnlookerHipX, kOnlookerHip + bob, 0.0f });
    out.angles.push_back({ 0, 0, 0 });
    out.positions.push_back({ kOnlookerHipX, kOnlookerHip + bob, 0.0f });
    out.angles.push_back({ 0, 0, 0 });
    return out;
}

WQ_CONTENT ModelPlan propTreeModel(std::uint32_t id) {
    const model_tree_run crate = prop_tree_group_runs[0];
    auto in = [&](const model_tree_run& r) { return id >= r.first && id < r.first + r.count; };
    auto time = [&](const model_tree_run& r) { return r.count > 1 ? float(id - r.first) / float(r.count - 1) : 0.0f; };
    if (in(crate)) return cratePlankModel(id - crate.first);
    for (std::uint32_t i = 0; i < debris_piece_count; ++i) {
        if (g_debris_pieces[i].model_a == id) return boxPieceModel(i, 0);
        if (g_debris_pieces[i].model_b == id) return boxPieceModel(i, 1);
    }
    if (in(prop_spark_run))
        return effectBurst(time(prop_spark_run), 8, 1.1f, 0.35f, { 1.0f, 1.0f, 0.75f }, { 1.0f, 0.78f, 0.2f });
    if (in(prop_blast_run)) return blastModel(time(prop_blast_run));
    if (id == thrown_box_whole_model || id == thrown_box_split_model) return thrownBoxModel(id == thrown_box_split_model);
    const s32 board = model_tree_model_channel(model_tree_thrown_box, id);
    if (board > 0) return thrownBoxBoardModel(std::uint32_t(board - 1));
    const s32 chestPiece = model_tree_model_channel(model_tree_item_chest, id);
    if (chestPiece > 0) return chestPieceModel(std::uint32_t(chestPiece - 1));
    const s32 paintedPiece = model_tree_model_channel(model_tree_item_chest_painted, id);
    if (paintedPiece > 0) return chestPieceModel(std::uint32_t(paintedPiece - 1), ChestCoat::painted);
    const s32 blackPiece = model_tree_model_channel(model_tree_item_chest_black, id);
    if (blackPiece > 0) return chestPieceModel(std::uint32_t(blackPiece - 1), ChestCoat::black);
    if ((id >= door_frame_whole_model && id <= door_frame_whole_model + 21) || id == door_frame_leaf_model) return doorFrameModel(id);
    if (id == torn_door_model || id == torn_door_rocking_board || (id >= torn_door_crack_first && id < torn_door_crack_first + torn_door_crack_count) ||
        model_tree_model_channel(model_tree_torn_boards, id) > 0 || model_tree_model_channel(model_tree_torn_splinters, id) > 0)
        return tornDoorModel(id);
    const s32 shackPiece = model_tree_model_channel(model_tree_shack, id);
    if (shackPiece > 0) return shackPieceModel(std::uint32_t(shackPiece));
    if (id == onlooker_roof_model) return onlookerRoofModel();
    const s32 onlookerPart = model_tree_model_channel(model_tree_onlooker, id);
    if (onlookerPart > 0) return onlookerPartModel(std::uint32_t(onlookerPart));
    const s32 shedPiece = model_tree_model_channel(model_tree_shed, id);
    if (shedPiece > 0 && !model_tree_shed_borrows(id)) return shedPieceModel(std::uint32_t(shedPiece));
    const s32 barrelPiece = model_tree_model_channel(model_tree_item_barrel, id);
    if (barrelPiece > 0) return barrelPieceModel(std::uint32_t(barrelPiece));
    const s32 strongboxPiece = model_tree_model_channel(model_tree_item_strongbox, id);
    if (strongboxPiece > 0) return strongboxPieceModel(std::uint32_t(strongboxPiece - 1));
    const s32 greenPiece = model_tree_model_channel(model_tree_item_strongbox_green, id);
    if (greenPiece > 0) return strongboxPieceModel(std::uint32_t(greenPiece - 1), true);
    for (int look : { 1, 2 }) {
        const s32 plank = model_tree_model_channel(look == 1 ? kBandedChestTree : kGiftTree, id);
        if (plank > 0) return cratePlankModel(std::size_t(plank - 1), look);
    }
    if (barricadeOwnsModel(id)) return barricadeOrCutoutModel(id);
    return ModelPlan{};
}

// In the order of prop_tree_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> propTreeModels() {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::uint32_t id : prop_tree_model_ids) out.push_back(writeModel(propTreeModel(id)));
    return out;
}

WQ_CONTENT wqfix::HabItemInput propTreePackItem() {
    return { prop_tree_pack_name, lzPackItem(writeModelPack(propTreeModels())) };
}

// ---- The thrown crate's halves (tree 18) ------------------------------------------------------

// The crate shot apart in the air: its two halves fly off to either side, tumbling, and drop
// below where it broke. Key k of `keys`, in the crate's frame (y up).
WQ_CONTENT MotionTreeKey crateHalvesKey(std::uint32_t key, std::uint32_t keys) {
    const float t = keys > 1 ? float(key) / float(keys - 1) : 0.0f;
    MotionTreeKey out;
    for (int half = 0; half < 2; ++half) {
        const float side = half == 0 ? -1.0f : 1.0f;
        out.positions.push_back({ side * (2.0f + 12.0f * t), 8.0f * t - 30.0f * t * t, -4.0f * t });
        out.angles.push_back({ std::int16_t(-9000.0f * t), 0, std::int16_t(side * 20000.0f * t) });
    }
    return out;
}

// ---- The collapsing structure (tree 16) -------------------------------------------------------

// A lattice of 72 panes, six across and twelve high, in the structure's frame (y up, -z toward
// its front): it stands, leans forward ever faster to key 34, and from key 35 its panes fly out
// (the step from 34 to 35 is what each keeps as its speed when the structure breaks).
WQ_CONTENT MotionTreeKey collapseKey(std::uint32_t key) {
    constexpr int columns = 6, rows = 12;
    constexpr float pitch = 2.0f, breakKey = 34.0f;
    const float k = float(key > 34 ? 34 : key);
    const float lean = 0.3f * (k / breakKey) * (k / breakKey);    // radians
    const bool flying = key >= 35;
    MotionTreeKey out;
    for (int c = 0; c < columns * rows; ++c) {
        const int col = c % columns, row = c / columns;
        const float x = (float(col) - 2.5f) * pitch, h = 1.0f + float(row) * pitch;
        float p[3] = { x, h * std::cos(lean), -h * std::sin(lean) };
        std::int16_t a[3] = { std::int16_t(-lean * 10430.4f), 0, 0 };
        if (flying) {
            p[0] += x * 0.15f;
            p[1] += 0.2f;
            p[2] -= 0.6f + float(row) * 0.03f;
            a[1] = std::int16_t((c * 733) % 2400 - 1200);
            a[2] = std::int16_t((c * 379) % 1800 - 900);
        }
        out.positions.push_back({ p[0], p[1], p[2] });
        out.angles.push_back({ a[0], a[1], a[2] });
    }
    return out;
}

// ---- The barrier arm and the knocked sign (trees 11 and 15, one channel each) ----------------

// The arm lies level, then rises about Z in four jerks, each ending on a frame its cue plays,
// to stand almost upright by frame 110. (Both trees show a key every second frame.)
WQ_CONTENT MotionTreeKey armRaiseKey(std::uint32_t key) {
    const float frame = 2.0f * float(key);
    static const float stops[5][2] = { { 40.0f, 0.0f }, { 65.0f, 0.45f }, { 88.0f, 0.8f }, { 100.0f, 1.1f }, { 110.0f, 1.35f } };
    float a = 0.0f;
    for (int i = 1; i < 5; ++i) {
        const float f0 = stops[i - 1][0] + (i > 1 ? 4.0f : 0.0f), f1 = stops[i][0];   // a moment's rest after a stop
        if (frame >= f1) a = stops[i][1];
        else if (frame > f0) a = stops[i - 1][1] + (stops[i][1] - stops[i - 1][1]) * std::sqrt((frame - f0) / (f1 - f0));
    }
    MotionTreeKey out;
    out.positions.push_back({ 0.0f, 0.0f, 0.0f });
    out.angles.push_back({ 0, 0, std::int16_t(a * 65536.0f / 6.2831853f) });
    return out;
}
// The sign swings about X on its hinge from the blast's kick, the swing dying away.
WQ_CONTENT MotionTreeKey signSwingKey(std::uint32_t key) {
    const float t = 2.0f * float(key);
    const float a = 1.1f * std::exp(-t / 28.0f) * std::sin(t * 0.22f);
    MotionTreeKey out;
    out.positions.push_back({ 0.0f, 0.0f, 0.0f });
    out.angles.push_back({ std::int16_t(a * 65536.0f / 6.2831853f), 0, 0 });
    return out;
}

// ---- The roller shutter (tree 2, keys in the world) -------------------------------------------

// It rises in jerks, each ending on a frame of its cue (the last up by frame 175), with a short
// rest after each; channel 2, its collision point, rides at its middle.
WQ_CONTENT MotionTreeKey shutterKey(std::uint32_t key) {
    const float frame = 2.0f * float(key);
    constexpr std::size_t stops = std::size(linked_shutter_frames_tree2);
    float lift = 0.0f, from = 0.0f;
    for (std::size_t i = 0; i < stops; ++i) {
        const float f1 = float(linked_shutter_frames_tree2[i]), f0 = from;
        const float a0 = float(i) / float(stops), a1 = float(i + 1) / float(stops);
        if (frame >= f1) lift = a1;
        else if (frame > f0) lift = a0 + (a1 - a0) * (frame - f0) / (f1 - f0);
        from = f1 + 4.0f;
    }
    const float* at = model_tree_shutter_at;
    const float y = at[1] + model_tree_shutter_rise * lift;
    MotionTreeKey out;
    out.positions.push_back({ at[0], y, at[2] });
    out.positions.push_back({ at[0], y + 10.0f, at[2] });
    out.angles.push_back({ 0, 0, 0 });
    out.angles.push_back({ 0, 0, 0 });
    return out;
}

// ---- The tree motions ------------------------------------------------------------------------

WQ_CONTENT std::vector<std::uint8_t> propTreeMotion(std::uint16_t motion) {
    MotionPlan plan;
    plan.kind = motion_kind_tree;
    const std::uint32_t keys = motion_data_frames(motionTableFrameCount(motion));
    if (barricadeTreeMotion(motion)) {
        plan.bones = std::uint32_t(model_tree_shapes[barricadeMotionTree(motion)].node_count - 1);
        for (std::uint32_t k = 0; k < keys; ++k) plan.keys.push_back(barricadeMotionKey(motion, k));
        return writeMotion(plan);
    }
    const bool crate = motion == model_tree_motion_crate_burst;
    const bool halves = motion == model_tree_motion_crate_halves;
    const bool collapse = motion == model_tree_motion_collapse;
    const bool boards = motion == model_tree_motion_box_boards;
    const bool chest = motion == model_tree_motion_chest_open;
    const bool arm = motion == model_tree_motion_arm_raise, sign = motion == model_tree_motion_sign_swing;
    const bool shutter = motion == model_tree_motion_shutter;
    const bool strongbox = motion == model_tree_motion_strongbox_open;
    const bool shed = motion == model_tree_motion_shed_fall;
    const bool blow = motion == model_tree_motion_chest_blow;
    const bool barrel = motion == model_tree_motion_barrel_open;
    const bool frameBurst = motion == model_tree_motion_frame_burst, tornBoards = motion == model_tree_motion_torn_boards;
    const bool tornSplinters = motion == model_tree_motion_torn_splinters, onlooker = motion == model_tree_motion_onlooker_wave;
    const s32 tree = crate ? 7 : halves ? model_tree_thrown_crate : collapse ? model_tree_collapse : boards ? model_tree_thrown_box
                   : chest ? model_tree_item_chest : arm ? model_tree_linked_arm : sign ? model_tree_linked_sign
                   : shutter ? model_tree_shutter : strongbox ? model_tree_item_strongbox : shed ? model_tree_shed : blow ? model_tree_item_chest_black : barrel ? model_tree_item_barrel
                   : frameBurst ? model_tree_door_frame : tornBoards ? model_tree_torn_boards : tornSplinters ? model_tree_torn_splinters
                   : onlooker ? model_tree_onlooker : 0;
    plan.bones = std::uint32_t(model_tree_shapes[tree].node_count - 1);
    for (std::uint32_t k = 0; k < keys; ++k)
        plan.keys.push_back(crate ? crateKey(k) : halves ? crateHalvesKey(k, keys) : collapse ? collapseKey(k)
                            : boards ? thrownBoxKey(k, keys) : chest ? chestOpenKey(k, keys) : arm ? armRaiseKey(k)
                            : sign ? signSwingKey(k) : shutter ? shutterKey(k) : strongbox ? strongboxOpenKey(k, keys)
                            : shed ? shedFallKey(k, keys) : blow ? chestBlowKey(k, keys)
                            : barrel ? barrelOpenKey(k, keys) : frameBurst ? frameBurstKey(k, keys)
                            : tornBoards ? tornBoardsKey(k, keys) : tornSplinters ? tornSplintersKey(k, keys)
                            : onlooker ? onlookerKey(k) : boxBreakKey(k));
    return writeMotion(plan);
}

WQ_CONTENT wqfix::HabItemInput propTreeMotionSetItem() {
    std::map<std::uint16_t, std::vector<std::uint8_t>> motions;
    for (std::uint16_t id : motionSetList(prop_tree_motion_set)) motions[id] = propTreeMotion(id);
    return motionSetItem(prop_tree_motion_set, motions);
}

}  // namespace wqcontent
