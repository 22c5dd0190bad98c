// The mounted boss (src/actors/bosses/mounted_boss_content.h): the mount's and the rider's
// models, one pack for "POL.HAB", and their motions, one set for "MOT.HAB". Used by the
// data-pack generator and the tests; not part of the game.
//
// The mount is a dark winged beast of boxes with a pale saddle; its head frames open the jaw
// wider and wider (the speaking row opens it a little, the shouting row wide, with the teeth
// bared). The rider is a person in dull armour with a red plume on its helmet.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "human_pack.h"
#include "mounted_boss_content.h"

namespace wqcontent {

inline constexpr HumanColour mountHide = { 0.30f, 0.24f, 0.34f }, mountBelly = { 0.55f, 0.48f, 0.50f };
inline constexpr HumanColour mountWing = { 0.55f, 0.18f, 0.16f }, mountSaddle = { 0.85f, 0.78f, 0.55f };
inline constexpr HumanColour mountEye = { 1.0f, 0.85f, 0.1f }, mountTooth = { 0.95f, 0.95f, 0.9f };
inline constexpr HumanLook mountedRiderLook = {
    { 0.80f, 0.65f, 0.55f }, { 0.60f, 0.10f, 0.10f }, { 0.45f, 0.47f, 0.52f }, { 0.75f, 0.62f, 0.25f },
    { 0.40f, 0.42f, 0.46f }, { 0.28f, 0.22f, 0.18f }, { 0.15f, 0.12f, 0.10f }, true,
};

// Head frame k (732 + k): the jaw opens by `open` (0 shut .. 1 wide).
WQ_CONTENT ModelPlan mountHead(std::uint32_t k) {
    const float open = k <= 8 ? 0.12f * float(k >= 2 ? k - 2 : 0) : 0.55f + 0.08f * float(k - 9);
    ModelPlan p;
    humanBox(p, -1.6f, -0.6f, -3.6f, 1.6f, 1.8f, 0.6f, mountHide);                   // skull
    humanBox(p, -1.2f, -0.6f - 1.2f * open, -4.2f, 1.2f, -0.2f - 1.2f * open, -0.8f, mountBelly);   // jaw
    humanBox(p, -1.0f, -0.5f, -4.3f, 1.0f, -0.3f, -3.5f, mountTooth);                // upper teeth
    for (float x : { -1.0f, 1.0f }) {
        humanBox(p, x - 0.35f, 0.7f, -3.65f, x + 0.35f, 1.2f, -3.55f, mountEye);
        humanBox(p, x - 0.2f, 1.8f, -0.4f, x + 0.2f, 3.2f, 0.2f, mountBelly);        // horns
    }
    return humanBounded(p);
}

WQ_CONTENT ModelPlan mountModel(std::uint32_t id) {
    ModelPlan p;
    if (id >= mount_head_first && id <= mount_head_last) return mountHead(id - 732);
    switch (id) {
    case mount_wing_right:
    case mount_wing_left: {
        const float s = id == mount_wing_right ? 1.0f : -1.0f;
        humanBox(p, std::fmin(0.0f, 13.0f * s), -0.2f, -2.5f, std::fmax(0.0f, 13.0f * s), 0.2f, 3.5f, mountWing);
        humanBox(p, std::fmin(0.0f, 6.0f * s), -0.3f, -3.0f, std::fmax(0.0f, 6.0f * s), 0.3f, -2.3f, mountHide);   // the arm
        break;
    }
    case 749: case 750: case 752: case 753:
        humanBox(p, -0.7f, -4.0f, -0.7f, 0.7f, 0.3f, 0.7f, mountHide);
        humanBox(p, -0.9f, -4.6f, -1.4f, 0.9f, -3.8f, 0.6f, mountBelly);             // claws
        break;
    case 751:
        humanBox(p, -0.6f, -0.6f, 0.0f, 0.6f, 0.6f, 8.0f, mountHide);
        humanBox(p, -1.2f, -0.1f, 6.0f, 1.2f, 0.1f, 9.0f, mountWing);
        break;
    case mount_body_model:
        humanBox(p, -2.8f, -4.0f, -9.0f, 2.8f, -0.2f, 7.0f, mountHide);
        humanBox(p, -2.4f, -4.4f, -8.0f, 2.4f, -3.6f, 6.0f, mountBelly);
        humanBox(p, -2.0f, -0.2f, -1.8f, 2.0f, 0.4f, 1.8f, mountSaddle);
        break;
    default:
        for (std::uint32_t slot = 0; slot < human_model_count; ++slot)
            if (mounted_rider_model_ids.id[slot] == id) return humanModel(mountedRiderLook, slot);
        throw std::runtime_error("mounted boss model " + std::to_string(id) + " has no shape");
    }
    return humanBounded(p);
}

WQ_CONTENT wqfix::HabItemInput mountedBossPackItem() {
    std::vector<std::vector<std::uint8_t>> models;
    for (std::uint32_t id : mounted_boss_model_ids) models.push_back(writeModel(mountModel(id)));
    return { mounted_boss_pack_name, lzPackItem(writeModelPack(models)) };
}

// ---- Motions ---------------------------------------------------------------------------------

struct MountMove {
    double flaps;       // wing beats over the motion
    double beat;        // the beat's size (the front legs' z swing, which turns the wings)
    double head;        // head pitch (positive looks up)
    double lean;        // body pitch
    double rise;        // the root's lift over the motion
};

WQ_CONTENT MotionFrame mountFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last, const MountMove& m) {
    MotionFrame f;
    f.angles.resize(bones);
    const double t = double(d) / double(last ? last : 1);
    const double s = std::sin(humanTurn * m.flaps * t);
    f.angles[1][0] = angleOf(m.lean);
    f.angles[2][0] = angleOf(m.head + 0.01 * s);
    f.angles[3][2] = angleOf(-m.beat * s);
    f.angles[6][2] = angleOf(m.beat * s);
    f.angles[3][0] = f.angles[6][0] = angleOf(0.04 * s);
    f.angles[4][0] = f.angles[7][0] = angleOf(-0.08);      // hind legs tucked back
    f.angles[5][1] = angleOf(0.03 * s);                    // tail sway
    f.root[1] = float(0.6 * s + m.rise * t);
    return f;
}

WQ_CONTENT MountMove mountMoveOf(std::uint16_t motion) {
    switch (motion) {
    case 1089: case 1090: return { 1, 0.05, -0.06, motion == 1089 ? 0.05 : -0.05, 0 };      // flinches
    case 1091: return { 2, 0.02, -0.12, -0.08, -3.0 };                                         // death: wings fold, falls
    case 1104: return { 4, 0.16, -0.04, -0.06, 0 };                                            // the attack run's dive
    case 1095: case 1100: case 1101: return { 3, 0.14, 0.08, 0.06, 0 };                        // recoils
    case 1096: case 1099: case 1103: return { 3, 0.1, 0.1, 0.02, 0 };                          // roars and speeches
    default: return { 2, 0.1, 0.0, 0.0, 0 };                                                   // hovering
    }
}

// The rider's moods: from sitting still (0) to waving both arms (4).
WQ_CONTENT MotionFrame mountedRiderFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last, int mood) {
    MotionFrame f = humanStance(bones);
    f.root[1] = 1.2f;
    humanAdd(f, hb_thigh_r, 0, 0.22);
    humanAdd(f, hb_thigh_l, 0, 0.22);
    humanAdd(f, hb_thigh_r, 2, 0.06);
    humanAdd(f, hb_thigh_l, 2, -0.06);
    humanAdd(f, hb_shin_r, 0, -0.22);
    humanAdd(f, hb_shin_l, 0, -0.22);
    const double s = humanSin(d, last, 1 + mood);
    humanAdd(f, hb_arm_r, 0, 0.08 * mood + 0.02 * mood * s);
    humanAdd(f, hb_arm_l, 0, mood >= 3 ? 0.08 * mood - 0.02 * mood * s : 0.1);
    humanAdd(f, hb_body, 0, -0.01 * mood + 0.005 * s);
    humanAdd(f, hb_head, 1, 0.02 * s);
    return f;
}

WQ_CONTENT wqfix::HabItemInput mountedBossMotionSetItem() {
    std::map<std::uint16_t, std::vector<std::uint8_t>> out;
    for (std::uint16_t id : motionSetList(mounted_boss_motion_set)) {
        const std::int16_t frames = motionTableFrameCount(id);
        if (frames <= 0) throw std::runtime_error("mounted boss motion " + std::to_string(id) + " has no frames");
        const std::uint32_t last = motion_data_frames(frames) - 1;
        if (id >= mounted_boss_first_mount_motion && id <= mounted_boss_last_mount_motion) {
            const MountMove m = mountMoveOf(id);
            out[id] = writeMotion(motionFrames(id, u16(mounted_boss_mount_type),
                                               [&](std::uint32_t d, std::uint32_t b) { return mountFrame(d, b, last, m); }));
            continue;
        }
        int mood = -1;
        for (int k = 0; k < 5; ++k)
            if (mounted_boss_rider_motion_ids[k] == id) mood = k;
        if (mood < 0) throw std::runtime_error("mounted boss motion " + std::to_string(id) + " has no maker");
        // The class's mood order: motions 18, 16, 1105, 19, 20 for moods 0..4.
        static const int moodOf[5] = { 2, 1, 0, 3, 4 };
        out[id] = writeMotion(motionFrames(id, u16(mounted_boss_rider_model_type),
                                           [&](std::uint32_t d, std::uint32_t b) { return mountedRiderFrame(d, b, last, moodOf[mood]); }));
    }
    return motionSetItem(mounted_boss_motion_set, out);
}

}  // namespace wqcontent
