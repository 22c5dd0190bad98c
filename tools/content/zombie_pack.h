// The common zombie's kind 0 (src/actors/zombies/zombie_content.h): its part models and their
// damaged copies in one model pack for "POL.HAB", and its motions in the zombie's motion set
// for "MOT.HAB". Used by the data-pack generator and the tests; not part of the game.
//
// Every part is a few boxes: grey-green skin, a torn brown shirt, dark trousers, a head with
// sunken red eyes. Each damage step darkens the part toward blood and opens a wider wound;
// the last model of a severable limb is its stump.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "figure_pack.h"
#include "model_bank_tables.h"
#include "model_pack.h"
#include "motion_set_writer.h"
#include "zombie_content.h"

namespace wqcontent {

struct ZombieColour {
    float r, g, b;
};
inline constexpr ZombieColour zombieSkin = { 0.50f, 0.62f, 0.42f };
inline constexpr ZombieColour zombieShirt = { 0.45f, 0.37f, 0.28f };
inline constexpr ZombieColour zombieTrousers = { 0.22f, 0.25f, 0.34f };
inline constexpr ZombieColour zombieShoe = { 0.14f, 0.11f, 0.09f };
inline constexpr ZombieColour zombieEye = { 0.75f, 0.08f, 0.05f };
inline constexpr ZombieColour zombieBlood = { 0.50f, 0.05f, 0.04f };

// Damage step s of n (0 = the first model): the colour a third of the way to blood at the
// last step.
WQ_CONTENT ZombieColour zombieDamaged(ZombieColour c, int step, int steps) {
    const float t = steps > 1 ? 0.35f * float(step) / float(steps - 1) : 0.0f;
    return { c.r + (zombieBlood.r - c.r) * t, c.g + (zombieBlood.g - c.g) * t, c.b + (zombieBlood.b - c.b) * t };
}

WQ_CONTENT void zombieBox(ModelPlan& plan, float x0, float y0, float z0, float x1, float y1, float z1, ZombieColour c) {
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, c.r, c.g, c.b));
}

// The bounds: the sphere round every part's box.
WQ_CONTENT void zombieBounds(ModelPlan& plan) {
    VertexBox box;
    for (const ModelPart& p : plan.parts)
        for (const ModelBlock& b : p.blocks) box.add(b);
    box.sphere(plan.bounds);
}

// A limb hanging from its bone along -y: `length` long, `half` thick. Damage opens a wound
// band on its front (-z) that widens with the step; a stump is the top third with a bloody end.
WQ_CONTENT ModelPlan zombieLimb(float length, float half, ZombieColour c, int step, int steps, bool stump) {
    ModelPlan plan;
    const ZombieColour shade = zombieDamaged(c, step, steps);
    if (stump) {
        const float cut = length * 0.35f;
        zombieBox(plan, -half, -cut, -half, half, 0.2f, half, shade);
        zombieBox(plan, -half * 0.8f, -cut - 0.25f, -half * 0.8f, half * 0.8f, -cut, half * 0.8f, zombieBlood);
    } else {
        zombieBox(plan, -half, -length, -half, half, 0.2f, half, shade);
        if (step > 0) {
            const float w = half * (0.3f + 0.15f * float(step)), mid = -length * 0.5f;
            zombieBox(plan, -w, mid - w, -half - 0.06f, w, mid + w, -half + 0.02f, zombieBlood);
        }
    }
    zombieBounds(plan);
    return plan;
}

WQ_CONTENT ModelPlan zombieBody(int step, int steps) {
    ModelPlan plan;
    const ZombieColour shirt = zombieDamaged(zombieShirt, step, steps), skin = zombieDamaged(zombieSkin, step, steps);
    zombieBox(plan, -2.0f, 0.0f, -1.1f, 2.0f, 5.2f, 1.1f, shirt);           // torso
    zombieBox(plan, -0.7f, 5.2f, -0.6f, 0.7f, 5.6f, 0.6f, skin);            // neck
    zombieBox(plan, -1.2f, 0.6f, -1.16f, -0.2f, 2.0f, -1.1f, skin);         // a tear in the shirt
    for (int i = 0; i < step; ++i) {                                         // wounds, one more a step
        const float x = -1.4f + 0.9f * float(i), y = 3.8f - 0.7f * float(i);
        zombieBox(plan, x, y, -1.18f, x + 0.6f, y + 0.6f, -1.1f, zombieBlood);
    }
    zombieBounds(plan);
    return plan;
}

WQ_CONTENT ModelPlan zombieHead(int step, int steps) {
    ModelPlan plan;
    const ZombieColour skin = zombieDamaged(zombieSkin, step, steps);
    zombieBox(plan, -1.1f, 0.0f, -1.15f, 1.1f, 2.6f, 1.1f, skin);
    zombieBox(plan, -0.75f, 1.45f, -1.22f, -0.25f, 1.85f, -1.12f, zombieEye);
    zombieBox(plan, 0.25f, 1.45f, -1.22f, 0.75f, 1.85f, -1.12f, zombieEye);
    zombieBox(plan, -0.6f, 0.5f, -1.2f, 0.6f, 0.85f, -1.12f, { 0.12f, 0.05f, 0.05f });   // the mouth
    zombieBox(plan, -1.15f, 2.3f, -1.0f, 1.15f, 2.75f, 1.15f, { 0.2f, 0.18f, 0.15f }); // hair
    if (step > 0) zombieBox(plan, 0.3f, 2.0f, -1.22f, 0.3f + 0.25f * float(step), 2.3f, -1.12f, zombieBlood);
    zombieBounds(plan);
    return plan;
}

WQ_CONTENT ModelPlan zombieHand(int step, int steps) {
    ModelPlan plan;
    zombieBox(plan, -0.4f, -1.2f, -0.5f, 0.4f, 0.0f, 0.3f, zombieDamaged(zombieSkin, step, steps));
    zombieBounds(plan);
    return plan;
}

WQ_CONTENT ModelPlan zombieHips() {
    ModelPlan plan;
    zombieBox(plan, -1.9f, -1.4f, -1.05f, 1.9f, 0.6f, 1.05f, zombieTrousers);
    zombieBox(plan, -1.95f, 0.2f, -1.1f, 1.95f, 0.6f, 1.1f, zombieShoe);   // the belt
    zombieBounds(plan);
    return plan;
}

WQ_CONTENT ModelPlan zombieFoot() {
    ModelPlan plan;
    zombieBox(plan, -0.6f, -0.2f, -1.9f, 0.6f, 0.5f, 0.6f, zombieShoe);
    zombieBounds(plan);
    return plan;
}

// Where a model id sits in the kind's tables: its part, and its look (0 the bone's own model,
// s + 1 the damage row's entry s), with the row's count of damage models and whether the row
// ends severable. Part -1: not a part model.
struct ZombieLook {
    int part = -1, look = 0, steps = 0;
    bool severable = false;
};
WQ_CONTENT ZombieLook zombieLookOf(u32 id) {
    ZombieLook l;
    for (int bone = 1; bone < int(zombie_kind0_bones); ++bone)
        if (zombie_kind0_first_model(s16(bone)) == id) l.part = bone;
    for (int part = 0; part < int(part_damage_part_count) && l.part < 0; ++part)
        for (int s = 0; s < int(part_damage_row_length); ++s)
            if (part_damage_kind0.row[part][s] > 2 && part_damage_kind0.row[part][s] == id) l.part = part, l.look = s + 1;
    if (l.part < 0) return l;
    const u16* row = part_damage_kind0.row[l.part];
    while (l.steps < int(part_damage_row_length) && row[l.steps] > 2) ++l.steps;
    l.severable = l.steps < int(part_damage_row_length) && row[l.steps] == 1;
    return l;
}

// The model of a part at a look: the body, head and limbs darken and open wounds with each
// damage step; the last model of a severable limb is its stump.
WQ_CONTENT ModelPlan zombiePartModel(int part, int look, int steps, bool severable) {
    const bool stump = severable && look == steps && look > 0;
    const int levels = steps + 1;
    switch (part) {
    case zombie_bone_body: return zombieBody(look, levels);
    case zombie_bone_head: return zombieHead(look, levels);
    case zombie_bone_upper_arm_right:
    case zombie_bone_upper_arm_left: return zombieLimb(3.3f, 0.55f, zombieShirt, look, levels, stump);
    case zombie_bone_forearm_right:
    case zombie_bone_forearm_left: return zombieLimb(3.0f, 0.45f, zombieSkin, look, levels, stump);
    case zombie_bone_hand_right:
    case zombie_bone_hand_left: return zombieHand(look, levels);
    case zombie_bone_hips: return zombieHips();
    case zombie_bone_thigh_right:
    case zombie_bone_thigh_left: return zombieLimb(4.2f, 0.75f, zombieTrousers, look, levels, stump);
    case zombie_bone_shin_right:
    case zombie_bone_shin_left: return zombieLimb(3.6f, 0.6f, zombieTrousers, look, levels, stump);
    default: return zombieFoot();
    }
}

// In the order of zombie_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> zombieModels() {
    std::vector<std::vector<std::uint8_t>> models;
    for (u32 id : zombie_model_ids) {
        const ZombieLook l = zombieLookOf(id);
        models.push_back(writeModel(zombiePartModel(l.part, l.look, l.steps, l.severable)));
    }
    return models;
}

WQ_CONTENT wqfix::HabItemInput zombiePackItem() { return { zombie_pack_name, lzPackItem(writeModelPack(zombieModels())) }; }

// ---- Motions ---------------------------------------------------------------------------------

inline constexpr double zombieTurn = 6.283185307179586;

// The zombie's own stance: arms raised forward (a positive x turn swings a hanging limb toward
// -z), elbows a little bent, the head hanging forward, the root at hip height.
WQ_CONTENT MotionFrame zombieStance(std::uint32_t bones) {
    MotionFrame f;
    f.angles.resize(bones);
    f.root[1] = zombie_hip_height;
    f.angles[zombie_bone_upper_arm_right][0] = angleOf(0.2);
    f.angles[zombie_bone_upper_arm_left][0] = angleOf(0.19);
    f.angles[zombie_bone_upper_arm_right][2] = angleOf(0.02);
    f.angles[zombie_bone_upper_arm_left][2] = angleOf(-0.02);
    f.angles[zombie_bone_forearm_right][0] = angleOf(0.03);
    f.angles[zombie_bone_forearm_left][0] = angleOf(0.04);
    f.angles[zombie_bone_head][0] = angleOf(-0.04);
    f.angles[zombie_bone_head][2] = angleOf(0.03);
    f.angles[zombie_bone_body][0] = angleOf(-0.02);
    return f;
}

WQ_CONTENT void zombieAdd(MotionFrame& f, int bone, int axis, double turns) {
    f.angles[std::size_t(bone)][std::size_t(axis)] = std::int16_t(f.angles[std::size_t(bone)][std::size_t(axis)] + angleOf(turns));
}

// Standing: a slow sway of the body and the arms. `phase` makes the two stands differ.
WQ_CONTENT MotionFrame zombieStandFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last, double phase) {
    MotionFrame f = zombieStance(bones);
    const double s = std::sin(zombieTurn * double(d) / double(last) + phase);
    zombieAdd(f, zombie_bone_body, 2, 0.012 * s);
    zombieAdd(f, zombie_bone_upper_arm_right, 0, 0.015 * s);
    zombieAdd(f, zombie_bone_upper_arm_left, 0, -0.015 * s);
    zombieAdd(f, zombie_bone_head, 2, -0.01 * s);
    f.root[1] = zombie_hip_height - 0.05f * float(1.0 + s);
    return f;
}

// Walking: one stride over the motion, the legs swinging and the shins bending on the way
// forward, the body rocking, the root moving `per_frame` a data frame along -z (the way the
// zombie looks) and bobbing. The last data frame is the first one a stride on: the walk loops.
WQ_CONTENT MotionFrame zombieWalkFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last, float per_frame, double swing) {
    MotionFrame f = zombieStance(bones);
    const double s = std::sin(zombieTurn * double(d) / double(last));
    zombieAdd(f, zombie_bone_thigh_right, 0, swing * s);
    zombieAdd(f, zombie_bone_thigh_left, 0, -swing * s);
    zombieAdd(f, zombie_bone_shin_right, 0, -0.08 * (s > 0 ? s : 0));
    zombieAdd(f, zombie_bone_shin_left, 0, -0.08 * (s < 0 ? -s : 0));
    zombieAdd(f, zombie_bone_foot_right, 0, 0.03 * s);
    zombieAdd(f, zombie_bone_foot_left, 0, -0.03 * s);
    zombieAdd(f, zombie_bone_body, 2, 0.02 * s);
    zombieAdd(f, zombie_bone_body, 1, 0.015 * s);
    zombieAdd(f, zombie_bone_upper_arm_right, 0, -0.02 * s);
    zombieAdd(f, zombie_bone_upper_arm_left, 0, 0.02 * s);
    f.root[1] = zombie_hip_height - 0.25f * float(std::fabs(s));
    f.root[2] = -per_frame * float(d);
    return f;
}

// A side step: the legs apart and together about z, the root moving along +x.
WQ_CONTENT MotionFrame zombieSideStepFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = zombieStance(bones);
    const double s = std::sin(zombieTurn * double(d) / double(last));
    zombieAdd(f, zombie_bone_thigh_right, 2, 0.04 * std::fabs(s));
    zombieAdd(f, zombie_bone_thigh_left, 2, -0.04 * std::fabs(s));
    zombieAdd(f, zombie_bone_body, 2, 0.015 * s);
    f.root[0] = 0.2f * float(d);
    return f;
}

// An attack: both arms raised high, then struck down at the hit frame with the body bent
// forward, then back to the stance. `hit` is the data frame of the blow.
WQ_CONTENT MotionFrame zombieAttackFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last, std::uint32_t hit) {
    MotionFrame f = zombieStance(bones);
    double raise, lean;
    if (d <= hit) {
        const double t = double(d) / double(hit);   // up until two thirds, then down fast
        raise = t < 0.67 ? 0.16 * (t / 0.67) : 0.16 - 0.3 * ((t - 0.67) / 0.33);
        lean = t < 0.67 ? 0.02 * (t / 0.67) : 0.02 - 0.08 * ((t - 0.67) / 0.33);
    } else {
        const double t = double(d - hit) / double(last - hit);
        raise = -0.14 * (1.0 - t);
        lean = -0.06 * (1.0 - t);
    }
    zombieAdd(f, zombie_bone_upper_arm_right, 0, raise);
    zombieAdd(f, zombie_bone_upper_arm_left, 0, raise);
    zombieAdd(f, zombie_bone_body, 0, lean);
    zombieAdd(f, zombie_bone_head, 0, -lean * 0.5);
    return f;
}

// A flinch: one body region jerked back and recovering over the motion.
struct ZombieFlinch {
    int bones[3];   // -1: none
    int axis;
    double turns;
};
WQ_CONTENT MotionFrame zombieFlinchFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last, const ZombieFlinch& flinch) {
    MotionFrame f = zombieStance(bones);
    const double x = double(d) / double(last);
    const double e = x < 0.2 ? x / 0.2 : (1.0 - x) / 0.8;   // fast out, slow back
    for (int b : flinch.bones)
        if (b >= 0) zombieAdd(f, b, flinch.axis, flinch.turns * e);
    if (flinch.bones[0] == zombie_bone_hips || flinch.bones[0] == zombie_bone_thigh_right || flinch.bones[0] == zombie_bone_thigh_left)
        f.root[1] = zombie_hip_height - float(0.8 * e);   // the legs give way a little
    return f;
}

// A death: the body topples about the root's `axis` by a quarter turn in `sign`'s direction
// over the first `fall` data frames and lies there, the root sinking to lying height; the
// limbs go slack.
WQ_CONTENT MotionFrame zombieDeathFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t fall, int axis, double sign) {
    MotionFrame f = zombieStance(bones);
    const double x = d >= fall ? 1.0 : double(d) / double(fall);
    const double e = x * x * (3.0 - 2.0 * x);
    zombieAdd(f, zombie_bone_root, axis, sign * 0.25 * e);
    zombieAdd(f, zombie_bone_upper_arm_right, 0, -0.12 * e);
    zombieAdd(f, zombie_bone_upper_arm_left, 0, -0.1 * e);
    zombieAdd(f, zombie_bone_upper_arm_right, 2, 0.08 * e);
    zombieAdd(f, zombie_bone_upper_arm_left, 2, -0.08 * e);
    zombieAdd(f, zombie_bone_head, 1, 0.06 * e);
    zombieAdd(f, zombie_bone_thigh_right, 2, 0.03 * e);
    zombieAdd(f, zombie_bone_thigh_left, 2, -0.03 * e);
    f.root[1] = zombie_hip_height + float((1.5 - double(zombie_hip_height)) * e);
    return f;
}

// The data frame of motion frame f.
WQ_CONTENT std::uint32_t zombieDataFrame(std::int32_t f) { return std::uint32_t(f / 2); }

// Kind 6's stoop over any frame of kind 0: the body bent well forward, the head lifted to look
// ahead, the knees bent a little lower.
WQ_CONTENT MotionFrame zombieStooped(MotionFrame f) {
    zombieAdd(f, zombie_bone_body, 0, -0.07);
    zombieAdd(f, zombie_bone_head, 0, 0.05);
    zombieAdd(f, zombie_bone_shin_right, 0, -0.03);
    zombieAdd(f, zombie_bone_shin_left, 0, -0.03);
    f.root[1] -= 0.6f;
    return f;
}

using ZombieFrameFn = std::function<MotionFrame(std::uint32_t data_frame, std::uint32_t bones)>;

// The set's other motions (zombie_entry_motions.h).
WQ_CONTENT void zombieEntryMotionMakers(std::map<std::uint16_t, ZombieFrameFn>& m, const std::function<std::uint32_t(std::uint16_t)>& last);
WQ_CONTENT void zombieBurstMotionMakers(std::map<std::uint16_t, ZombieFrameFn>& m);   // zombie_burst_pack.h

// Every motion of the set, by id.
WQ_CONTENT std::map<std::uint16_t, ZombieFrameFn> zombieMotionMakers() {
    auto last = [](std::uint16_t id) { return motion_data_frames(motionTableFrameCount(id)) - 1; };
    std::map<std::uint16_t, ZombieFrameFn> m;
    m[1013] = [=](std::uint32_t d, std::uint32_t b) { return zombieStandFrame(d, b, last(1013), 1.3); };
    m[299] = [=](std::uint32_t d, std::uint32_t b) { return zombieStandFrame(d, b, last(299), 0.0); };
    m[301] = [=](std::uint32_t d, std::uint32_t b) { return zombieWalkFrame(d, b, last(301), 0.17f, 0.07); };
    m[293] = [=](std::uint32_t d, std::uint32_t b) { return zombieWalkFrame(d, b, last(293), 0.4f, 0.09); };
    m[285] = [=](std::uint32_t d, std::uint32_t b) { return zombieSideStepFrame(d, b, last(285)); };
    m[282] = [=](std::uint32_t d, std::uint32_t b) { return zombieAttackFrame(d, b, last(282), zombieDataFrame(55)); };
    m[283] = [=](std::uint32_t d, std::uint32_t b) { return zombieAttackFrame(d, b, last(283), zombieDataFrame(38)); };
    m[1020] = [=](std::uint32_t d, std::uint32_t b) { return zombieAttackFrame(d, b, last(1020), zombieDataFrame(40)); };
    m[1022] = [=](std::uint32_t d, std::uint32_t b) { return zombieAttackFrame(d, b, last(1022), zombieDataFrame(30)); };
    // Kind 6: stooped stands, a shuffle and a quicker lurch, and the side step.
    m[zombie_kind6_stand] = [=](std::uint32_t d, std::uint32_t b) {
        return zombieStooped(zombieStandFrame(d, b, last(zombie_kind6_stand), 0.7));
    };
    m[zombie_kind6_stand_alt] = [=](std::uint32_t d, std::uint32_t b) {
        return zombieStooped(zombieStandFrame(d, b, last(zombie_kind6_stand_alt), 2.1));
    };
    m[zombie_kind6_walk] = [=](std::uint32_t d, std::uint32_t b) {
        return zombieStooped(zombieWalkFrame(d, b, last(zombie_kind6_walk), 0.15f, 0.06));
    };
    m[zombie_kind6_walk_alt] = [=](std::uint32_t d, std::uint32_t b) {
        return zombieStooped(zombieWalkFrame(d, b, last(zombie_kind6_walk_alt), 0.35f, 0.09));
    };
    m[zombie_kind6_side_step] = [=](std::uint32_t d, std::uint32_t b) {
        return zombieStooped(zombieSideStepFrame(d, b, last(zombie_kind6_side_step)));
    };
    const struct {
        std::uint16_t id;
        ZombieFlinch flinch;
    } flinches[] = {
        { 1017, { { zombie_bone_thigh_left, zombie_bone_shin_left, -1 }, 0, -0.05 } },
        { 1018, { { zombie_bone_thigh_right, zombie_bone_shin_right, -1 }, 0, -0.05 } },
        { 1031, { { zombie_bone_hips, -1, -1 }, 2, 0.04 } },
        { 1034, { { zombie_bone_head, -1, -1 }, 0, 0.09 } },
        { 1036, { { zombie_bone_upper_arm_left, zombie_bone_forearm_left, -1 }, 0, -0.12 } },
        { 1038, { { zombie_bone_upper_arm_right, zombie_bone_forearm_right, -1 }, 0, -0.12 } },
        { 1039, { { zombie_bone_body, zombie_bone_head, -1 }, 0, 0.05 } },
    };
    for (const auto& fl : flinches) {
        const std::uint16_t id = fl.id;
        const ZombieFlinch flinch = fl.flinch;
        m[id] = [=](std::uint32_t d, std::uint32_t b) { return zombieFlinchFrame(d, b, last(id), flinch); };
    }
    // Deaths: the fall ends at the first frame the body hits the ground.
    const struct {
        std::uint16_t id;
        std::int32_t ground;   // motion frame
        int axis;
        double sign;
    } deaths[] = {
        { 1042, 30, 0, 1 }, { 1043, 40, 0, 1 }, { 1044, 25, 0, 1 }, { 1045, 37, 0, 1 },
        { 1046, 48, 0, -1 }, { 1047, 48, 0, -1 }, { 1048, 41, 2, 1 }, { 1049, 39, 2, -1 },
    };
    for (const auto& death : deaths) {
        const std::uint32_t fall = zombieDataFrame(death.ground);
        const int axis = death.axis;
        const double sign = death.sign;
        m[death.id] = [=](std::uint32_t d, std::uint32_t b) { return zombieDeathFrame(d, b, fall, axis, sign); };
    }
    zombieEntryMotionMakers(m, last);
    zombieBurstMotionMakers(m);
    return m;
}

// The set's motions from `makers`. A motion of the set's list with no maker, or whose frame
// count gives it no frames, is refused: a zombie state would play it.
WQ_CONTENT std::map<std::uint16_t, std::vector<std::uint8_t>> zombieMotionsFrom(const std::map<std::uint16_t, ZombieFrameFn>& makers) {
    std::map<std::uint16_t, std::vector<std::uint8_t>> out;
    for (std::uint16_t id : motionSetList(motion_set_zombie)) {
        const auto found = makers.find(id);
        if (found == makers.end() || motionTableFrameCount(id) <= 0)
            throw std::runtime_error("zombie motion " + std::to_string(id) + " has no frames");
        out[id] = writeMotion(motionFrames(id, u16(zombie_kind0), found->second));
    }
    return out;
}
WQ_CONTENT std::map<std::uint16_t, std::vector<std::uint8_t>> zombieMotions() { return zombieMotionsFrom(zombieMotionMakers()); }

WQ_CONTENT wqfix::HabItemInput zombieMotionSetItem() { return motionSetItem(motion_set_zombie, zombieMotions()); }

}  // namespace wqcontent

#include "zombie_entry_motions.h"
#include "zombie_burst_pack.h"
