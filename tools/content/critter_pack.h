// The pouncing critter (src/actors/creatures/critter_content.h): its models, one pack for
// "POL.HAB", and its motions, one set for "MOT.HAB". Used by the data-pack generator and the
// tests; not part of the game.
//
// A low, wide crawler with a bloated head whose thirty pulse frames swell and redden; it
// strides by pairs of legs, rears up for its pounce and rolls over dead.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "critter_content.h"
#include "human_pack.h"

namespace wqcontent {

inline constexpr HumanColour critterShell = { 0.35f, 0.42f, 0.22f }, critterLeg = { 0.25f, 0.28f, 0.15f };
inline constexpr HumanColour critterEye = { 0.95f, 0.9f, 0.3f };

// Ids fall into three runs: the head frames from critter_head_first_model up to the body, the body
// itself, then the four legs at body + 1 to body + 4. Each branch fills the plan with boxes and
// returns it through humanBounded. Any other id throws, so a new model id needs a branch here.
WQ_CONTENT ModelPlan critterModel(std::uint32_t id) {
    ModelPlan p;
    if (id >= critter_head_first_model && id < critter_body_first_model) {
        // k reaches exactly 1 on the last frame only while the run of head ids is
        // critter_head_frames long.
        const float k = float(id - critter_head_first_model) / float(critter_head_frames - 1);   // 0 .. 1 swollen
        const float w = 1.1f + 0.7f * k, h = 0.9f + 0.6f * k;
        // The back (z 0.2) and underside (y -0.2) stay put, so the head swells sideways, up and
        // forward: from k 0 to 1 its width goes from 2.2 to 3.6 and its front from z -2.0 to -2.8.
        humanBox(p, -w, -0.2f, -2.0f - 0.8f * k, w, h, 0.2f, { 0.5f + 0.45f * k, 0.45f - 0.2f * k, 0.3f });
        // The eyes keep their size but spread and move with the swelling face, standing 0.1 out of
        // its front. At k 1 the outer two are centred on x -1.2 and 1.2.
        for (float x : { -0.6f, 0.0f, 0.6f })
            humanBox(p, x * (1.0f + k) - 0.18f, h - 0.35f, -2.1f - 0.8f * k, x * (1.0f + k) + 0.18f, h - 0.05f, -1.9f - 0.8f * k, critterEye);
        return humanBounded(p);
    }
    if (id == critter_body_first_model) {
        humanBox(p, -1.5f, -0.6f, -1.8f, 1.5f, 0.7f, 2.0f, critterShell);
        humanBox(p, -1.0f, 0.7f, -1.2f, 1.0f, 1.0f, 1.4f, critterLeg);   // a ridge
        return humanBounded(p);
    }
    if (id > critter_body_first_model && id < critter_body_first_model + 5) {
        // Odd offsets from the body model give a leg reaching towards +x, even ones its mirror
        // image towards -x.
        const float s = (id - critter_body_first_model) % 2 ? -1.0f : 1.0f;
        // The smaller x must come first whichever way the leg reaches: s = 1 gives -1.6 to 0, s =
        // -1 gives 0 to 1.6.
        humanBox(p, std::fmin(0.0f, -1.6f * s), -0.3f, -0.3f, std::fmax(0.0f, -1.6f * s), 0.3f, 0.3f, critterLeg);
        humanBox(p, -1.6f * s - 0.25f, -1.4f, -0.25f, -1.6f * s + 0.25f, 0.0f, 0.25f, critterLeg);
        return humanBounded(p);
    }
    throw std::runtime_error("critter model " + std::to_string(id) + " has no shape");
}

WQ_CONTENT wqfix::HabItemInput critterPackItem() {
    std::vector<std::vector<std::uint8_t>> models;
    for (std::uint32_t id : critter_model_ids) models.push_back(writeModel(critterModel(id)));
    return { critter_pack_name, lzPackItem(writeModelPack(models)) };
}

// Poses frame d of a motion, where last is the index of the final frame. Bones 1 to 6 are indexed
// directly, so bones must be at least 7.
WQ_CONTENT MotionFrame critterFrame(std::uint16_t motion, std::uint32_t d, std::uint32_t bones, std::uint32_t last) {
    MotionFrame f;
    f.angles.resize(bones);
    // t runs from 0 to 1 inclusive; a motion of one frame has last 0 and stays at t 0 instead of
    // dividing by zero.
    const double t = double(d) / double(last ? last : 1);
    const double s = std::sin(humanTurn * t * 2.0);
    f.root[1] = 1.4f;
    switch (motion) {
    case critter_motion_stride:
        f.angles[3][0] = f.angles[6][0] = angleOf(0.08 * s);
        f.angles[4][0] = f.angles[5][0] = angleOf(-0.08 * s);
        // The absolute value lifts the body on both halves of the swing, between 1.4 and 1.6.
        f.root[1] = 1.4f + 0.2f * float(std::fabs(s));
        break;
    case critter_motion_pounce: {   // rears up to 30, in the air to 60, then lands
        // With last = 70, frame 14 gives 0.5, frames 28 to 59 give 1, frame 63 about 0.67 and
        // frame 70 gives 0, so the motion ends in the pose it began with.
        const double up = t < 0.4 ? t / 0.4 : t < 0.85 ? 1.0 : (1.0 - t) / 0.15;
        f.angles[1][0] = angleOf(0.08 * up);
        for (int leg = 3; leg <= 6; ++leg) f.angles[std::size_t(leg)][0] = angleOf((leg <= 4 ? -0.15 : 0.1) * up);
        break;
    }
    case critter_motion_die: {      // rolls onto its back, legs curling
        // Unlike the pounce this never returns: the second half of the motion holds the final
        // pose.
        const double over = t < 0.5 ? t / 0.5 : 1.0;
        f.angles[1][2] = angleOf(0.5 * over);
        for (int leg = 3; leg <= 6; ++leg) f.angles[std::size_t(leg)][2] = angleOf((leg % 2 ? 0.12 : -0.12) * over);
        break;
    }
    case critter_motion_turn_left:
    case critter_motion_turn_right:
        f.angles[1][1] = angleOf((motion == critter_motion_turn_left ? 0.03 : -0.03) * s);
        f.angles[3][0] = f.angles[6][0] = angleOf(0.06 * s);
        break;
    case critter_motion_look:
        f.angles[2][0] = angleOf(0.06 * std::sin(humanTurn * t));
        break;
    // A motion in the set without a case of its own also lands here and raises no error.
    default:                        // resting, breathing
        f.root[1] = 1.4f + 0.05f * float(s);
        break;
    }
    return f;
}

WQ_CONTENT wqfix::HabItemInput critterMotionSetItem() {
    std::map<std::uint16_t, std::vector<std::uint8_t>> out;
    for (std::uint16_t id : motionSetList(critter_motion_set)) {
        const std::int16_t frames = motionTableFrameCount(id);
        // Checked before the subtraction below, as a count of zero would wrap round in the
        // unsigned last.
        if (frames <= 0) throw std::runtime_error("critter motion " + std::to_string(id) + " has no frames");
        const std::uint32_t last = motion_data_frames(frames) - 1;
        out[id] = writeMotion(motionFrames(id, u16(critter_model_type),
                                           [&](std::uint32_t d, std::uint32_t b) { return critterFrame(id, d, b, last); }));
    }
    return motionSetItem(critter_motion_set, out);
}

}  // namespace wqcontent
