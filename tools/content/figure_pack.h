// The animated figure and the banner prop (src/framework/models/figure_content.h): their limb models in
// one model pack for "POL.HAB", their motions (a walk, an attack, the banner's sway) in the
// figure's motion set for "MOT.HAB", and the banner cloth's channel data. Used by the data-pack
// generator and the tests; not part of the game.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "channel_writer.h"
#include "figure_content.h"
#include "model_bank_tables.h"
#include "model_pack.h"
#include "motion_set_writer.h"

namespace wqcontent {

WQ_CONTENT ModelPlan figureBox(float x0, float y0, float z0, float x1, float y1, float z1, float r, float g, float b) {
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    ModelPlan plan;
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, r, g, b));
    sphereOfBox(lo, hi, plan.bounds);
    return plan;
}

// The banner's cloth: a strip hanging from the pole's top (see figure_content.h for the order).
WQ_CONTENT ModelPlan bannerCloth() {
    ModelPlan plan;
    ModelPart part;
    part.colour[1] = 0.9f, part.colour[2] = 0.15f, part.colour[3] = 0.1f;
    part.sphere[0] = 0.5f, part.sphere[1] = 1.75f, part.sphere[3] = 1.2f;
    ModelBlock strip;
    strip.flags = model_block_strip;
    strip.vertices = { { 0, 2, 0, 0, 0, -1, 0, 0 }, { 1, 2, 0, 0, 0, -1, 1, 0 },
                       { 0, 1.5f, 0, 0, 0, -1, 0, 1 }, { 1, 1.5f, 0, 0, 0, -1, 1, 1 } };
    part.blocks.push_back(strip);
    plan.parts.push_back(part);
    std::memcpy(plan.bounds, part.sphere, sizeof plan.bounds);
    return plan;
}

// In the order of figure_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> figureModels() {
    const float cloth[3] = { 0.25f, 0.35f, 0.8f }, dark[3] = { 0.25f, 0.25f, 0.3f }, skin[3] = { 0.9f, 0.7f, 0.55f };
    return {
        writeModel(figureBox(-0.22f, -0.1f, -0.1f, 0.22f, 0.05f, 0.1f, dark[0], dark[1], dark[2])),          // pelvis
        writeModel(figureBox(-0.25f, 0, -0.12f, 0.25f, 0.55f, 0.12f, cloth[0], cloth[1], cloth[2])),          // torso
        writeModel(figureBox(-0.12f, 0, -0.12f, 0.12f, 0.3f, 0.12f, skin[0], skin[1], skin[2])),             // head
        writeModel(figureBox(-0.06f, -0.6f, -0.06f, 0.06f, 0, 0.06f, cloth[0], cloth[1], cloth[2])),          // arms
        writeModel(figureBox(-0.06f, -0.6f, -0.06f, 0.06f, 0, 0.06f, cloth[0], cloth[1], cloth[2])),
        writeModel(figureBox(-0.08f, -0.45f, -0.08f, 0.08f, 0, 0.08f, dark[0], dark[1], dark[2])),            // left leg
        writeModel(figureBox(-0.07f, -0.45f, -0.07f, 0.07f, 0, 0.07f, skin[0], skin[1], skin[2])),
        writeModel(figureBox(-0.08f, -0.45f, -0.08f, 0.08f, 0, 0.08f, dark[0], dark[1], dark[2])),            // right leg
        writeModel(figureBox(-0.07f, -0.45f, -0.07f, 0.07f, 0, 0.07f, skin[0], skin[1], skin[2])),
        writeModel(figureBox(-0.05f, 0, -0.05f, 0.05f, 2.2f, 0.05f, 0.55f, 0.4f, 0.25f)),                    // banner pole
        writeModel(bannerCloth()),
    };
}

WQ_CONTENT wqfix::HabItemInput figurePackItem() { return { figure_pack_name, lzPackItem(writeModelPack(figureModels())) }; }

WQ_CONTENT std::int16_t angleOf(double turns) { return std::int16_t(std::lround(turns * 65536.0)); }

// The walk: one stride over the 32 motion frames (17 data frames), legs and arms swinging
// against each other about x, the shins bending on the way forward, the root moving forward
// 0.05 a data frame at hip height.
WQ_CONTENT MotionFrame figureWalkFrame(std::uint32_t d, std::uint32_t bones) {
    MotionFrame f;
    f.angles.resize(bones);
    const double phase = 6.283185307179586 * double(d) / 16.0, s = std::sin(phase);
    f.root[1] = figure_hip_height;
    f.root[2] = 0.05f * float(d);
    f.angles[figure_bone_thigh_left][0] = angleOf(0.09 * s);
    f.angles[figure_bone_thigh_right][0] = angleOf(-0.09 * s);
    f.angles[figure_bone_shin_left][0] = angleOf(-0.06 * (s > 0 ? s : 0));
    f.angles[figure_bone_shin_right][0] = angleOf(-0.06 * (s < 0 ? -s : 0));
    f.angles[figure_bone_arm_left][0] = angleOf(-0.08 * s);
    f.angles[figure_bone_arm_right][0] = angleOf(0.08 * s);
    return f;
}

// The attack: the right arm swung up forward to 3/8 of a turn and back down.
WQ_CONTENT MotionFrame figureAttackFrame(std::uint32_t d, std::uint32_t bones) {
    MotionFrame f;
    f.angles.resize(bones);
    f.root[1] = figure_hip_height;
    f.angles[figure_bone_arm_right][0] = angleOf(-0.375 * std::sin(3.141592653589793 * double(d) / 12.0));
    f.angles[figure_bone_torso][1] = angleOf(-0.03 * std::sin(3.141592653589793 * double(d) / 12.0));
    return f;
}

// The banner's sway: the pole's top turning about y, an eighth of a turn each way.
WQ_CONTENT MotionFrame bannerSwayFrame(std::uint32_t d, std::uint32_t bones) {
    MotionFrame f;
    f.angles.resize(bones);
    f.angles[2][1] = angleOf(0.06 * std::sin(6.283185307179586 * double(d) / 8.0));
    return f;
}

WQ_CONTENT std::map<std::uint16_t, std::vector<std::uint8_t>> figureMotions() {
    return {
        { motion_id_figure_walk, writeMotion(motionFrames(motion_id_figure_walk, model_type_figure, figureWalkFrame)) },
        { motion_id_figure_attack, writeMotion(motionFrames(motion_id_figure_attack, model_type_figure, figureAttackFrame)) },
        { motion_id_banner_sway, writeMotion(motionFrames(motion_id_banner_sway, model_type_banner, bannerSwayFrame)) },
    };
}

// The figure's set and the banner's set, for "MOT.HAB".
WQ_CONTENT wqfix::HabItemInput figureMotionSetItem() { return motionSetItem(motion_set_figure, figureMotions()); }
WQ_CONTENT wqfix::HabItemInput bannerMotionSetItem() { return motionSetItem(motion_set_banner, figureMotions()); }

// The banner cloth's channel data, as the channel writer makes it from the cloth's own layout.
WQ_CONTENT std::vector<std::uint8_t> bannerChannel() {
    const std::vector<std::uint32_t> at = modelWholeVertexOffsets(writeModel(bannerCloth()));
    ChannelPlan plan;
    plan.keys = 2;
    plan.frames = { { at.size() > 1 ? at[1] : 0u }, { at.size() > 3 ? at[3] : 0u } };
    return writeChannel(plan);
}

}  // namespace wqcontent
