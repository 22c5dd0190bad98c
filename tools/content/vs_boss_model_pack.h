// The VS Boss menu's presenter and level marker (src/stage/modes/vs_presenter_content.h): the
// host's part models (group 197) and motions (set 48), and the marker's model (group 315).
// Used by the data-pack generator and the tests; not part of the game.
//
// The host is a zombie in a dark suit: green face and hands, a white shirt front, a red bow tie,
// slicked hair, red eyes on its face bone. It stands upright, arms at its sides, and sways; it
// looks round at the cards and points at them with the card it holds.
#pragma once
#include "content_linkage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "figure_face_pack.h"
#include "tutorial_instructor_motions.h"
#include "vs_presenter_content.h"
#include "zombie_pack.h"

namespace wqcontent {

inline constexpr ZombieColour vsSuit = { 0.12f, 0.12f, 0.16f };
inline constexpr ZombieColour vsShirt = { 0.92f, 0.92f, 0.88f };
inline constexpr ZombieColour vsTie = { 0.85f, 0.08f, 0.08f };
inline constexpr ZombieColour vsHair = { 0.06f, 0.06f, 0.08f };
inline constexpr ZombieColour vsGold = { 1.0f, 0.8f, 0.15f };

WQ_CONTENT HumanColour vsHuman(ZombieColour c) { return { c.r, c.g, c.b }; }

// The head with its slicked hair and a wide grin of teeth, the mouth below them opened 0..6;
// the eyes are the face's.
WQ_CONTENT ModelPlan vsHostHead(int opening) {
    ModelPlan plan;
    zombieBox(plan, -1.1f, 0.0f, -1.15f, 1.1f, 2.6f, 1.1f, zombieSkin);
    zombieBox(plan, -0.7f, 0.5f, -1.2f, 0.7f, 0.8f, -1.12f, vsShirt);
    if (opening > 0) zombieBox(plan, -0.6f, 0.5f - 0.08f * float(opening), -1.19f, 0.6f, 0.5f, -1.12f, { 0.25f, 0.05f, 0.05f });
    zombieBox(plan, -1.15f, 2.3f, -1.2f, 1.15f, 2.8f, 1.15f, vsHair);
    zombieBounds(plan);
    return plan;
}

// The face worn on bone 5: red eyes under black brows, by expression (humanFacePlate).
WQ_CONTENT ModelPlan vsHostFace(int expression) {
    return humanFacePlate(vsHuman(zombieEye), vsHuman(vsHair), vsHuman(vsHair), vsHuman(zombieSkin), expression);
}

// The right forearm with the hand at its end holding a gold card (the hand's bone is the face).
WQ_CONTENT ModelPlan vsHostCardArm() {
    ModelPlan plan = zombieLimb(3.0f, 0.5f, vsSuit, 0, 1, false);
    zombieBox(plan, -0.4f, -4.2f, -0.5f, 0.4f, -3.0f, 0.3f, zombieSkin);
    zombieBox(plan, -0.1f, -5.6f, -1.6f, 0.1f, -3.4f, 0.2f, vsGold);
    zombieBounds(plan);
    return plan;
}

WQ_CONTENT ModelPlan vsHostPart(s16 bone) {
    ModelPlan plan;
    switch (bone) {
    case zombie_bone_body:
        zombieBox(plan, -2.0f, 0.0f, -1.1f, 2.0f, 5.2f, 1.1f, vsSuit);
        zombieBox(plan, -0.8f, 1.2f, -1.16f, 0.8f, 5.2f, -1.1f, vsShirt);     // the shirt front
        zombieBox(plan, -0.9f, 4.5f, -1.24f, 0.9f, 5.1f, -1.14f, vsTie);      // the bow tie
        zombieBox(plan, -0.7f, 5.2f, -0.6f, 0.7f, 5.6f, 0.6f, zombieSkin);
        break;
    case zombie_bone_head: return vsHostHead(0);
    case zombie_bone_upper_arm_right:
    case zombie_bone_upper_arm_left: return zombieLimb(3.3f, 0.55f, vsSuit, 0, 1, false);
    case zombie_bone_forearm_right: return vsHostCardArm();
    case zombie_bone_forearm_left: return zombieLimb(3.0f, 0.5f, vsSuit, 0, 1, false);
    case zombie_bone_hand_right: return vsHostFace(0);
    case zombie_bone_hand_left: return zombieHand(0, 1);
    case zombie_bone_hips:
        zombieBox(plan, -1.9f, -1.4f, -1.05f, 1.9f, 0.6f, 1.05f, vsSuit);
        break;
    case zombie_bone_thigh_right:
    case zombie_bone_thigh_left: return zombieLimb(4.2f, 0.75f, vsSuit, 0, 1, false);
    case zombie_bone_shin_right:
    case zombie_bone_shin_left: return zombieLimb(3.6f, 0.6f, vsSuit, 0, 1, false);
    default: return zombieFoot();
    }
    zombieBounds(plan);
    return plan;
}

// A part grown to the host's size (vs_presenter_scale) about its bone.
WQ_CONTENT ModelPlan vsHostScaled(ModelPlan plan) { return planScaled(std::move(plan), vs_presenter_scale); }

WQ_CONTENT std::vector<std::vector<std::uint8_t>> vsHostModels() {
    std::vector<std::vector<std::uint8_t>> models;
    for (s16 bone = 1; bone < s16(vs_presenter_bones); ++bone) models.push_back(writeModel(vsHostScaled(vsHostPart(bone))));
    const auto skin = HumanColour{ zombieSkin.r, zombieSkin.g, zombieSkin.b };
    addFigureFaceExtras(models, vs_presenter_face, { vsHostFace, vsHostHead, skin, vs_presenter_scale });
    return models;
}
WQ_CONTENT wqfix::HabItemInput vsHostPackItem() { return { vs_presenter_pack_name, lzPackItem(writeModelPack(vsHostModels())) }; }

// The level marker: a gold star of two crossed bars and a square, about three units across,
// lying in the view plane so it reads as a star when it does not turn.
WQ_CONTENT ModelPlan vsMarker() {
    ModelPlan plan;
    zombieBox(plan, -1.5f, -0.35f, -0.35f, 1.5f, 0.35f, 0.35f, vsGold);
    zombieBox(plan, -0.35f, -1.5f, -0.35f, 0.35f, 1.5f, 0.35f, vsGold);
    zombieBox(plan, -0.8f, -0.8f, -0.3f, 0.8f, 0.8f, 0.3f, { 1.0f, 0.9f, 0.4f });
    zombieBounds(plan);
    return plan;
}
WQ_CONTENT wqfix::HabItemInput vsMarkerPackItem() { return { vs_marker_pack_name, lzPackItem(writeModelPack({ writeModel(vsMarker()) })) }; }
// The VS Boss result's group: no model (vs_presenter_content.h).
WQ_CONTENT wqfix::HabItemInput vsResultPackItem() { return { vs_result_pack_name, lzPackItem(writeModelPack({})) }; }

// ---- Motions --------------------------------------------------------------------------------

// Upright, arms at the sides, the head level, the root at the host's hip height.
WQ_CONTENT MotionFrame vsHostStance(std::uint32_t bones) {
    MotionFrame f;
    f.angles.resize(bones);
    f.root[1] = zombie_hip_height * vs_presenter_scale;
    f.angles[zombie_bone_upper_arm_right][2] = angleOf(0.015);
    f.angles[zombie_bone_upper_arm_left][2] = angleOf(-0.015);
    return f;
}

WQ_CONTENT MotionFrame vsHostIdleFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = vsHostStance(bones);
    const double s = std::sin(zombieTurn * double(d) / double(last));
    zombieAdd(f, zombie_bone_body, 2, 0.01 * s);
    zombieAdd(f, zombie_bone_head, 2, -0.015 * s);
    return f;
}

// A look round at the cards and back.
WQ_CONTENT MotionFrame vsHostTurnFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = vsHostStance(bones);
    const double t = std::sin(zombieTurn * 0.5 * double(d) / double(last));
    zombieAdd(f, zombie_bone_body, 1, 0.05 * t);
    zombieAdd(f, zombie_bone_head, 1, 0.08 * t);
    return f;
}

// The card arm raised toward the cards (`raise` 0..1 of the way up).
WQ_CONTENT MotionFrame vsHostPointFrame(std::uint32_t bones, double raise) {
    MotionFrame f = vsHostStance(bones);
    zombieAdd(f, zombie_bone_upper_arm_right, 0, 0.2 * raise);
    zombieAdd(f, zombie_bone_upper_arm_right, 2, 0.06 * raise);
    zombieAdd(f, zombie_bone_head, 1, 0.04 * raise);
    return f;
}

// The nervous motions of the people on the host's tree, in which a drop leaves the face
// (figure_faces_content.h). The flinch: the body and head snap back at once and settle.
WQ_CONTENT MotionFrame vsFlinchFrame(std::uint32_t d, std::uint32_t bones) {
    MotionFrame f = vsHostStance(bones);
    const double back = std::max(0.0, 1.0 - double(d) / 24.0);
    zombieAdd(f, zombie_bone_body, 0, -0.03 * back);
    zombieAdd(f, zombie_bone_head, 0, -0.05 * back);
    zombieAdd(f, zombie_bone_upper_arm_right, 2, 0.04 * back);
    zombieAdd(f, zombie_bone_upper_arm_left, 2, -0.04 * back);
    return f;
}
// The shrug: both shoulders up and down twice, the head sunk between them.
WQ_CONTENT MotionFrame vsShrugFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = vsHostStance(bones);
    const double up = std::fabs(std::sin(zombieTurn * double(d) / double(last)));
    zombieAdd(f, zombie_bone_upper_arm_right, 2, 0.05 * up);
    zombieAdd(f, zombie_bone_upper_arm_left, 2, -0.05 * up);
    zombieAdd(f, zombie_bone_head, 0, 0.03 * up);
    return f;
}
// The sweating: the head wags side to side, a swing ending at each frame a drop flies (38, 64
// and 88), the right hand half raised to the brow.
WQ_CONTENT MotionFrame vsSweatFrame(std::uint32_t d, std::uint32_t bones) {
    MotionFrame f = vsHostStance(bones);
    const double wag = std::sin(zombieTurn * (double(d) - 12.0) / 26.0);
    zombieAdd(f, zombie_bone_head, 1, 0.05 * wag);
    zombieAdd(f, zombie_bone_body, 1, 0.015 * wag);
    const double raise = std::min(1.0, double(d) / 20.0);
    zombieAdd(f, zombie_bone_upper_arm_right, 0, 0.15 * raise);
    return f;
}

WQ_CONTENT std::map<std::uint16_t, std::vector<std::uint8_t>> vsHostMotions() {
    auto last = [](std::uint16_t id) { return motion_data_frames(motionTableFrameCount(id)) - 1; };
    const u16 kind = u16(vs_presenter_kind);
    std::map<std::uint16_t, std::vector<std::uint8_t>> out;
    out[vs_motion_idle] = writeMotion(motionFrames(vs_motion_idle, kind, [=](std::uint32_t d, std::uint32_t b) {
        return vsHostIdleFrame(d, b, last(vs_motion_idle));
    }));
    out[vs_motion_turn] = writeMotion(motionFrames(vs_motion_turn, kind, [=](std::uint32_t d, std::uint32_t b) {
        return vsHostTurnFrame(d, b, last(vs_motion_turn));
    }));
    out[vs_motion_point] = writeMotion(motionFrames(vs_motion_point, kind, [=](std::uint32_t d, std::uint32_t b) {
        const double up = std::min(1.0, double(d) / 10.0);
        return vsHostPointFrame(b, up);
    }));
    out[vs_motion_point_back] = writeMotion(motionFrames(vs_motion_point_back, kind, [=](std::uint32_t d, std::uint32_t b) {
        return vsHostPointFrame(b, 1.0 - double(d) / double(last(vs_motion_point_back)));
    }));
    out[figure_motion_flinch] = writeMotion(motionFrames(figure_motion_flinch, kind, [=](std::uint32_t d, std::uint32_t b) {
        return vsFlinchFrame(d, b);
    }));
    out[figure_motion_shrug] = writeMotion(motionFrames(figure_motion_shrug, kind, [=](std::uint32_t d, std::uint32_t b) {
        return vsShrugFrame(d, b, last(figure_motion_shrug));
    }));
    out[figure_motion_sweat] = writeMotion(motionFrames(figure_motion_sweat, kind, [=](std::uint32_t d, std::uint32_t b) {
        return vsSweatFrame(d, b);
    }));
    addInstructorMotions(out);   // the tutorial's instructor wears kind 57, the same tree
    return out;
}
WQ_CONTENT wqfix::HabItemInput vsHostMotionSetItem() { return motionSetItem(vs_presenter_motion_set, vsHostMotions()); }

}  // namespace wqcontent
