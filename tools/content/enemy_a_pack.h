// Special enemy A (src/actors/bosses/enemy_a_content.h): its part models, the pulsing heart and
// the shutter over it, one pack for "POL.HAB"; the small group its defeats load; its motions,
// one set for "MOT.HAB". Used by the data-pack generator and the tests; not part of the game.
//
// A hulking grey-green beast of boxes: a barrel chest with a dark hollow in its front where a
// glowing heart swells and shrinks, two bone plates that slide apart over it, a long-snouted
// head with a jaw that drops, long arms ending in three claws, a heavy tail, and two legs whose
// thigh and shin are exactly as long as the class's leg solver takes them.
#pragma once
#include "content_linkage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "enemy_a_content.h"
#include "figure_pack.h"
#include "model_bank_tables.h"
#include "model_pack.h"
#include "motion_set_writer.h"

namespace wqcontent {

struct EnemyAColour {
    float r, g, b;
};
inline constexpr EnemyAColour enemyAHide = { 0.30f, 0.37f, 0.27f };
inline constexpr EnemyAColour enemyADark = { 0.17f, 0.21f, 0.16f };
inline constexpr EnemyAColour enemyABelly = { 0.58f, 0.52f, 0.38f };
inline constexpr EnemyAColour enemyABone = { 0.90f, 0.87f, 0.76f };
inline constexpr EnemyAColour enemyAEye = { 1.00f, 0.84f, 0.10f };
inline constexpr EnemyAColour enemyAHollow = { 0.05f, 0.02f, 0.02f };
inline constexpr EnemyAColour enemyAPlate = { 0.62f, 0.60f, 0.52f };
inline constexpr EnemyAColour enemyAFoam = { 0.92f, 0.95f, 0.97f };

WQ_CONTENT void enemyABox(ModelPlan& plan, float x0, float y0, float z0, float x1, float y1, float z1, EnemyAColour c) {
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, c.r, c.g, c.b));
}

WQ_CONTENT ModelPlan enemyABounded(ModelPlan plan) {
    VertexBox box;
    for (const ModelPart& p : plan.parts)
        for (const ModelBlock& b : p.blocks) box.add(b);
    box.sphere(plan.bounds);
    return plan;
}

// Where the heart sits on the chest, in the chest's frame: the hollow's middle and half size.
inline constexpr float kEnemyAHeartY = 7.0f, kEnemyAHollowHalf = 2.6f;
inline constexpr float kEnemyAChestFront = -4.5f;

WQ_CONTENT ModelPlan enemyAChest() {
    ModelPlan p;
    enemyABox(p, -6.5f, 0.0f, -4.5f, 6.5f, 12.0f, 4.5f, enemyAHide);            // the barrel
    enemyABox(p, -7.6f, 8.5f, -3.6f, 7.6f, 13.2f, 3.6f, enemyAHide);            // the shoulders
    enemyABox(p, -4.2f, 0.0f, -4.75f, 4.2f, 3.8f, -4.5f, enemyABelly);          // the belly plates
    for (int i = 0; i < 4; ++i) {                                                // the spines down the back
        const float y = 4.0f + 2.4f * float(i);
        enemyABox(p, -0.6f, y, 4.5f, 0.6f, y + 1.4f, 6.2f - 0.3f * float(i), enemyADark);
    }
    const float h = kEnemyAHollowHalf, y = kEnemyAHeartY;
    enemyABox(p, -h - 0.5f, y - h - 0.5f, -4.68f, h + 0.5f, y + h + 0.5f, -4.5f, enemyADark);   // the rim
    enemyABox(p, -h, y - h, -4.72f, h, y + h, -4.68f, enemyAHollow);                           // the hollow
    return enemyABounded(p);
}

WQ_CONTENT ModelPlan enemyAHead() {
    ModelPlan p;
    enemyABox(p, -2.8f, -0.2f, -7.4f, 2.8f, 4.4f, 1.4f, enemyAHide);     // skull and snout
    enemyABox(p, -3.1f, 3.4f, -6.2f, 3.1f, 4.8f, -4.2f, enemyADark);    // the brow
    enemyABox(p, -2.3f, 2.4f, -6.5f, -1.2f, 3.3f, -6.2f, enemyAEye);
    enemyABox(p, 1.2f, 2.4f, -6.5f, 2.3f, 3.3f, -6.2f, enemyAEye);
    enemyABox(p, -3.4f, 3.8f, -1.2f, -2.3f, 7.2f, 0.0f, enemyABone);    // the horns
    enemyABox(p, 2.3f, 3.8f, -1.2f, 3.4f, 7.2f, 0.0f, enemyABone);
    for (int i = 0; i < 5; ++i) {                                        // the upper teeth
        const float z = -7.1f + 0.9f * float(i);
        enemyABox(p, -2.5f, -0.9f, z, -2.0f, -0.2f, z + 0.4f, enemyABone);
        enemyABox(p, 2.0f, -0.9f, z, 2.5f, -0.2f, z + 0.4f, enemyABone);
    }
    return enemyABounded(p);
}

WQ_CONTENT ModelPlan enemyAJaw() {
    ModelPlan p;
    enemyABox(p, -2.4f, -2.2f, -5.9f, 2.4f, -0.2f, 0.6f, enemyADark);
    enemyABox(p, -2.0f, -2.25f, -5.5f, 2.0f, -1.4f, 0.0f, enemyABelly);
    for (int i = 0; i < 4; ++i) {
        const float z = -5.6f + 1.0f * float(i);
        enemyABox(p, -2.2f, -0.2f, z, -1.7f, 0.5f, z + 0.4f, enemyABone);
        enemyABox(p, 1.7f, -0.2f, z, 2.2f, 0.5f, z + 0.4f, enemyABone);
    }
    return enemyABounded(p);
}

// A limb hanging from its joint along -y.
WQ_CONTENT ModelPlan enemyALimb(float length, float half, EnemyAColour c) {
    ModelPlan p;
    enemyABox(p, -half, -length, -half, half, 0.4f, half, c);
    return enemyABounded(p);
}

WQ_CONTENT ModelPlan enemyAClaw() {
    ModelPlan p;
    enemyABox(p, -1.5f, -7.0f, -1.5f, 1.5f, 0.3f, 1.5f, enemyAHide);    // the forearm
    enemyABox(p, -1.9f, -8.6f, -1.9f, 1.9f, -7.0f, 1.7f, enemyADark);   // the hand
    for (int i = 0; i < 3; ++i) {                                        // three claws curling forward
        const float x = -1.4f + 1.2f * float(i);
        enemyABox(p, x, -11.2f, -1.9f, x + 0.45f, -8.6f, -1.3f, enemyABone);
        enemyABox(p, x, -11.8f, -2.9f, x + 0.45f, -11.2f, -1.3f, enemyABone);
    }
    return enemyABounded(p);
}

WQ_CONTENT ModelPlan enemyAThigh() {
    ModelPlan p;
    enemyABox(p, -2.0f, -enemy_a_thigh_length, -2.2f, 2.0f, 0.8f, 2.0f, enemyAHide);
    return enemyABounded(p);
}

WQ_CONTENT ModelPlan enemyAShin() {
    ModelPlan p;
    enemyABox(p, -1.3f, -enemy_a_shin_length, -1.3f, 1.3f, 0.5f, 1.3f, enemyAHide);
    enemyABox(p, -0.5f, -1.5f, -2.2f, 0.5f, 0.6f, -1.3f, enemyABone);   // a spur below the knee
    return enemyABounded(p);
}

// The foot: its sole enemy_a_ankle_drop below its origin, the toes forward.
WQ_CONTENT ModelPlan enemyAFoot() {
    ModelPlan p;
    enemyABox(p, -1.7f, -enemy_a_ankle_drop, -3.9f, 1.7f, 0.6f, 1.7f, enemyADark);
    for (int i = 0; i < 3; ++i) {
        const float x = -1.5f + 1.15f * float(i);
        enemyABox(p, x, -enemy_a_ankle_drop, -5.0f, x + 0.5f, -0.6f, -3.9f, enemyABone);
    }
    return enemyABounded(p);
}

WQ_CONTENT ModelPlan enemyATail() {
    ModelPlan p;
    enemyABox(p, -1.7f, -1.6f, 0.0f, 1.7f, 1.5f, 8.0f, enemyAHide);
    enemyABox(p, -1.0f, -1.9f, 8.0f, 1.0f, 0.6f, 15.0f, enemyAHide);
    enemyABox(p, -0.4f, 0.6f, 2.0f, 0.4f, 2.2f, 12.0f, enemyADark);
    return enemyABounded(p);
}

WQ_CONTENT ModelPlan enemyAPelvis() {
    ModelPlan p;
    enemyABox(p, -4.6f, -2.6f, -3.0f, 4.6f, 2.2f, 3.4f, enemyAHide);
    enemyABox(p, -3.6f, -2.8f, -3.2f, 3.6f, 0.5f, -3.0f, enemyABelly);
    return enemyABounded(p);
}

// Pulse model `i` of the sequence (0 = 770, the smallest): a heart in the chest's hollow,
// swelling and glowing hotter toward the last.
WQ_CONTENT ModelPlan enemyAPulse(std::uint32_t i) {
    const float t = float(i) / float(enemy_a_pulse_last - enemy_a_pulse_first);
    const float h = 1.1f + 1.3f * t, y = kEnemyAHeartY;
    const EnemyAColour hot = { 0.75f + 0.25f * t, 0.10f + 0.45f * t, 0.08f + 0.12f * t };
    ModelPlan p;
    enemyABox(p, -h, y - h, -5.15f, h, y + h, -4.7f, hot);
    enemyABox(p, -0.45f * h, y - 0.45f * h, -5.25f, 0.45f * h, y + 0.45f * h, -5.15f, { 1.0f, 0.8f, 0.35f });
    return enemyABounded(p);
}

// Shutter model `i` (0 = 805, shut): two bone plates over the hollow that slide apart as `i`
// grows, each half the hollow's width; open, they lie beside it.
WQ_CONTENT ModelPlan enemyAShutter(std::uint32_t i) {
    const float t = float(i) / float(enemy_a_shutter_last - enemy_a_shutter_first);
    const float w = kEnemyAHollowHalf + 0.2f, y0 = kEnemyAHeartY - w, y1 = kEnemyAHeartY + w, s = w * t;
    ModelPlan p;
    enemyABox(p, -w - s, y0, -5.65f, -s, y1, -5.35f, enemyAPlate);
    enemyABox(p, s, y0, -5.65f, w + s, y1, -5.35f, enemyAPlate);
    enemyABox(p, -s - 0.25f, y0, -5.72f, -s, y1, -5.65f, enemyADark);   // the meeting edges
    enemyABox(p, s, y0, -5.72f, s + 0.25f, y1, -5.65f, enemyADark);
    return enemyABounded(p);
}

WQ_CONTENT ModelPlan enemyAModel(std::uint32_t id) {
    if (id >= enemy_a_pulse_first && id <= enemy_a_pulse_last) return enemyAPulse(id - enemy_a_pulse_first);
    if (id >= enemy_a_shutter_first && id <= enemy_a_shutter_last) return enemyAShutter(id - enemy_a_shutter_first);
    switch (s32(id) - s32(enemy_a_first_part_model) + 1) {
    case enemy_a_bone_chest: return enemyAChest();
    case enemy_a_bone_head: return enemyAHead();
    case enemy_a_bone_jaw: return enemyAJaw();
    case enemy_a_bone_arm_right:
    case enemy_a_bone_arm_left: return enemyALimb(8.5f, 1.9f, enemyAHide);
    case enemy_a_bone_claw_right:
    case enemy_a_bone_claw_left: return enemyAClaw();
    case enemy_a_bone_tail: return enemyATail();
    case enemy_a_bone_pelvis: return enemyAPelvis();
    case enemy_a_bone_thigh_a:
    case enemy_a_bone_thigh_b: return enemyAThigh();
    case enemy_a_bone_shin_a:
    case enemy_a_bone_shin_b: return enemyAShin();
    case enemy_a_bone_foot_a:
    case enemy_a_bone_foot_b: return enemyAFoot();
    default: break;
    }
    throw std::runtime_error("enemy A model " + std::to_string(id) + " has no shape");
}

// The defeats' group: a ring of foam about the floating body and the spray over it.
WQ_CONTENT ModelPlan enemyADefeatModel(std::uint32_t id) {
    ModelPlan p;
    if (id == enemy_a_foam_model) {
        for (int k = 0; k < 12; ++k) {
            const double a = 6.283185307179586 * k / 12.0;
            const float x = float(14.0 * std::sin(a)), z = float(14.0 * std::cos(a));
            enemyABox(p, x - 2.0f, 0.0f, z - 2.0f, x + 2.0f, 0.4f, z + 2.0f, enemyAFoam);
        }
    } else if (id == enemy_a_spray_model) {
        for (int k = 0; k < 6; ++k) {
            const float x = -6.0f + 2.4f * float(k), y = 2.0f + float((k * 5) % 7);
            enemyABox(p, x, y, -0.5f, x + 0.8f, y + 0.8f, 0.5f, enemyAFoam);
        }
    } else {
        throw std::runtime_error("enemy A defeat model " + std::to_string(id) + " has no shape");
    }
    return enemyABounded(p);
}

WQ_CONTENT wqfix::HabItemInput enemyAPackItem() {
    std::vector<std::vector<std::uint8_t>> models;
    for (u32 id : enemy_a_model_ids) models.push_back(writeModel(enemyAModel(id)));
    return { enemy_a_pack_name, lzPackItem(writeModelPack(models)) };
}

WQ_CONTENT wqfix::HabItemInput enemyADefeatPackItem() {
    std::vector<std::vector<std::uint8_t>> models;
    for (u32 id : enemy_a_defeat_model_ids) models.push_back(writeModel(enemyADefeatModel(id)));
    return { enemy_a_defeat_pack_name, lzPackItem(writeModelPack(models)) };
}

// ---- Motions ---------------------------------------------------------------------------------

// A whole-body pose as offsets from the stance, in turns: a positive x turn swings a hanging
// limb forward (toward -z), tips an upright part and the root back, and lifts the snout.
struct EnemyAPose {
    float x = 0, y = enemy_a_hip_height, z = 0;   // the root
    double tilt = 0, turn = 0;                     // the root about x (back) and y
    double lean = 0;                               // the chest (negative: forward)
    double head = 0, jaw = 0;                      // snout up; jaw open (positive)
    double arm_r = 0, arm_l = 0, claws = 0, spread = 0;
    double thigh_a = 0, thigh_b = 0, shin_a = 0, shin_b = 0;
    double tail = 0;
};

WQ_CONTENT void enemyAAdd(MotionFrame& f, int bone, int axis, double turns) {
    auto& a = f.angles[std::size_t(bone)][std::size_t(axis)];
    a = std::int16_t(a + angleOf(turns));
}

// Standing: the chest a little forward, the knees a little bent, the arms hanging before it.
WQ_CONTENT MotionFrame enemyAPoseFrame(std::uint32_t bones, const EnemyAPose& p) {
    MotionFrame f;
    f.angles.resize(bones);
    f.root[0] = p.x, f.root[1] = p.y, f.root[2] = p.z;
    enemyAAdd(f, enemy_a_bone_root, 0, p.tilt);
    enemyAAdd(f, enemy_a_bone_root, 1, p.turn);
    enemyAAdd(f, enemy_a_bone_chest, 0, -0.03 + p.lean);
    enemyAAdd(f, enemy_a_bone_head, 0, 0.03 + p.head);
    enemyAAdd(f, enemy_a_bone_jaw, 0, -p.jaw);
    enemyAAdd(f, enemy_a_bone_arm_right, 0, 0.03 + p.arm_r);
    enemyAAdd(f, enemy_a_bone_arm_left, 0, 0.03 + p.arm_l);
    enemyAAdd(f, enemy_a_bone_arm_right, 2, 0.03 + p.spread);
    enemyAAdd(f, enemy_a_bone_arm_left, 2, -0.03 - p.spread);
    enemyAAdd(f, enemy_a_bone_claw_right, 0, 0.05 + p.claws);
    enemyAAdd(f, enemy_a_bone_claw_left, 0, 0.05 + p.claws);
    enemyAAdd(f, enemy_a_bone_tail, 0, 0.02 + p.tail);
    enemyAAdd(f, enemy_a_bone_thigh_a, 0, 0.04 + p.thigh_a);
    enemyAAdd(f, enemy_a_bone_thigh_b, 0, 0.04 + p.thigh_b);
    enemyAAdd(f, enemy_a_bone_shin_a, 0, -0.08 + p.shin_a);
    enemyAAdd(f, enemy_a_bone_shin_b, 0, -0.08 + p.shin_b);
    // The feet stay level with the ground: they undo what thigh and shin turned.
    enemyAAdd(f, enemy_a_bone_foot_a, 0, 0.04 - p.thigh_a - p.shin_a - p.tilt);
    enemyAAdd(f, enemy_a_bone_foot_b, 0, 0.04 - p.thigh_b - p.shin_b - p.tilt);
    return f;
}

WQ_CONTENT EnemyAPose enemyACrouch(float drop = 5.0f) {
    EnemyAPose p;
    p.y = enemy_a_hip_height - drop;
    p.lean = -0.08;
    p.thigh_a = p.thigh_b = 0.025 * drop;
    p.shin_a = p.shin_b = -0.05 * drop;
    p.arm_r = p.arm_l = 0.06;
    return p;
}
WQ_CONTENT EnemyAPose enemyARoaring() {
    EnemyAPose p;
    p.lean = 0.05;
    p.head = 0.07;
    p.jaw = 0.11;
    p.arm_r = p.arm_l = 0.08;
    p.spread = 0.1;
    p.claws = 0.06;
    return p;
}
WQ_CONTENT EnemyAPose enemyALyingBack(float y) {
    EnemyAPose p;
    p.y = y;
    p.tilt = 0.24;
    p.arm_r = p.arm_l = 0.12;
    p.spread = 0.14;
    p.thigh_a = 0.08, p.thigh_b = 0.12;
    p.shin_a = p.shin_b = -0.1;
    p.head = -0.04;
    return p;
}
WQ_CONTENT EnemyAPose enemyAAt(EnemyAPose p, float y, float z) {
    p.y = y;
    p.z = z;
    return p;
}

struct EnemyAKey {
    int frame;   // motion frame
    EnemyAPose pose;
};

// The pose at motion frame t: eased between the keys around it, held before the first and after
// the last.
WQ_CONTENT EnemyAPose enemyAPoseAt(const std::vector<EnemyAKey>& keys, double t) {
    if (keys.empty()) return {};
    if (t <= keys.front().frame) return keys.front().pose;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const EnemyAKey &a = keys[i - 1], &b = keys[i];
        if (t > b.frame) continue;
        const double x = b.frame > a.frame ? (t - a.frame) / double(b.frame - a.frame) : 1.0;
        const double e = x * x * (3.0 - 2.0 * x);
        auto mix = [e](double u, double v) { return u + (v - u) * e; };
        const EnemyAPose &u = a.pose, &v = b.pose;
        EnemyAPose p;
        p.x = float(mix(u.x, v.x)), p.y = float(mix(u.y, v.y)), p.z = float(mix(u.z, v.z));
        p.tilt = mix(u.tilt, v.tilt), p.turn = mix(u.turn, v.turn), p.lean = mix(u.lean, v.lean);
        p.head = mix(u.head, v.head), p.jaw = mix(u.jaw, v.jaw);
        p.arm_r = mix(u.arm_r, v.arm_r), p.arm_l = mix(u.arm_l, v.arm_l), p.claws = mix(u.claws, v.claws);
        p.spread = mix(u.spread, v.spread);
        p.thigh_a = mix(u.thigh_a, v.thigh_a), p.thigh_b = mix(u.thigh_b, v.thigh_b);
        p.shin_a = mix(u.shin_a, v.shin_a), p.shin_b = mix(u.shin_b, v.shin_b);
        p.tail = mix(u.tail, v.tail);
        return p;
    }
    return keys.back().pose;
}

using EnemyAFrameFn = std::function<MotionFrame(std::uint32_t, std::uint32_t)>;

WQ_CONTENT EnemyAFrameFn enemyAKeyed(std::vector<EnemyAKey> keys) {
    return [keys = std::move(keys)](std::uint32_t d, std::uint32_t bones) {
        return enemyAPoseFrame(bones, enemyAPoseAt(keys, 2.0 * double(d)));   // a data frame is two motion frames
    };
}

WQ_CONTENT double enemyATurnSin(double t, double period) { return std::sin(6.283185307179586 * t / period); }

// Breathing on the spot (the pose `base`), one breath a motion.
WQ_CONTENT EnemyAFrameFn enemyABreathe(EnemyAPose base, int frames) {
    return [=](std::uint32_t d, std::uint32_t bones) {
        const double s = enemyATurnSin(2.0 * double(d), frames);
        EnemyAPose p = base;
        p.lean += 0.01 * s;
        p.head += 0.012 * s;
        p.jaw += 0.01 * (1.0 + s);
        p.tail += 0.02 * s;
        p.y -= float(0.15 * (1.0 + s));
        return enemyAPoseFrame(bones, p);
    };
}

// One stride a motion, the root moving `per_frame` a motion frame along -z (forward) or, with
// a negative value, back; leg A swings forward first. `heave` lowers the chest and rolls the arms.
WQ_CONTENT EnemyAFrameFn enemyAStride(int frames, float per_frame, double swing, double heave) {
    return [=](std::uint32_t d, std::uint32_t bones) {
        const double t = 2.0 * double(d), s = enemyATurnSin(t, frames), c = std::cos(6.283185307179586 * t / frames);
        EnemyAPose p;
        p.thigh_a = swing * s;
        p.thigh_b = -swing * s;
        p.shin_a = -0.8 * swing * (c > 0 ? c : 0);
        p.shin_b = -0.8 * swing * (c < 0 ? -c : 0);
        p.arm_r = 0.06 + 0.6 * swing * s;
        p.arm_l = 0.06 - 0.6 * swing * s;
        p.lean = -0.05 - heave;
        p.head = 0.02 + heave * 0.5;
        p.tail = 0.03 * s;
        p.turn = 0.01 * s;
        p.y = enemy_a_hip_height - float(0.6 * std::fabs(s));
        p.z = -per_frame * float(t);
        return enemyAPoseFrame(bones, p);
    };
}

// A flinch: the chest thrown back at `peak`, a hop of `hop` at its top, back to standing.
WQ_CONTENT EnemyAFrameFn enemyAFlinch(int frames, int peak, float hop) {
    EnemyAPose hit;
    hit.lean = 0.07;
    hit.head = -0.06;
    hit.jaw = 0.06;
    hit.arm_r = hit.arm_l = -0.05;
    hit.spread = 0.08;
    hit.y = enemy_a_hip_height + hop;
    return enemyAKeyed({ { 0, {} }, { peak, hit }, { frames - 8, enemyACrouch(1.5f) }, { frames, {} } });
}

// Every motion of the set by id.
WQ_CONTENT std::map<std::uint16_t, EnemyAFrameFn> enemyAMotionMakers() {
    std::map<std::uint16_t, EnemyAFrameFn> m;
    const EnemyAPose stand;
    const EnemyAPose low = enemyACrouch(6.0f);

    m[35] = enemyABreathe(stand, 60);
    m[36] = enemyABreathe(stand, 60);
    m[41] = enemyABreathe(enemyACrouch(1.0f), 50);
    EnemyAPose head_low = stand;
    head_low.head = -0.05, head_low.lean = -0.06;
    m[50] = enemyABreathe(head_low, 60);
    m[34] = enemyABreathe(enemyACrouch(8.0f), 60);
    // Treading water where it came up after its dive, until the view is on it and it wades off.
    m[37] = enemyABreathe(enemyACrouch(5.0f), 90);
    m[57] = enemyAKeyed({ { 0, stand }, { 25, enemyACrouch(7.0f) }, { 45, enemyACrouch(7.0f) }, { 60, stand } });

    // Gaits and walks, forward.
    m[21] = enemyAStride(90, 0.22f, 0.07, 0.02);
    m[22] = enemyAStride(110, 0.20f, 0.07, 0.0);
    m[25] = enemyAStride(110, 0.5f, 0.06, 0.0);
    m[26] = enemyAStride(100, 0.36f, 0.08, 0.03);
    m[27] = enemyAStride(60, 0.46f, 0.10, 0.06);
    m[28] = enemyAStride(80, 0.55f, 0.09, 0.04);
    m[44] = enemyAStride(90, 0.8f, 0.10, 0.0);   // wading off to a side after the dive, quickly
    m[45] = enemyAStride(130, 0.18f, 0.08, 0.05);
    m[52] = enemyAStride(120, 0.20f, 0.07, 0.02);
    // Backing off and staggering back.
    m[55] = enemyAStride(60, -0.8f, 0.09, -0.02);
    m[56] = enemyAStride(60, -0.26f, 0.06, -0.02);
    m[60] = enemyAStride(60, -0.22f, 0.09, -0.05);
    m[54] = enemyAKeyed({ { 0, stand }, { 30, [] { EnemyAPose p; p.turn = 0.04; p.thigh_a = 0.06; return p; }() },
                          { 60, stand } });

    // The roar, the rise and the appearances.
    m[31] = enemyAKeyed({ { 0, stand }, { 4, enemyACrouch(2.0f) }, { 8, enemyARoaring() }, { 20, enemyARoaring() },
                          { 24, stand } });
    m[40] = enemyAKeyed({ { 0, low }, { 45, stand }, { 60, enemyARoaring() }, { 85, enemyARoaring() }, { 100, stand } });
    EnemyAPose falling = enemyAAt(stand, enemy_a_hip_height + 40.0f, 0.0f);
    falling.thigh_a = 0.12, falling.thigh_b = 0.05, falling.shin_a = falling.shin_b = -0.14;
    falling.arm_r = falling.arm_l = 0.25, falling.spread = 0.12;
    m[47] = enemyAKeyed({ { 0, falling }, { 28, enemyAAt(falling, enemy_a_hip_height + 2.0f, 0.0f) },
                          { 32, enemyACrouch(7.0f) }, { 55, enemyACrouch(3.0f) }, { 70, stand } });
    EnemyAPose under = enemyACrouch(4.0f);
    under.y = -18.0f, under.lean = -0.15, under.arm_r = under.arm_l = 0.35;
    EnemyAPose climbing = enemyACrouch(5.0f);
    climbing.arm_r = climbing.arm_l = 0.3, climbing.lean = -0.12;
    m[58] = enemyAKeyed({ { 0, under }, { 10, enemyAAt(under, -8.0f, 0.0f) }, { 40, climbing }, { 70, stand } });
    EnemyAPose under_right = under;
    under_right.turn = -0.05;
    m[59] = enemyAKeyed({ { 0, under_right }, { 10, enemyAAt(under_right, -8.0f, 0.0f) }, { 40, climbing }, { 70, stand } });

    // Flinches.
    m[30] = enemyAFlinch(40, 10, 0.0f);
    m[32] = enemyAFlinch(60, 14, 2.0f);
    m[33] = enemyAFlinch(50, 10, 1.5f);
    m[43] = enemyAFlinch(40, 10, 0.0f);

    // The strike: the right arm high by 30, swung down through the hit at 60, back by 199.
    EnemyAPose raised = stand;
    raised.arm_r = 0.42, raised.lean = 0.04, raised.head = 0.04, raised.jaw = 0.06, raised.thigh_b = 0.05;
    EnemyAPose swung = stand;
    swung.arm_r = -0.02, swung.claws = 0.1, swung.lean = -0.11, swung.jaw = 0.1, swung.thigh_a = 0.09;
    swung.shin_a = -0.08, swung.y = enemy_a_hip_height - 1.5f, swung.z = -3.0f;
    m[51] = enemyAKeyed({ { 0, stand }, { 30, raised }, { 56, swung }, { 60, swung }, { 110, enemyAAt(swung, swung.y, -2.0f) },
                          { 170, stand }, { 199, stand } });

    // The leap: crouched for 35, off, tucked in the air by 65, legs down for the landing by 85,
    // landed and crouched by 110, standing by 150.
    EnemyAPose tucked = stand;
    tucked.thigh_a = tucked.thigh_b = 0.2, tucked.shin_a = tucked.shin_b = -0.3, tucked.arm_r = tucked.arm_l = 0.3;
    tucked.spread = 0.12, tucked.lean = -0.05, tucked.jaw = 0.08;
    EnemyAPose landing = stand;
    landing.arm_r = landing.arm_l = 0.38, landing.claws = 0.12, landing.lean = -0.1, landing.jaw = 0.12;
    m[53] = enemyAKeyed({ { 0, stand }, { 30, enemyACrouch(7.0f) }, { 38, stand }, { 65, tucked }, { 85, landing },
                          { 100, enemyACrouch(7.0f) }, { 130, enemyACrouch(2.0f) }, { 150, stand } });

    // The dive: crouched by 10, then a spring backward into the water.
    EnemyAPose arch = stand;
    arch.tilt = 0.2, arch.arm_r = arch.arm_l = 0.4, arch.y = enemy_a_hip_height + 12.0f, arch.z = 14.0f;
    m[38] = enemyAKeyed({ { 0, stand }, { 10, enemyACrouch(6.0f) }, { 25, arch },
                          { 40, [&] { EnemyAPose p = arch; p.tilt = 0.35; p.y = -22.0f; p.z = 28.0f; return p; }() } });

    // Knocked down and up again: thrown onto the back by 30; sitting up (42); to a crouch
    // (48); up and shaking the head (39).
    m[49] = enemyAKeyed({ { 0, stand }, { 12, [] { EnemyAPose p; p.tilt = 0.08; p.y = enemy_a_hip_height + 2.0f; p.arm_r = p.arm_l = 0.2; return p; }() },
                          { 30, enemyALyingBack(4.0f) }, { 40, enemyALyingBack(4.0f) } });
    EnemyAPose sitting = enemyALyingBack(8.0f);
    sitting.tilt = 0.07, sitting.thigh_a = sitting.thigh_b = 0.22, sitting.lean = -0.06;
    m[42] = enemyAKeyed({ { 0, enemyALyingBack(4.0f) }, { 22, sitting }, { 30, sitting } });
    m[48] = enemyAKeyed({ { 0, sitting }, { 20, enemyACrouch(8.0f) }, { 30, enemyACrouch(6.0f) } });
    EnemyAPose shake = stand;
    shake.head = -0.03, shake.turn = 0.02;
    m[39] = enemyAKeyed({ { 0, enemyACrouch(6.0f) }, { 24, enemyACrouch(3.0f) }, { 42, shake }, { 56, stand }, { 64, stand } });

    // The collapse: staggering, then falling back off the edge, the chest sinking far below
    // the feet; and floating on the back.
    EnemyAPose sway = stand;
    sway.lean = 0.08, sway.head = 0.1, sway.jaw = 0.12, sway.arm_r = sway.arm_l = 0.15, sway.spread = 0.1;
    EnemyAPose sunk = enemyALyingBack(-24.0f);
    sunk.z = 20.0f;
    m[29] = enemyAKeyed({ { 0, stand }, { 20, sway }, { 45, enemyAAt(enemyALyingBack(6.0f), 6.0f, 10.0f) }, { 70, sunk },
                          { 90, sunk } });
    m[46] = [](std::uint32_t d, std::uint32_t bones) {
        EnemyAPose p = enemyALyingBack(0.0f);
        const double s = enemyATurnSin(2.0 * double(d), 120);
        p.arm_r += 0.03 * s, p.arm_l -= 0.03 * s, p.head += 0.02 * s, p.tail += 0.04 * s;
        return enemyAPoseFrame(bones, p);
    };
    return m;
}

// The set's motions; a motion of the set's list with no maker is refused.
WQ_CONTENT wqfix::HabItemInput enemyAMotionSetItem() {
    const std::map<std::uint16_t, EnemyAFrameFn> makers = enemyAMotionMakers();
    std::map<std::uint16_t, std::vector<std::uint8_t>> out;
    for (std::uint16_t id : motionSetList(enemy_a_motion_set)) {
        const auto found = makers.find(id);
        if (found == makers.end() || motionTableFrameCount(id) <= 0)
            throw std::runtime_error("enemy A motion " + std::to_string(id) + " has no frames");
        out[id] = writeMotion(motionFrames(id, u16(enemy_a_model_type), found->second));
    }
    return motionSetItem(enemy_a_motion_set, out);
}

}  // namespace wqcontent
