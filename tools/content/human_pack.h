// The living people (src/actors/humans/human_content.h): the survivor's and the window
// figure's models, one pack each for "POL.HAB", and their motions, one set each for
// "MOT.HAB". Used by the data-pack generator and the tests; not part of the game.
//
// A person is a few boxes on the zombie's proportions: skin, hair, clothes and shoes of its
// own colours, eyes that look ahead and a mouth that the face models open and twist.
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

#include "figure_pack.h"
#include "human_content.h"
#include "model_bank_tables.h"
#include "model_pack.h"
#include "motion_set_writer.h"

namespace wqcontent {

struct HumanColour {
    float r, g, b;
};
struct HumanLook {
    HumanColour skin, hair, top, trim, sleeve, trousers, shoe;
    bool long_hair;
};
// The survivor: a light-blue shirt with a white collar, rolled sleeves, jeans, white trainers.
inline constexpr HumanLook survivorLook = {
    { 0.93f, 0.75f, 0.60f }, { 0.33f, 0.21f, 0.11f }, { 0.45f, 0.65f, 0.92f }, { 0.97f, 0.97f, 0.97f },
    { 0.93f, 0.75f, 0.60f }, { 0.18f, 0.26f, 0.52f }, { 0.95f, 0.95f, 0.95f }, false,
};
// The window figure: a red jumper, long black hair, grey trousers.
inline constexpr HumanLook windowFigureLook = {
    { 0.90f, 0.72f, 0.58f }, { 0.08f, 0.07f, 0.07f }, { 0.82f, 0.14f, 0.12f }, { 0.96f, 0.90f, 0.80f },
    { 0.82f, 0.14f, 0.12f }, { 0.35f, 0.35f, 0.38f }, { 0.20f, 0.12f, 0.08f }, true,
};
inline constexpr HumanColour humanEyeWhite = { 0.97f, 0.97f, 0.95f };
inline constexpr HumanColour humanPupil = { 0.10f, 0.12f, 0.20f };
inline constexpr HumanColour humanMouth = { 0.45f, 0.10f, 0.10f };

WQ_CONTENT void humanBox(ModelPlan& plan, float x0, float y0, float z0, float x1, float y1, float z1, HumanColour c) {
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, c.r, c.g, c.b));
}

WQ_CONTENT ModelPlan humanBounded(ModelPlan plan) {
    VertexBox box;
    for (const ModelPart& p : plan.parts)
        for (const ModelBlock& b : p.blocks) box.add(b);
    box.sphere(plan.bounds);
    return plan;
}

WQ_CONTENT ModelPlan humanBody(const HumanLook& l) {
    ModelPlan plan;
    humanBox(plan, -2.0f, 0.0f, -1.1f, 2.0f, 5.2f, 1.1f, l.top);             // torso
    humanBox(plan, -0.6f, 5.2f, -0.55f, 0.6f, 5.7f, 0.55f, l.skin);          // neck
    humanBox(plan, -1.3f, 4.6f, -1.18f, -0.1f, 5.2f, -1.1f, l.trim);         // the collar's two wings
    humanBox(plan, 0.1f, 4.6f, -1.18f, 1.3f, 5.2f, -1.1f, l.trim);
    humanBox(plan, -0.12f, 0.3f, -1.16f, 0.12f, 4.6f, -1.1f, l.trim);        // the button strip
    return humanBounded(plan);
}

// Face f: 0 calm; 1..4 the mouth opening wider (talking, shouting); 5..9 the eyes screwing
// shut and the mouth stretching into a grimace.
WQ_CONTENT ModelPlan humanHead(const HumanLook& l, int face) {
    ModelPlan plan;
    humanBox(plan, -1.1f, 0.0f, -1.1f, 1.1f, 2.6f, 1.1f, l.skin);
    humanBox(plan, -1.18f, 2.2f, -1.18f, 1.18f, 2.85f, 1.18f, l.hair);       // the crown
    humanBox(plan, -1.18f, l.long_hair ? -1.2f : 0.9f, 0.7f, 1.18f, 2.6f, 1.22f, l.hair);   // the back
    humanBox(plan, -0.15f, 1.0f, -1.3f, 0.15f, 1.5f, -1.1f, l.skin);         // the nose
    const float shut = face >= 5 ? float(face - 4) / 5.0f : 0.0f;
    const float eyeLo = 1.5f + 0.14f * shut, eyeHi = 1.9f - 0.14f * shut;
    for (float x : { -0.55f, 0.55f }) {
        humanBox(plan, x - 0.28f, eyeLo, -1.16f, x + 0.28f, eyeHi, -1.1f, shut < 1.0f ? humanEyeWhite : l.skin);
        if (shut < 0.6f) humanBox(plan, x - 0.1f, eyeLo + 0.05f, -1.2f, x + 0.1f, eyeHi - 0.05f, -1.16f, humanPupil);
        humanBox(plan, x - 0.32f, 2.0f - 0.1f * shut, -1.16f, x + 0.32f, 2.12f - 0.1f * shut, -1.12f, l.hair);   // brows
    }
    if (face == 0) {
        humanBox(plan, -0.45f, 0.62f, -1.16f, 0.45f, 0.74f, -1.1f, humanMouth);
    } else if (face <= 4) {
        const float h = 0.15f + 0.15f * float(face), w = 0.35f + 0.05f * float(face);
        humanBox(plan, -w, 0.8f - h, -1.16f, w, 0.8f, -1.1f, humanMouth);
    } else {
        const float w = 0.45f + 0.08f * float(face - 5);
        humanBox(plan, -w, 0.5f, -1.16f, w, 0.85f, -1.1f, humanMouth);
        humanBox(plan, -w + 0.05f, 0.62f, -1.2f, w - 0.05f, 0.74f, -1.16f, humanEyeWhite);   // clenched teeth
    }
    return humanBounded(plan);
}

// The face plate of a person whose face is a bone of its own, worn on the head in the head's
// measures: eyes and brows. 0 calm; 1 startled (eyes wide, brows high); 2 grim (eyes narrowed
// under brows slanting down to the nose). The calm and grim brows lie on the forehead below the
// hairline; the startled ones climb into the fringe, so that plate bares a band of forehead in
// `skin` behind them, or they would vanish into hair of their own colour.
WQ_CONTENT ModelPlan humanFacePlate(HumanColour eye, HumanColour pupil, HumanColour brow, HumanColour skin, int expression) {
    ModelPlan plan;
    const float open = expression == 1 ? 0.3f : expression == 2 ? -0.12f : 0.0f;
    const float eyeLo = 1.5f - 0.5f * open, eyeHi = 1.9f + 0.5f * open;
    if (expression == 1) humanBox(plan, -1.0f, eyeHi + 0.03f, -1.24f, 1.0f, 2.62f, -1.21f, skin);
    const float browFront = expression == 1 ? -1.28f : -1.2f;   // in front of the bared forehead
    for (float x : { -0.55f, 0.55f }) {
        humanBox(plan, x - 0.3f, eyeLo, -1.17f, x + 0.3f, eyeHi, -1.1f, eye);
        humanBox(plan, x - 0.11f, eyeLo + 0.05f, -1.21f, x + 0.11f, eyeHi - 0.05f, -1.17f, pupil);
        const float browY = expression == 1 ? 2.35f : 2.05f;
        if (expression == 2) {   // the inner half lower, toward the nose
            const float innerLo = x < 0 ? x : x - 0.34f, outerLo = x < 0 ? x - 0.34f : x;
            humanBox(plan, outerLo, browY, -1.2f, outerLo + 0.34f, browY + 0.14f, -1.12f, brow);
            humanBox(plan, innerLo, browY - 0.14f, -1.2f, innerLo + 0.34f, browY, -1.12f, brow);
        } else if (expression == 1) {   // arched: the inner half higher, thick enough to read
            const float innerLo = x < 0 ? x : x - 0.34f, outerLo = x < 0 ? x - 0.34f : x;
            humanBox(plan, outerLo, browY - 0.04f, browFront, outerLo + 0.34f, browY + 0.14f, -1.24f, brow);
            humanBox(plan, innerLo, browY + 0.02f, browFront, innerLo + 0.34f, browY + 0.2f, -1.24f, brow);
        } else {
            humanBox(plan, x - 0.34f, browY, browFront, x + 0.34f, browY + 0.14f, -1.12f, brow);
        }
    }
    return humanBounded(plan);
}

// Lids in `skin` come down in front of a face plate's eyes, `shut` sixths of the way (0 open, 6
// shut over the widest eyes a plate has).
WQ_CONTENT void humanLids(ModelPlan& plan, HumanColour skin, int shut) {
    if (shut <= 0) return;
    const float top = 2.06f, bottom = top - 0.74f * float(shut > 6 ? 6 : shut) / 6.0f;
    for (float x : { -0.55f, 0.55f }) humanBox(plan, x - 0.34f, bottom, -1.26f, x + 0.34f, top, -1.21f, skin);
}

// A limb hanging from its bone along -y, `length` long and `half` thick; a cuff in `end` at its
// far end when the two colours differ.
WQ_CONTENT ModelPlan humanLimb(float length, float half, HumanColour c, HumanColour end) {
    ModelPlan plan;
    humanBox(plan, -half, -length, -half, half, 0.2f, half, c);
    if (c.r != end.r || c.g != end.g || c.b != end.b)
        humanBox(plan, -half - 0.05f, -length, -half - 0.05f, half + 0.05f, -length + 0.5f, half + 0.05f, end);
    return humanBounded(plan);
}

WQ_CONTENT ModelPlan humanHand(const HumanLook& l) {
    ModelPlan plan;
    humanBox(plan, -0.4f, -1.1f, -0.45f, 0.4f, 0.0f, 0.3f, l.skin);
    humanBox(plan, -0.5f, -0.9f, -0.55f, -0.3f, -0.2f, -0.25f, l.skin);     // the thumb
    return humanBounded(plan);
}

WQ_CONTENT ModelPlan humanHips(const HumanLook& l) {
    ModelPlan plan;
    humanBox(plan, -1.9f, -1.4f, -1.05f, 1.9f, 0.6f, 1.05f, l.trousers);
    humanBox(plan, -1.95f, 0.2f, -1.1f, 1.95f, 0.6f, 1.1f, { 0.25f, 0.16f, 0.08f });   // the belt
    humanBox(plan, -0.3f, 0.22f, -1.16f, 0.3f, 0.58f, -1.1f, { 0.8f, 0.7f, 0.3f });    // its buckle
    return humanBounded(plan);
}

WQ_CONTENT ModelPlan humanFoot(const HumanLook& l) {
    ModelPlan plan;
    humanBox(plan, -0.6f, -0.2f, -1.8f, 0.6f, 0.5f, 0.6f, l.shoe);
    humanBox(plan, -0.62f, -0.25f, -1.85f, 0.62f, -0.1f, 0.65f, { 0.3f, 0.3f, 0.3f });   // the sole
    return humanBounded(plan);
}

// The model of a slot of a person's block (human_model_slot; the faces follow the head).
WQ_CONTENT ModelPlan humanModel(const HumanLook& l, std::uint32_t slot) {
    if (slot >= human_face_first - 1 && slot < human_face_first - 1 + human_faces)
        return humanHead(l, int(slot - (human_face_first - 1)));
    for (s16 bone = 1; bone < s16(human_bones); ++bone) {
        if (human_model_slot(bone) != slot) continue;
        switch (bone) {
        case 1: return humanBody(l);
        case 3: case 6: return humanLimb(3.3f, 0.55f, l.top, l.top);            // sleeves
        case 4: case 7: return humanLimb(3.0f, 0.45f, l.sleeve, l.skin);        // forearms, skin at the wrist
        case 5: case 8: return humanHand(l);
        case 9: return humanHips(l);
        case 10: case 13: return humanLimb(4.2f, 0.75f, l.trousers, l.trousers);
        case 11: case 14: return humanLimb(3.6f, 0.6f, l.trousers, l.trousers);
        default: return humanFoot(l);
        }
    }
    throw std::out_of_range("a person's model block has " + std::to_string(human_model_count) + " slots");
}

WQ_CONTENT std::vector<std::vector<std::uint8_t>> humanModels(const HumanLook& l) {
    std::vector<std::vector<std::uint8_t>> models;
    for (std::uint32_t slot = 0; slot < human_model_count; ++slot) models.push_back(writeModel(humanModel(l, slot)));
    return models;
}

WQ_CONTENT wqfix::HabItemInput survivorPackItem() {
    return { survivor_pack_name, lzPackItem(writeModelPack(humanModels(survivorLook))) };
}
WQ_CONTENT wqfix::HabItemInput windowFigurePackItem() {
    return { window_figure_pack_name, lzPackItem(writeModelPack(humanModels(windowFigureLook))) };
}

// ---- Motions ---------------------------------------------------------------------------------

inline constexpr double humanTurn = 6.283185307179586;

enum : int {
    hb_root = 0, hb_body, hb_head, hb_arm_r, hb_forearm_r, hb_hand_r, hb_arm_l, hb_forearm_l, hb_hand_l,
    hb_hips, hb_thigh_r, hb_shin_r, hb_foot_r, hb_thigh_l, hb_shin_l, hb_foot_l,
};

// A hanging limb turned by a positive x angle swings forward (-z); the upright body and head
// turned so lean back. A positive z angle swings a hanging limb toward +x (out for the right
// arm, in for the left).
WQ_CONTENT void humanAdd(MotionFrame& f, int bone, int axis, double turns) {
    auto& a = f.angles[std::size_t(bone)][std::size_t(axis)];
    a = std::int16_t(a + angleOf(turns));
}

// Standing upright, arms loose at the sides, the root at hip height.
WQ_CONTENT MotionFrame humanStance(std::uint32_t bones) {
    MotionFrame f;
    f.angles.resize(bones);
    f.root[1] = human_hip_height;
    humanAdd(f, hb_arm_r, 2, 0.02);
    humanAdd(f, hb_arm_l, 2, -0.02);
    humanAdd(f, hb_forearm_r, 0, 0.02);
    humanAdd(f, hb_forearm_l, 0, 0.02);
    return f;
}

// Both arms raised over the head, spread by `spread` turns.
WQ_CONTENT void humanArmsUp(MotionFrame& f, double raise, double spread) {
    humanAdd(f, hb_arm_r, 0, raise);
    humanAdd(f, hb_arm_l, 0, raise);
    humanAdd(f, hb_arm_r, 2, spread);
    humanAdd(f, hb_arm_l, 2, -spread);
}

WQ_CONTENT double humanSin(std::uint32_t d, std::uint32_t last, double cycles) {
    return std::sin(humanTurn * cycles * double(d) / double(last ? last : 1));
}

// Standing and breathing.
WQ_CONTENT MotionFrame humanStandFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = humanStance(bones);
    const double s = humanSin(d, last, 1);
    humanAdd(f, hb_body, 0, 0.005 * s);
    humanAdd(f, hb_head, 1, 0.01 * s);
    humanAdd(f, hb_arm_r, 0, 0.006 * s);
    humanAdd(f, hb_arm_l, 0, -0.006 * s);
    f.root[1] = human_hip_height - 0.04f * float(1.0 + s);
    return f;
}

// A stride over the motion: legs against arms, the root moving `per_frame` a data frame along -z;
// the run leans the body forward and bends the elbows.
WQ_CONTENT MotionFrame humanStrideFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last, float per_frame, double swing,
                                    bool run) {
    MotionFrame f = humanStance(bones);
    const double s = humanSin(d, last, 1);
    humanAdd(f, hb_thigh_r, 0, swing * s);
    humanAdd(f, hb_thigh_l, 0, -swing * s);
    humanAdd(f, hb_shin_r, 0, -(run ? 0.16 : 0.07) * (s > 0 ? s : 0));
    humanAdd(f, hb_shin_l, 0, -(run ? 0.16 : 0.07) * (s < 0 ? -s : 0));
    humanAdd(f, hb_arm_r, 0, -0.8 * swing * s);
    humanAdd(f, hb_arm_l, 0, 0.8 * swing * s);
    if (run) {
        humanAdd(f, hb_forearm_r, 0, 0.16);
        humanAdd(f, hb_forearm_l, 0, 0.16);
        humanAdd(f, hb_body, 0, -0.03);
        humanAdd(f, hb_head, 0, 0.02);
    }
    humanAdd(f, hb_body, 1, 0.012 * s);
    f.root[1] = human_hip_height - (run ? 0.5f : 0.2f) * float(std::fabs(s));
    f.root[2] = -per_frame * float(d);
    return f;
}

// Waving for help: both arms over the head swinging from side to side, twice a motion.
WQ_CONTENT MotionFrame humanWaveFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last, double cycles) {
    MotionFrame f = humanStance(bones);
    const double s = humanSin(d, last, cycles);
    humanArmsUp(f, 0.42, 0.05);
    humanAdd(f, hb_arm_r, 2, 0.06 * s);
    humanAdd(f, hb_arm_l, 2, 0.06 * s);
    humanAdd(f, hb_forearm_r, 2, 0.05 * s);
    humanAdd(f, hb_forearm_l, 2, 0.05 * s);
    humanAdd(f, hb_body, 2, -0.01 * s);
    humanAdd(f, hb_head, 0, 0.03);   // looking up a little
    return f;
}

// Crouched low with the arms folded over the head, trembling.
WQ_CONTENT MotionFrame humanCowerFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = humanStance(bones);
    const double shake = 0.004 * humanSin(d, last, 5);
    for (int thigh : { hb_thigh_r, hb_thigh_l }) humanAdd(f, thigh, 0, 0.2);
    for (int shin : { hb_shin_r, hb_shin_l }) humanAdd(f, shin, 0, -0.3);
    for (int foot : { hb_foot_r, hb_foot_l }) humanAdd(f, foot, 0, 0.1);
    humanAdd(f, hb_body, 0, -0.08 + shake);
    humanAdd(f, hb_head, 0, -0.06);
    humanArmsUp(f, 0.36, -0.06);
    humanAdd(f, hb_forearm_r, 0, 0.18);
    humanAdd(f, hb_forearm_l, 0, 0.18);
    f.root[1] = 5.3f;
    return f;
}

// Shot down: a jolt back, a fall onto the back by the data frame `fall`, and lying still.
WQ_CONTENT MotionFrame humanShotFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t fall) {
    MotionFrame f = humanStance(bones);
    const double x = d >= fall ? 1.0 : double(d) / double(fall);
    const double e = x * x * (3.0 - 2.0 * x);
    humanAdd(f, hb_root, 0, 0.25 * e);
    humanAdd(f, hb_body, 0, 0.04 * std::sin(3.141592653589793 * x));   // thrown back while falling
    humanAdd(f, hb_arm_r, 2, 0.16 * e);
    humanAdd(f, hb_arm_l, 2, -0.16 * e);
    humanAdd(f, hb_head, 0, 0.03 * e);
    humanAdd(f, hb_thigh_r, 2, 0.03 * e);
    humanAdd(f, hb_thigh_l, 2, -0.03 * e);
    humanAdd(f, hb_shin_r, 0, -0.05 * e);
    f.root[1] = human_hip_height + float((1.4 - double(human_hip_height)) * e);
    return f;
}

// Pulled about by zombies: braced legs, the body twisting, the arms pushing them off in turn.
WQ_CONTENT MotionFrame humanStruggleFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = humanStance(bones);
    const double s = humanSin(d, last, 2), c = std::cos(humanTurn * 2.0 * double(d) / double(last ? last : 1));
    humanAdd(f, hb_thigh_r, 2, 0.04);
    humanAdd(f, hb_thigh_l, 2, -0.04);
    humanAdd(f, hb_body, 1, 0.06 * s);
    humanAdd(f, hb_body, 0, 0.03);
    humanAdd(f, hb_head, 1, -0.05 * s);
    humanAdd(f, hb_arm_r, 0, 0.2 + 0.07 * s);
    humanAdd(f, hb_arm_l, 0, 0.2 - 0.07 * s);
    humanAdd(f, hb_forearm_r, 0, 0.08 + 0.05 * c);
    humanAdd(f, hb_forearm_l, 0, 0.08 - 0.05 * c);
    f.root[0] = 0.3f * float(s);
    return f;
}

// Looking about: the head and shoulders turning left and right, one hand shading the eyes
// when `shade` is set.
WQ_CONTENT MotionFrame humanLookFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last, bool shade) {
    MotionFrame f = humanStance(bones);
    const double s = humanSin(d, last, 1);
    humanAdd(f, hb_head, 1, 0.1 * s);
    humanAdd(f, hb_body, 1, 0.03 * s);
    if (shade) {
        humanAdd(f, hb_arm_r, 0, 0.3);
        humanAdd(f, hb_arm_r, 2, -0.06);
        humanAdd(f, hb_forearm_r, 0, 0.2);
    }
    return f;
}

// Calling with one hand: the right arm held out, the hand curling back toward the body.
WQ_CONTENT MotionFrame humanBeckonFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = humanStance(bones);
    const double curl = 0.5 * (1.0 - std::cos(humanTurn * double(d) / double(last ? last : 1)));
    humanAdd(f, hb_arm_r, 0, 0.2);
    humanAdd(f, hb_forearm_r, 0, 0.08 + 0.14 * curl);
    humanAdd(f, hb_hand_r, 0, 0.06 * curl);
    humanAdd(f, hb_head, 0, -0.02);
    return f;
}

// Leaning on the rail: bent forward with both forearms on it, breathing slowly.
WQ_CONTENT MotionFrame humanLeanFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = humanStance(bones);
    const double s = humanSin(d, last, 1);
    humanAdd(f, hb_body, 0, -0.06 + 0.004 * s);
    humanAdd(f, hb_head, 0, 0.03);
    for (int arm : { hb_arm_r, hb_arm_l }) humanAdd(f, arm, 0, 0.12);
    for (int forearm : { hb_forearm_r, hb_forearm_l }) humanAdd(f, forearm, 0, 0.12);
    humanAdd(f, hb_head, 1, 0.03 * s);
    return f;
}

// Sitting down on the sill: the hips sink and the thighs come level over the motion.
WQ_CONTENT MotionFrame humanSitFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = humanStance(bones);
    const double x = double(d) / double(last ? last : 1), e = x * x * (3.0 - 2.0 * x);
    for (int thigh : { hb_thigh_r, hb_thigh_l }) humanAdd(f, thigh, 0, 0.24 * e);
    for (int shin : { hb_shin_r, hb_shin_l }) humanAdd(f, shin, 0, -0.24 * e);
    for (int arm : { hb_arm_r, hb_arm_l }) humanAdd(f, arm, 0, 0.06 * e);
    humanAdd(f, hb_body, 0, -0.02 * e);
    f.root[1] = human_hip_height - float(3.6 * e);
    return f;
}

// Pointing down at the street with the right arm, the gesture pressed twice.
WQ_CONTENT MotionFrame humanPointFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = humanStance(bones);
    const double s = humanSin(d, last, 2);
    humanAdd(f, hb_arm_r, 0, 0.17 + 0.02 * s);
    humanAdd(f, hb_arm_r, 2, -0.02);
    humanAdd(f, hb_forearm_r, 0, -0.02);
    humanAdd(f, hb_body, 0, -0.03);
    humanAdd(f, hb_head, 0, -0.04);
    return f;
}

// A hop with both arms up, to be seen.
WQ_CONTENT MotionFrame humanHopFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = humanStance(bones);
    const double up = std::sin(3.141592653589793 * double(d) / double(last ? last : 1));
    humanArmsUp(f, 0.4, 0.06 + 0.03 * up);
    for (int shin : { hb_shin_r, hb_shin_l }) humanAdd(f, shin, 0, -0.04 * (1.0 - up));
    f.root[1] = human_hip_height + float(1.4 * up);
    return f;
}

// Turning round to call to someone behind, a hand at the mouth, and back.
WQ_CONTENT MotionFrame humanCallBackFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = humanStance(bones);
    const double turn = std::sin(3.141592653589793 * double(d) / double(last ? last : 1));
    humanAdd(f, hb_body, 1, 0.16 * turn);
    humanAdd(f, hb_head, 1, 0.12 * turn);
    humanAdd(f, hb_arm_r, 0, 0.22 * turn);
    humanAdd(f, hb_arm_r, 2, -0.06 * turn);
    humanAdd(f, hb_forearm_r, 0, 0.26 * turn);
    return f;
}

// Sobbing: the face hidden in both hands, the head down, the shoulders shaking.
WQ_CONTENT MotionFrame humanSobFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = humanStance(bones);
    const double shake = humanSin(d, last, 4);
    humanAdd(f, hb_head, 0, -0.05);
    humanAdd(f, hb_body, 0, -0.03 + 0.006 * shake);
    humanAdd(f, hb_arm_r, 0, 0.17);
    humanAdd(f, hb_arm_l, 0, 0.17);
    humanAdd(f, hb_arm_r, 2, -0.05);
    humanAdd(f, hb_arm_l, 2, 0.05);
    humanAdd(f, hb_forearm_r, 0, 0.27);
    humanAdd(f, hb_forearm_l, 0, 0.27);
    return f;
}

// A nervous start at a noise: a jolt upright, head up, hands snatched to the chest by the data
// frame `jolt`; then hunched over, the head turning slowly from side to side.
WQ_CONTENT MotionFrame humanStartFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last, std::uint32_t jolt) {
    MotionFrame f = humanStance(bones);
    const std::uint32_t since = d > jolt ? d - jolt : 0, rest = last > jolt ? last - jolt : 1;
    const double in = d >= jolt ? 1.0 : double(d) / double(jolt ? jolt : 1);
    const double settle = double(since) / double(rest);
    const double snap = in * (1.0 - 0.6 * settle);   // the jolt fades into the hunch
    humanAdd(f, hb_body, 0, 0.03 * snap - 0.05 * settle);
    humanAdd(f, hb_head, 0, 0.04 * snap - 0.03 * settle);
    humanAdd(f, hb_head, 1, 0.09 * settle * humanSin(since, rest, 1));
    for (int arm : { hb_arm_r, hb_arm_l }) humanAdd(f, arm, 0, 0.12 * in);
    for (int forearm : { hb_forearm_r, hb_forearm_l }) humanAdd(f, forearm, 0, 0.22 * in);
    humanAdd(f, hb_arm_r, 2, -0.04 * in);
    humanAdd(f, hb_arm_l, 2, 0.04 * in);
    f.root[1] = human_hip_height - float(0.4 * settle);
    return f;
}

// Fretting: the hands held together in front, wringing, while the head and shoulders turn to
// glance back over the right shoulder twice.
WQ_CONTENT MotionFrame humanFretFrame(std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f = humanStance(bones);
    const double wring = humanSin(d, last, 4);
    const double glance = std::max(0.0, humanSin(d, last, 2));
    for (int arm : { hb_arm_r, hb_arm_l }) humanAdd(f, arm, 0, 0.1);
    humanAdd(f, hb_arm_r, 2, -0.05);
    humanAdd(f, hb_arm_l, 2, 0.05);
    humanAdd(f, hb_forearm_r, 0, 0.2 + 0.02 * wring);
    humanAdd(f, hb_forearm_l, 0, 0.2 - 0.02 * wring);
    humanAdd(f, hb_body, 1, 0.05 * glance);
    humanAdd(f, hb_head, 1, 0.14 * glance);
    humanAdd(f, hb_body, 0, -0.02);
    return f;
}

using HumanFrameFn = std::function<MotionFrame(std::uint32_t data_frame, std::uint32_t bones)>;

WQ_CONTENT std::uint32_t humanLast(std::uint16_t id) { return motion_data_frames(motionTableFrameCount(id)) - 1; }

WQ_CONTENT std::map<std::uint16_t, HumanFrameFn> survivorMotionMakers() {
    std::map<std::uint16_t, HumanFrameFn> m;
    const auto L = humanLast;
    m[survivor_motion_stand] = [=](std::uint32_t d, std::uint32_t b) { return humanStandFrame(d, b, L(survivor_motion_stand)); };
    m[survivor_motion_walk] = [=](std::uint32_t d, std::uint32_t b) {
        return humanStrideFrame(d, b, L(survivor_motion_walk), 0.35f, 0.08, false);
    };
    m[survivor_motion_run] = [=](std::uint32_t d, std::uint32_t b) {
        return humanStrideFrame(d, b, L(survivor_motion_run), 0.8f, 0.13, true);
    };
    m[survivor_motion_wave] = [=](std::uint32_t d, std::uint32_t b) { return humanWaveFrame(d, b, L(survivor_motion_wave), 2); };
    m[survivor_motion_cower] = [=](std::uint32_t d, std::uint32_t b) { return humanCowerFrame(d, b, L(survivor_motion_cower)); };
    m[survivor_motion_shot] = [=](std::uint32_t d, std::uint32_t b) { return humanShotFrame(d, b, 20); };
    m[survivor_motion_struggle] = [=](std::uint32_t d, std::uint32_t b) {
        return humanStruggleFrame(d, b, L(survivor_motion_struggle));
    };
    m[survivor_motion_look] = [=](std::uint32_t d, std::uint32_t b) { return humanLookFrame(d, b, L(survivor_motion_look), false); };
    m[survivor_motion_start] = [=](std::uint32_t d, std::uint32_t b) { return humanStartFrame(d, b, L(survivor_motion_start), 6); };
    m[survivor_motion_fret] = [=](std::uint32_t d, std::uint32_t b) { return humanFretFrame(d, b, L(survivor_motion_fret)); };
    return m;
}

WQ_CONTENT std::map<std::uint16_t, HumanFrameFn> windowFigureMotionMakers() {
    std::map<std::uint16_t, HumanFrameFn> m;
    const auto L = humanLast;
    m[window_figure_wave] = [=](std::uint32_t d, std::uint32_t b) { return humanWaveFrame(d, b, L(window_figure_wave), 1); };
    m[window_figure_beckon] = [=](std::uint32_t d, std::uint32_t b) { return humanBeckonFrame(d, b, L(window_figure_beckon)); };
    m[window_figure_lean] = [=](std::uint32_t d, std::uint32_t b) { return humanLeanFrame(d, b, L(window_figure_lean)); };
    m[window_figure_look] = [=](std::uint32_t d, std::uint32_t b) { return humanLookFrame(d, b, L(window_figure_look), true); };
    m[window_figure_sit] = [=](std::uint32_t d, std::uint32_t b) { return humanSitFrame(d, b, L(window_figure_sit)); };
    m[window_figure_point] = [=](std::uint32_t d, std::uint32_t b) { return humanPointFrame(d, b, L(window_figure_point)); };
    m[window_figure_hop] = [=](std::uint32_t d, std::uint32_t b) { return humanHopFrame(d, b, L(window_figure_hop)); };
    m[window_figure_call_back] = [=](std::uint32_t d, std::uint32_t b) {
        return humanCallBackFrame(d, b, L(window_figure_call_back));
    };
    m[window_figure_sob] = [=](std::uint32_t d, std::uint32_t b) { return humanSobFrame(d, b, L(window_figure_sob)); };
    return m;
}

// The motions of `set` for `model_type` from `makers`. A motion of the set's list with no maker
// or no frames is refused: a script or sequence would play it.
WQ_CONTENT std::map<std::uint16_t, std::vector<std::uint8_t>> humanMotionsFrom(std::uint16_t set, std::uint16_t model_type,
                                                                          const std::map<std::uint16_t, HumanFrameFn>& makers) {
    std::map<std::uint16_t, std::vector<std::uint8_t>> out;
    for (std::uint16_t id : motionSetList(set)) {
        const auto found = makers.find(id);
        if (found == makers.end() || motionTableFrameCount(id) <= 0)
            throw std::runtime_error("motion " + std::to_string(id) + " has no frames");
        out[id] = writeMotion(motionFrames(id, model_type, found->second));
    }
    return out;
}

WQ_CONTENT wqfix::HabItemInput survivorMotionSetItem() {
    return motionSetItem(survivor_motion_set,
                         humanMotionsFrom(survivor_motion_set, u16(survivor_model_type), survivorMotionMakers()));
}
WQ_CONTENT wqfix::HabItemInput windowFigureMotionSetItem() {
    return motionSetItem(window_figure_motion_set,
                         humanMotionsFrom(window_figure_motion_set, u16(window_figure_model_type), windowFigureMotionMakers()));
}

}  // namespace wqcontent
