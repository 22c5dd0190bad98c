// Prop kind 9's barricade (trees 8 and 9, motions 503 and 504, models 4780 and 4781) and the
// zombie cut-out of tree 10 (motion 496): their models and keys, for the props' tree pack
// (prop_tree_pack.h). Used by the data-pack generator and the tests; not part of the game.
//
// The barricade stands across the street at kBarricadeZ, its bricks and boards placed in the
// world; kind 9 draws its trees from prop_pair_body_at + prop_pair_trees_at, so their keys are
// the world places less that origin.
#pragma once
#include "content_linkage.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "matrix_transforms.h"
#include "model_pack.h"
#include "model_tree_table.h"
#include "motion_set_writer.h"
#include "stage_props.h"

namespace wqcontent {

// ---- The barricade (trees 8 and 9) -----------------------------------------------------------

constexpr float kBarricadeZ = -176.0f;          // the wall's middle, across the street
constexpr float kFootingTop = 0.8f;             // the concrete kerb it is built on
constexpr int kBrickColumns = 16, kBrickRows = 9;
constexpr float kBrickHalf[3] = { 3.0f, 1.5f, 1.5f };
constexpr int kBoardColumns = 8, kBoardBands = 3;
constexpr float kBoardHalf[3] = { 6.0f, 1.0f, 0.25f };
constexpr float kBoardBandY[kBoardBands] = { 6.0f, 14.0f, 22.0f };
constexpr float kBoardTilt = 0.12f;             // radians about z, alternately
constexpr float kRubbleGravity = 0.04f;         // per frame squared
constexpr float kBarricadeBreakFrame = 6.0f;

struct Tone3 {
    float r, g, b;
};

WQ_CONTENT float barricadeNoise(std::uint32_t i, std::uint32_t use) {
    std::uint32_t x = i * 2246822519u + use * 3266489917u + 374761393u;
    x ^= x >> 15, x *= 0x85ebca6bu, x ^= x >> 13;
    return float(x & 0xFFFF) / 65536.0f;
}

// The trees' origin in the world.
WQ_CONTENT std::array<float, 3> barricadeTreeOrigin() {
    return { prop_pair_body_at[0] + prop_pair_trees_at[0], prop_pair_body_at[1] + prop_pair_trees_at[1],
             prop_pair_body_at[2] + prop_pair_trees_at[2] };
}

// Brick b (channel b + 1 of tree 8) in the world: a running bond, sixteen to a course.
WQ_CONTENT std::array<float, 3> brickAt(std::uint32_t b) {
    const int column = int(b) % kBrickColumns, row = int(b) / kBrickColumns;
    const float shift = row % 2 ? 1.5f : -1.5f;
    return { -45.0f + 6.0f * float(column) + shift, kFootingTop + kBrickHalf[1] * (1.0f + 2.0f * float(row)), kBarricadeZ };
}
// Board b (channel b + 1 of tree 9) in the world, nailed across the wall's front.
WQ_CONTENT std::array<float, 3> boardAt(std::uint32_t b) {
    const int column = int(b) % kBoardColumns, band = int(b) / kBoardColumns;
    return { -42.0f + 12.0f * float(column), kBoardBandY[band], kBarricadeZ + kBrickHalf[2] + kBoardHalf[2] };
}
WQ_CONTENT float boardTilt(std::uint32_t b) { return (b % 2 ? 1.0f : -1.0f) * kBoardTilt; }

WQ_CONTENT Tone3 brickTone(std::uint32_t b) {
    const float n = barricadeNoise(b, 9) * 0.12f;
    return { 0.55f + n, 0.22f + n * 0.5f, 0.16f + n * 0.4f };
}
WQ_CONTENT Tone3 boardTone(std::uint32_t b) {
    const float n = barricadeNoise(b, 10) * 0.1f;
    return { 0.5f + n, 0.38f + n, 0.24f + n };
}

// A box of half sizes `half` centred on `at`, turned by `tilt` (radians) about z.
WQ_CONTENT ModelPart barricadeBox(const float half[3], const std::array<float, 3>& at, float tilt, const Tone3& t) {
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(at[0], at[1], at[2]);
    matrix_rotate_z(s32(tilt * 10430.378f));
    const float lo[3] = { -half[0], -half[1], -half[2] };
    ModelPart part = boxPart(lo, half, model_texture_none, t.r, t.g, t.b);
    for (ModelBlock& block : part.blocks)
        for (ModelVertex& v : block.vertices) {
            const f32 p[3] = { v.x, v.y, v.z }, n[3] = { v.nx, v.ny, v.nz };
            f32 q[3], m[3];
            matrix_transform_point(p, q);
            matrix_transform_vector(n, m);
            v = { q[0], q[1], q[2], m[0], m[1], m[2], v.u, v.v };
        }
    matrix_pop(1);
    return part;
}

WQ_CONTENT ModelPlan barricadeBounded(ModelPlan plan) {
    VertexBox box;
    for (ModelPart& p : plan.parts) {
        VertexBox own;
        for (const ModelBlock& b : p.blocks) own.add(b), box.add(b);
        own.sphere(p.sphere);
    }
    box.sphere(plan.bounds);
    return plan;
}

// The footing and the two end posts, in the frame of the kind's models (prop_pair_body_at).
WQ_CONTENT void barricadeFooting(ModelPlan& plan) {
    const std::array<float, 3> o = { -prop_pair_body_at[0], -prop_pair_body_at[1], kBarricadeZ - prop_pair_body_at[2] };
    const float kerb[3] = { 50.0f, kFootingTop * 0.5f, 2.5f };
    plan.parts.push_back(barricadeBox(kerb, { o[0], o[1] + kerb[1], o[2] }, 0.0f, { 0.55f, 0.55f, 0.52f }));
    const float post[3] = { 0.8f, 16.0f, 0.8f };
    for (const float x : { -49.0f, 49.0f })
        plan.parts.push_back(barricadeBox(post, { o[0] + x, o[1] + post[1], o[2] + 2.0f }, 0.0f, { 0.3f, 0.32f, 0.35f }));
}

WQ_CONTENT ModelPlan barricadeModel(std::uint32_t id) {
    ModelPlan plan;
    if (id == barricade_footing_model || id == barricade_whole_model) barricadeFooting(plan);
    if (id == barricade_whole_model) {   // every brick and board where the trees' first key has them
        const std::array<float, 3> body = { prop_pair_body_at[0], prop_pair_body_at[1], prop_pair_body_at[2] };
        for (std::uint32_t b = 0; b < std::uint32_t(kBrickColumns * kBrickRows); ++b) {
            std::array<float, 3> at = brickAt(b);
            for (int k = 0; k < 3; ++k) at[k] -= body[k];
            plan.parts.push_back(barricadeBox(kBrickHalf, at, 0.0f, brickTone(b)));
        }
        for (std::uint32_t b = 0; b < std::uint32_t(kBoardColumns * kBoardBands); ++b) {
            std::array<float, 3> at = boardAt(b);
            for (int k = 0; k < 3; ++k) at[k] -= body[k];
            plan.parts.push_back(barricadeBox(kBoardHalf, at, boardTilt(b), boardTone(b)));
        }
    }
    const s32 brick = model_tree_model_channel(model_tree_barricade_bricks, id);
    if (brick > 0) plan.parts.push_back(barricadeBox(kBrickHalf, { 0, 0, 0 }, 0.0f, brickTone(std::uint32_t(brick - 1))));
    const s32 board = model_tree_model_channel(model_tree_barricade_boards, id);
    if (board > 0) plan.parts.push_back(barricadeBox(kBoardHalf, { 0, 0, 0 }, 0.0f, boardTone(std::uint32_t(board - 1))));
    return barricadeBounded(plan);
}

// One piece of rubble at frame f: it bursts from the wall's middle toward the eye (+z), the
// burst reaching it later the farther it lies from the middle, flies on a parabola tumbling a
// whole number of quarter turns about its long axis, and lies where it lands. `rest` is its
// half height lying flat; `odd` makes its turns odd (a board lands on its face).
struct RubblePose {
    std::array<float, 3> at;
    std::array<std::int16_t, 3> angles;
};
WQ_CONTENT RubblePose rubblePose(const std::array<float, 3>& start, float tilt, std::uint32_t i, std::uint32_t use,
                             float frame, float rest, bool odd) {
    const float dx = start[0], dy = start[1] - 10.0f;
    const float delay = kBarricadeBreakFrame + 0.12f * std::sqrt(dx * dx + dy * dy);
    const float vz = 0.55f + 0.6f * barricadeNoise(i, use), vx = dx * 0.004f + 0.3f * (barricadeNoise(i, use + 1) - 0.5f);
    const float vy = 0.25f + 0.35f * barricadeNoise(i, use + 2);
    const float drop = start[1] - rest;
    const float land = (vy + std::sqrt(vy * vy + 2.0f * kRubbleGravity * drop)) / kRubbleGravity;
    const float t = std::fmax(0.0f, std::fmin(frame - delay, land));
    const float s = land > 0.0f ? t / land : 1.0f;
    int turns = 1 + int(barricadeNoise(i, use + 3) * 3.0f);
    if (odd && turns % 2 == 0) ++turns;
    const float quarter = 16384.0f;
    RubblePose p;
    p.at = { start[0] + vx * t, t >= land ? rest : start[1] + vy * t - 0.5f * kRubbleGravity * t * t, start[2] + vz * t };
    p.angles = { std::int16_t(s32(quarter * float(turns) * s)), std::int16_t(s32((barricadeNoise(i, use + 4) - 0.5f) * 20000.0f * s)),
                 std::int16_t(s32(tilt * 10430.378f * (1.0f - s))) };
    return p;
}

// Motion 503 (tree 8) or 504 (tree 9), key k: mode 1 shows key k at frame 2k.
WQ_CONTENT MotionTreeKey barricadeKey(bool boards, std::uint32_t key) {
    const std::array<float, 3> o = barricadeTreeOrigin();
    const float frame = 2.0f * float(key);
    const std::uint32_t count = boards ? std::uint32_t(kBoardColumns * kBoardBands) : std::uint32_t(kBrickColumns * kBrickRows);
    MotionTreeKey out;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::array<float, 3> start = boards ? boardAt(i) : brickAt(i);
        const RubblePose p = boards ? rubblePose(start, boardTilt(i), i, 20, frame, kBoardHalf[2], true)
                                    : rubblePose(start, 0.0f, i, 0, frame, kBrickHalf[1], false);
        out.positions.push_back({ p.at[0] - o[0], p.at[1] - o[1], p.at[2] - o[2] });
        out.angles.push_back(p.angles);
    }
    return out;
}

// ---- The zombie cut-out (tree 10) ------------------------------------------------------------

// Its 40 tiles, 2 units square on a grid 8 wide and 9 high (row 0 at its foot), painted as a
// zombie with its arms up; channel 41 is the stake behind them.
struct CutoutTile {
    int column, row;
    Tone3 tone;
};
WQ_CONTENT const std::vector<CutoutTile>& cutoutTiles() {
    static const std::vector<CutoutTile> tiles = [] {
        const Tone3 shoe = { 0.15f, 0.12f, 0.1f }, trousers = { 0.35f, 0.27f, 0.18f }, shirt = { 0.35f, 0.42f, 0.55f };
        const Tone3 skin = { 0.45f, 0.62f, 0.38f };
        const struct { int row; std::vector<int> columns; } rows[] = {
            { 0, { 1, 2, 5, 6 } }, { 1, { 2, 5 } }, { 2, { 2, 5 } }, { 3, { 2, 3, 4, 5 } }, { 4, { 2, 3, 4, 5 } },
            { 5, { 0, 2, 3, 4, 5, 7 } }, { 6, { 0, 1, 2, 3, 4, 5, 6, 7 } }, { 7, { 0, 2, 3, 4, 5, 7 } }, { 8, { 2, 3, 4, 5 } },
        };
        std::vector<CutoutTile> out;
        for (const auto& r : rows)
            for (int c : r.columns) {
                const bool arm = c < 2 || c > 5;
                const Tone3 t = r.row == 0 ? shoe : r.row <= 3 ? trousers : arm || r.row >= 7 ? skin : shirt;
                out.push_back({ c, r.row, t });
            }
        return out;
    }();
    return tiles;
}
constexpr float kCutoutTile = 2.0f, kCutoutBoard = 0.5f;
constexpr std::uint32_t kCutoutStakeChannel = 41;

WQ_CONTENT std::array<float, 3> cutoutTileAt(std::uint32_t i) {
    const CutoutTile& t = cutoutTiles()[i];
    return { -7.0f + kCutoutTile * float(t.column), kCutoutTile * (0.5f + float(t.row)), model_tree_cutout_foot_z };
}
WQ_CONTENT std::array<float, 3> cutoutStakeAt() { return { 0.0f, 7.0f, model_tree_cutout_foot_z - kCutoutBoard }; }

WQ_CONTENT ModelPlan cutoutModel(std::uint32_t id) {
    const s32 channel = model_tree_model_channel(model_tree_cutout, id);
    ModelPlan plan;
    if (channel <= 0) return plan;
    if (std::uint32_t(channel) == kCutoutStakeChannel) {
        const float stake[3] = { 0.4f, 7.0f, 0.3f };
        plan.parts.push_back(barricadeBox(stake, { 0, 0, 0 }, 0.0f, { 0.4f, 0.3f, 0.2f }));
        return barricadeBounded(plan);
    }
    const CutoutTile& t = cutoutTiles()[std::uint32_t(channel - 1)];
    const float half[3] = { kCutoutTile * 0.5f, kCutoutTile * 0.5f, kCutoutBoard * 0.5f };
    plan.parts.push_back(barricadeBox(half, { 0, 0, 0 }, 0.0f, t.tone));
    if (t.row == 8 && (t.column == 3 || t.column == 4)) {   // its eyes, red on the front
        const float eye[3] = { 0.3f, 0.25f, 0.05f };
        plan.parts.push_back(barricadeBox(eye, { 0.0f, -0.2f, half[2] + 0.05f }, 0.0f, { 0.9f, 0.1f, 0.05f }));
    }
    return barricadeBounded(plan);
}

// Motion 496, key k (mode 2: frame 2k): still, then the tiles burst back off the stake, out from
// its middle, and fall to lie flat behind it; the stake stands.
WQ_CONTENT MotionTreeKey cutoutBurstKey(std::uint32_t key) {
    const float frame = 2.0f * float(key);
    MotionTreeKey out;
    for (std::uint32_t i = 0; i < cutoutTiles().size(); ++i) {
        const std::array<float, 3> at = cutoutTileAt(i);
        const float t = std::fmax(0.0f, frame - 4.0f);
        const float vz = -(0.35f + 0.3f * barricadeNoise(i, 40)), vx = at[0] * 0.03f + 0.2f * (barricadeNoise(i, 41) - 0.5f);
        const float vy = 0.3f + 0.3f * barricadeNoise(i, 42);
        const float rest = kCutoutBoard * 0.5f, g = 0.05f;
        const float land = (vy + std::sqrt(vy * vy + 2.0f * g * (at[1] - rest))) / g;
        const float u = std::fmin(t, land), s = u / land;
        const float y = t >= land ? rest : at[1] + vy * u - 0.5f * g * u * u;
        out.positions.push_back({ at[0] + vx * u, y, at[2] + vz * u });
        // Down on its back or its face: an odd number of quarter turns about x.
        const int turns = barricadeNoise(i, 43) < 0.5f ? 1 : 3;
        out.angles.push_back({ std::int16_t(s32(-16384.0f * float(turns) * s)), std::int16_t(s32((barricadeNoise(i, 44) - 0.5f) * 16000.0f * s)), 0 });
    }
    const std::array<float, 3> stake = cutoutStakeAt();
    out.positions.push_back(stake);
    out.angles.push_back({ 0, 0, 0 });
    return out;
}

WQ_CONTENT bool barricadeTreeMotion(std::uint16_t motion) {
    return motion == model_tree_motion_bricks_fall || motion == model_tree_motion_boards_fall ||
           motion == model_tree_motion_cutout_burst;
}
WQ_CONTENT s32 barricadeMotionTree(std::uint16_t motion) {
    return motion == model_tree_motion_bricks_fall ? model_tree_barricade_bricks
         : motion == model_tree_motion_boards_fall ? model_tree_barricade_boards : model_tree_cutout;
}
WQ_CONTENT MotionTreeKey barricadeMotionKey(std::uint16_t motion, std::uint32_t key) {
    if (motion == model_tree_motion_cutout_burst) return cutoutBurstKey(key);
    return barricadeKey(motion == model_tree_motion_boards_fall, key);
}
WQ_CONTENT bool barricadeOwnsModel(std::uint32_t id) {
    return id == barricade_whole_model || id == barricade_footing_model ||
           model_tree_model_channel(model_tree_barricade_bricks, id) > 0 ||
           model_tree_model_channel(model_tree_barricade_boards, id) > 0 || model_tree_model_channel(model_tree_cutout, id) > 0;
}
WQ_CONTENT ModelPlan barricadeOrCutoutModel(std::uint32_t id) {
    return model_tree_model_channel(model_tree_cutout, id) > 0 ? cutoutModel(id) : barricadeModel(id);
}

}  // namespace wqcontent
