// The ending (src/stage/modes/ending_content.h): its lamps (group 247: the unlit lamp and the 120
// frames of a lit one), its set and end board (group 248), kind 7's rise and dance, and camera
// paths 261 and 266. Used by the data-pack generator and the tests; not part of the game.
//
// The set is a small open-air stage at night: the figures stand in a row on its boards
// (x -42, z -63..63), the lamps at its front edge (x -40), a curtain behind them, street
// houses with lit windows either side, and the square in front where the camera stands, lower
// than the boards, looking up at the row as an audience would.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "camera_path_writer.h"
#include "ending_content.h"
#include "scenery_pack.h"
#include "stage_look_models.h"
#include "title_content.h"
#include "zombie_pack.h"

namespace wqcontent {

// ---- Lamps -------------------------------------------------------------------------------------
// A footlight lantern 5.5 units tall, below the figure's knees: a stone base, an iron post, a
// glass cage with a cap. Lit,
// a flame catches on the wick, grows over the first 40 frames and then flickers, and the glass
// and a halo round it warm with it.

constexpr float kLampGlassLow = 2.8f, kLampGlassHigh = 4.8f, kLampHalf = 1.0f;

WQ_CONTENT void lampBox(ModelPlan& plan, float x0, float y0, float z0, float x1, float y1, float z1, float r, float g, float b,
                    float alpha = 1.0f) {
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    ModelPart part = boxPart(lo, hi, model_texture_none, r, g, b);
    if (alpha < 1.0f) {
        part.pass[2] = kPassTranslucentWord2;
        part.colour[0] = alpha;
    }
    plan.parts.push_back(part);
}

// `frame` 0: unlit; 1..120: the lit lamp's frame.
WQ_CONTENT ModelPlan lampModel(std::uint32_t frame) {
    ModelPlan plan;
    const float iron[3] = { 0.16f, 0.15f, 0.17f };
    const float h = kLampHalf;
    lampBox(plan, -1.4f, 0.0f, -1.4f, 1.4f, 0.5f, 1.4f, 0.42f, 0.4f, 0.38f);        // base
    lampBox(plan, -0.3f, 0.5f, -0.3f, 0.3f, kLampGlassLow, 0.3f, iron[0], iron[1], iron[2]);   // post
    lampBox(plan, -h - 0.2f, kLampGlassLow - 0.3f, -h - 0.2f, h + 0.2f, kLampGlassLow, h + 0.2f, iron[0], iron[1], iron[2]);
    lampBox(plan, -h - 0.3f, kLampGlassHigh, -h - 0.3f, h + 0.3f, kLampGlassHigh + 0.4f, h + 0.3f, iron[0], iron[1], iron[2]);
    lampBox(plan, -0.5f, kLampGlassHigh + 0.4f, -0.5f, 0.5f, kLampGlassHigh + 1.0f, 0.5f, iron[0], iron[1], iron[2]);   // cap knob
    for (int cx = -1; cx <= 1; cx += 2)   // the cage's corner bars
        for (int cz = -1; cz <= 1; cz += 2)
            lampBox(plan, cx * h - 0.12f, kLampGlassLow, cz * h - 0.12f, cx * h + 0.12f, kLampGlassHigh, cz * h + 0.12f, iron[0],
                    iron[1], iron[2]);
    lampBox(plan, -0.08f, kLampGlassLow, -0.08f, 0.08f, kLampGlassLow + 0.3f, 0.08f, 0.1f, 0.1f, 0.1f);   // wick

    if (frame == 0) {
        lampBox(plan, -h, kLampGlassLow, -h, h, kLampGlassHigh, h, 0.22f, 0.26f, 0.3f, 0.55f);   // cold glass
    } else {
        const double t = double(frame);
        const double grow = t < 40.0 ? t / 40.0 : 1.0;
        const double flicker = 1.0 + 0.12 * std::sin(t * 0.9) + 0.07 * std::sin(t * 2.3 + 1.0);
        const float fh = float((0.3 + 1.2 * grow) * flicker);
        const float fw = float((0.15 + 0.4 * grow) * (1.0 + 0.05 * std::sin(t * 1.7)));
        const float base = kLampGlassLow + 0.25f;
        lampBox(plan, -fw, base, -fw, fw, base + fh, fw, 1.0f, 0.55f, 0.12f, 0.9f);                     // outer flame
        lampBox(plan, -fw * 0.5f, base, -fw * 0.5f, fw * 0.5f, base + fh * 0.7f, fw * 0.5f, 1.0f, 0.95f, 0.6f);   // core
        const float warm = float(0.35 + 0.55 * grow);
        lampBox(plan, -h, kLampGlassLow, -h, h, kLampGlassHigh, h, warm, warm * 0.8f, warm * 0.4f, 0.5f);   // warm glass
        const float halo = float(1.5 + 1.2 * grow * flicker);
        lampBox(plan, -halo, kLampGlassLow - 0.4f, -halo, halo, kLampGlassHigh + 0.6f, halo, 1.0f, 0.75f, 0.3f,
                float(0.15 + 0.15 * grow));
    }
    VertexBox all;
    for (const ModelPart& p : plan.parts)
        for (const ModelBlock& b : p.blocks) all.add(b);
    all.sphere(plan.bounds);
    return plan;
}

WQ_CONTENT std::vector<std::vector<std::uint8_t>> endingLampModels() {
    std::vector<std::vector<std::uint8_t>> models;
    for (std::uint32_t i = 0; i < ending_lamp_model_ids.size(); ++i) models.push_back(writeModel(lampModel(i)));
    return models;
}
WQ_CONTENT wqfix::HabItemInput endingLampPackItem() { return { ending_lamp_pack_name, lzPackItem(writeModelPack(endingLampModels())) }; }

// ---- The set -----------------------------------------------------------------------------------

constexpr float kEndingSquareY = -14.0f;   // the square in front of the stage

WQ_CONTENT ModelPlan endingSet() {
    std::vector<SceneryBox> boxes;
    const float sq = kEndingSquareY;
    // The square's cobbles in two shades, and the stage's boards with a gold front edge.
    boxes.push_back({ { -80, sq - 1, -260 }, { 320, sq, 260 }, 0.2f, 0.2f, 0.24f });
    for (int i = 0; i < 24; ++i) {
        const float x = -20.0f + 14.0f * float(i % 6) + float((i * 7) % 5), z = -120.0f + 40.0f * float(i / 6) + float((i * 13) % 9);
        boxes.push_back({ { x, sq, z }, { x + 9, sq + 0.05f, z + 7 }, 0.26f, 0.25f, 0.28f });
    }
    boxes.push_back({ { -70, sq, -85 }, { -31, 0, 85 }, 0.3f, 0.2f, 0.14f });          // the stage's body
    boxes.push_back({ { -31.5f, sq, -85 }, { -30.5f, 0.2f, 85 }, 0.7f, 0.55f, 0.2f }); // its gold front edge
    for (int i = 0; i < 12; ++i) {                                                     // boards
        const float z = -84.0f + 14.0f * float(i);
        boxes.push_back({ { -70, 0, z }, { -31, 0.05f, z + 13.4f }, 0.45f + 0.03f * float(i % 2), 0.31f, 0.2f });
    }
    // The curtain behind the row: deep red folds, with a pelmet and two pillars.
    for (int i = 0; i < 34; ++i) {
        const float z = -85.0f + 5.0f * float(i);
        const float shade = (i % 2) ? 0.42f : 0.32f;
        boxes.push_back({ { -69.0f - float(i % 2), 0, z }, { -66.0f - float(i % 2), 52, z + 5 }, shade, 0.05f, 0.07f });
    }
    boxes.push_back({ { -72, 46, -90 }, { -62, 56, 90 }, 0.55f, 0.1f, 0.1f });
    boxes.push_back({ { -72, 56, -90 }, { -62, 57, 90 }, 0.7f, 0.55f, 0.2f });
    for (float z : { -90.0f, 82.0f }) boxes.push_back({ { -72, sq, z }, { -62, 57, z + 8 }, 0.5f, 0.46f, 0.42f });
    // Houses along the square either side, dark walls and roofs with warm windows.
    for (int side = 0; side < 2; ++side) {
        const float z0 = side ? 120.0f : -160.0f, z1 = z0 + 40.0f;
        for (int k = 0; k < 5; ++k) {
            const float x0 = -40.0f + 56.0f * float(k), x1 = x0 + 48.0f;
            const float top = 40.0f + float((k * 17 + side * 11) % 30);
            boxes.push_back({ { x0, sq, z0 }, { x1, top, z1 }, 0.16f, 0.15f, 0.2f });
            boxes.push_back({ { x0 - 2, top, z0 - 2 }, { x1 + 2, top + 4, z1 + 2 }, 0.24f, 0.12f, 0.1f });
            const float face = side ? z0 - 0.2f : z1;
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col) {
                    if ((k + row * 2 + col + side) % 3 == 0) continue;   // some windows are dark
                    const float wx = x0 + 6.0f + 14.0f * float(col), wy = sq + 8.0f + 14.0f * float(row);
                    if (wy + 7.0f > top) continue;
                    boxes.push_back({ { wx, wy, face }, { wx + 6, wy + 7, face + 0.2f }, 0.95f, 0.78f, 0.35f });
                }
        }
    }
    // Two street lamps at the square's far corners.
    for (float z : { -100.0f, 100.0f }) {
        boxes.push_back({ { 150, sq, z - 0.6f }, { 151.2f, sq + 40, z + 0.6f }, 0.12f, 0.12f, 0.14f });
        boxes.push_back({ { 148.5f, sq + 40, z - 2 }, { 152.7f, sq + 44, z + 2 }, 1.0f, 0.88f, 0.55f });
    }
    return sceneryModel(boxes);
}

// The end board: a wooden signboard on two posts, its face toward the camera once turned
// half round. Drawn at depth 30 and twice its size, its face is about 260 x 130 screen units
// round the centre, framing the end board's words.
WQ_CONTENT ModelPlan endingEndBoard() {
    std::vector<SceneryBox> boxes = {
        { { -3.2f, -1.6f, -0.1f }, { 3.2f, 1.6f, 0.1f }, 0.45f, 0.3f, 0.16f },       // the board
        { { -3.35f, 1.45f, -0.2f }, { 3.35f, 1.75f, 0.2f }, 0.3f, 0.18f, 0.1f },     // its frame
        { { -3.35f, -1.75f, -0.2f }, { 3.35f, -1.45f, 0.2f }, 0.3f, 0.18f, 0.1f },
        { { -3.35f, -1.75f, -0.2f }, { -3.05f, 1.75f, 0.2f }, 0.3f, 0.18f, 0.1f },
        { { 3.05f, -1.75f, -0.2f }, { 3.35f, 1.75f, 0.2f }, 0.3f, 0.18f, 0.1f },
        { { -2.2f, -4.0f, 0.1f }, { -1.8f, -1.75f, 0.4f }, 0.3f, 0.18f, 0.1f },     // posts
        { { 1.8f, -4.0f, 0.1f }, { 2.2f, -1.75f, 0.4f }, 0.3f, 0.18f, 0.1f },
    };
    return sceneryModel(boxes);
}

WQ_CONTENT std::vector<std::vector<std::uint8_t>> endingSetModels() {
    return { writeModel(endingSet()), writeModel(endingEndBoard()) };
}
WQ_CONTENT wqfix::HabItemInput endingSetPackItem() { return { ending_set_pack_name, lzPackItem(writeModelPack(endingSetModels())) }; }

// ---- Kind 7's rise and dance --------------------------------------------------------------------

// Slumped where it stands, asleep: bent at the waist and knees, head and arms hanging. The rise
// straightens it into the zombie's stance over its 120 frames, arms coming up last.
WQ_CONTENT MotionFrame endingRiseFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = zombieStance(bones);
    const double x = double(d) / double(last);
    const double body = 1.0 - x * x * (3.0 - 2.0 * x);                 // 1 slumped .. 0 standing
    const double arms = x < 0.5 ? 1.0 : 1.0 - (x - 0.5) * 2.0;          // the arms rise in the second half
    zombieAdd(f, zombie_bone_body, 0, -0.1 * body);
    zombieAdd(f, zombie_bone_head, 0, -0.07 * body);
    zombieAdd(f, zombie_bone_upper_arm_right, 0, -0.18 * arms);
    zombieAdd(f, zombie_bone_upper_arm_left, 0, -0.17 * arms);
    zombieAdd(f, zombie_bone_thigh_right, 0, 0.07 * body);
    zombieAdd(f, zombie_bone_thigh_left, 0, 0.07 * body);
    zombieAdd(f, zombie_bone_shin_right, 0, -0.12 * body);
    zombieAdd(f, zombie_bone_shin_left, 0, -0.12 * body);
    zombieAdd(f, zombie_bone_head, 2, 0.03 * std::sin(zombieTurn * 3.0 * x) * (1.0 - body));   // a shake as it wakes
    f.root[1] = zombie_hip_height - float(2.2 * body);
    return f;
}

// One bar of the dance (two beats): every motion starts and ends on the stance, so the clock's
// steps join; the move and its side follow the motion's number.
WQ_CONTENT MotionFrame endingDanceFrame(std::uint32_t motion, std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = zombieStance(bones);
    const std::uint32_t m = motion - std::uint32_t(ending_dance_first);
    const double x = double(d) / double(last);
    const double bar = std::sin(zombieTurn * x);          // once a bar
    const double beat = std::sin(zombieTurn * 2.0 * x);   // twice a bar
    const double bounce = std::fabs(beat);
    const double side = (m / 5) % 2 ? -1.0 : 1.0;
    const double size = 1.0 + 0.15 * double(m / 5);
    switch (m % 5) {
    case 0:   // sway: hips and arms swing side to side together
        zombieAdd(f, zombie_bone_body, 2, 0.035 * side * size * bar);
        zombieAdd(f, zombie_bone_upper_arm_right, 2, 0.05 * side * size * bar);
        zombieAdd(f, zombie_bone_upper_arm_left, 2, 0.05 * side * size * bar);
        zombieAdd(f, zombie_bone_head, 2, -0.03 * side * bar);
        f.root[0] = float(0.8 * side * size * bar);
        break;
    case 1:   // claws up: the arms thrown high on each beat, the hands shaking
        zombieAdd(f, zombie_bone_upper_arm_right, 0, 0.18 * size * bounce);
        zombieAdd(f, zombie_bone_upper_arm_left, 0, 0.18 * size * bounce);
        zombieAdd(f, zombie_bone_hand_right, 2, 0.06 * std::sin(zombieTurn * 8.0 * x));
        zombieAdd(f, zombie_bone_hand_left, 2, -0.06 * std::sin(zombieTurn * 8.0 * x));
        zombieAdd(f, zombie_bone_head, 0, 0.04 * bounce);
        break;
    case 2:   // side step: out on the first beat, back on the second
        zombieAdd(f, zombie_bone_thigh_right, 2, 0.05 * side * bounce);
        zombieAdd(f, zombie_bone_thigh_left, 2, -0.02 * side * bounce);
        zombieAdd(f, zombie_bone_body, 2, -0.025 * side * bar);
        zombieAdd(f, zombie_bone_upper_arm_right, 0, -0.06 * bar);
        zombieAdd(f, zombie_bone_upper_arm_left, 0, 0.06 * bar);
        f.root[0] = float(1.2 * side * size * std::sin(zombieTurn * 0.5 * x));
        break;
    case 3:   // shuffle: the legs lift in turn on the spot, the body rocking
        zombieAdd(f, zombie_bone_thigh_right, 0, 0.09 * size * (bar > 0 ? bar : 0));
        zombieAdd(f, zombie_bone_shin_right, 0, -0.12 * size * (bar > 0 ? bar : 0));
        zombieAdd(f, zombie_bone_thigh_left, 0, 0.09 * size * (bar < 0 ? -bar : 0));
        zombieAdd(f, zombie_bone_shin_left, 0, -0.12 * size * (bar < 0 ? -bar : 0));
        zombieAdd(f, zombie_bone_body, 2, 0.03 * bar);
        zombieAdd(f, zombie_bone_body, 1, 0.03 * side * bar);
        break;
    default:   // bow: a lurch forward on each beat, head and arms dropping with it
        zombieAdd(f, zombie_bone_body, 0, -0.05 * size * bounce);
        zombieAdd(f, zombie_bone_head, 0, -0.05 * bounce);
        zombieAdd(f, zombie_bone_upper_arm_right, 0, -0.08 * bounce);
        zombieAdd(f, zombie_bone_upper_arm_left, 0, -0.08 * bounce);
        zombieAdd(f, zombie_bone_body, 1, 0.04 * side * bar);
        break;
    }
    f.root[1] = zombie_hip_height - float(0.5 * bounce);
    return f;
}

WQ_CONTENT std::map<std::uint16_t, std::vector<std::uint8_t>> endingRiseMotions() {
    const std::uint32_t last = motion_data_frames(motionTableFrameCount(std::uint16_t(ending_motion_rise))) - 1;
    return { { std::uint16_t(ending_motion_rise),
               writeMotion(motionFrames(std::uint16_t(ending_motion_rise), std::uint16_t(title_kind),
                                        [=](std::uint32_t d, std::uint32_t b) { return endingRiseFrame(d, b, last); })) } };
}

WQ_CONTENT std::map<std::uint16_t, std::vector<std::uint8_t>> endingDanceMotions() {
    std::map<std::uint16_t, std::vector<std::uint8_t>> out;
    for (std::uint32_t i = 0; i < ending_dance_count; ++i) {
        const std::uint16_t id = std::uint16_t(ending_dance_first + s32(i));
        const std::uint32_t last = motion_data_frames(motionTableFrameCount(id)) - 1;
        out[id] = writeMotion(motionFrames(id, std::uint16_t(title_kind),
                                           [=](std::uint32_t d, std::uint32_t b) { return endingDanceFrame(id, d, b, last); }));
    }
    return out;
}
WQ_CONTENT wqfix::HabItemInput endingRiseSetItem() { return motionSetItem(ending_motion_set_rise, endingRiseMotions()); }
WQ_CONTENT wqfix::HabItemInput endingDanceSetItem() { return motionSetItem(ending_motion_set_dance, endingDanceMotions()); }

// ---- Camera paths 261 and 266 ------------------------------------------------------------------
// 261 (frames 0..120): in from the right of the square to its middle, low, facing the row.
// 266 (frames 120..535): back across the square and up over the roofs, the row shrinking.
// The conductor sets the pitch itself; the paths give the eye and, through the look-at, the yaw.

struct EndingWaypoint {
    float t;
    float eye[3];
    float look[3];
};
inline constexpr EndingWaypoint kEndingOpening[] = {
    { 0, { 50, -8, 70 }, { -42, 9, 20 } },
    { 60, { 80, -9, 25 }, { -42, 9, 4 } },
    { 120, { 93, -9, 0 }, { -42, 9, 0 } },
};
inline constexpr EndingWaypoint kEndingPullAway[] = {
    { 120, { 93, -9, 0 }, { -42, 9, 0 } },
    { 260, { 170, 10, 0 }, { -42, 12, 0 } },
    { 400, { 250, 50, 10 }, { -42, 16, 0 } },
    { 535, { 320, 100, 20 }, { -42, 20, 0 } },
};

template <std::size_t N>
inline PathInput endingPath(const EndingWaypoint (&w)[N]) {
    PathInput path;
    for (int which = 0; which < 2; ++which)
        for (int axis = 0; axis < 3; ++axis) {
            PathChannelKeys keys;
            auto value = [&](std::size_t i) { return which == 0 ? w[i].eye[axis] : w[i].look[axis]; };
            for (std::size_t i = 0; i < N; ++i) {
                float slope = 0.0f;
                if (i > 0 && i + 1 < N) slope = (value(i + 1) - value(i - 1)) / (w[i + 1].t - w[i - 1].t);
                keys.push_back({ w[i].t, value(i), slope, slope });
            }
            path.channel[which * 3 + axis] = keys;
        }
    path.channel[6] = path_constant(0.0f, w[N - 1].t);
    return path;
}
WQ_CONTENT PathInput endingOpeningPath() { return endingPath(kEndingOpening); }
WQ_CONTENT PathInput endingPullAwayPath() { return endingPath(kEndingPullAway); }

}  // namespace wqcontent
