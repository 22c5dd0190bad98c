// Boss type 0x45's models and motions for the data pack (boss45_content.h): each bone of the
// two segmented bodies a box segment along +x (a head box and a crest on the front end), and
// motions that sway the front end and the branches; the chain's segments are laid by code.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "boss45_content.h"
#include "boss45_escort_motions.h"
#include "figure_pack.h"
#include "lz_packer.h"
#include "model_bank_tables.h"
#include "model_pack.h"
#include "motion_set_writer.h"

namespace wqcontent {

WQ_CONTENT ModelPlan boss45Box(float x0, float y0, float z0, float x1, float y1, float z1, float r, float g, float b) {
    ModelPlan plan;
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, r, g, b));
    sphereOfBox(lo, hi, plan.bounds);
    return plan;
}

// Bone b of a body with `bones` bones: a segment reaching to the next joint, thinner toward the
// tail (bone 1); the head and the crest of the front end.
WQ_CONTENT ModelPlan boss45Model(std::uint32_t id) {
    // The title card's emblem, seen face on from the camera (scaled 0.03 at depth 1); its plate
    // and tiles are the cut-scene's cards.
    if (id == boss45_title_emblem) {   // a frame round three coils standing side by side, the trio
        ModelPlan plan;
        const float lo[3] = { -2.5f, -2.5f, -0.4f }, hi[3] = { 2.5f, 2.5f, 0.4f };
        const float bars[4][4] = { { -2.5f, 2.1f, 2.5f, 2.5f }, { -2.5f, -2.5f, 2.5f, -2.1f },
                                   { -2.5f, -2.1f, -2.1f, 2.1f }, { 2.1f, -2.1f, 2.5f, 2.1f } };
        for (const auto& b : bars) {
            const float blo[3] = { b[0], b[1], -0.4f }, bhi[3] = { b[2], b[3], 0.4f };
            plan.parts.push_back(boxPart(blo, bhi, model_texture_none, 0.45f, 0.75f, 0.95f));
        }
        for (int k = -1; k <= 1; ++k) {
            const float x = 1.2f * float(k), top = k == 0 ? 1.6f : 1.0f;
            const float clo[3] = { x - 0.35f, -1.6f, -0.2f }, chi[3] = { x + 0.35f, top, 0.2f };
            plan.parts.push_back(boxPart(clo, chi, model_texture_none, 0.35f, 0.75f, 0.3f));
        }
        sphereOfBox(lo, hi, plan.bounds);
        return plan;
    }
    const bool longBody = id < boss45_short_first_model;
    const std::uint32_t bones = longBody ? boss45_long_bones : boss45_short_bones;
    const std::uint32_t b = id - (longBody ? boss45_long_first_model : boss45_short_first_model) + 1;
    if (b == 0 || b >= bones) throw std::runtime_error("boss 0x45 model " + std::to_string(id) + " has no shape");
    const float shade = longBody ? 0.55f : 0.75f;
    if (b == bones - 2) return boss45Box(0.0f, -2.5f, -2.5f, 6.0f, 2.5f, 2.5f, 0.8f, shade, 0.3f);       // the head
    if (b == bones - 1) return boss45Box(-1.0f, 0.0f, -0.6f, 3.0f, 3.5f, 0.6f, 0.9f, 0.2f, 0.2f);       // the crest
    const float w = 0.9f + 2.1f * float(b) / float(bones - 3);
    return boss45Box(-boss45_segment_length, -w, -w, 0.0f, w, w, 0.35f, shade, 0.3f);
}

WQ_CONTENT wqfix::HabItemInput boss45PackItem() {
    std::vector<std::vector<std::uint8_t>> models;
    for (std::uint32_t id : boss45_model_ids) models.push_back(writeModel(boss45Model(id)));
    return { boss45_pack_name, lzPackItem(writeModelPack(models)) };
}

// The body plays at kind 72 for ids below 76, kind 73 from 76 on. Every motion stands the body up from its root and
// sways the branches about the front end at its own pace; attacks rear the head through their
// middle.
WQ_CONTENT std::uint16_t boss45MotionKind(std::uint16_t motion) { return motion < 76 ? 72 : 73; }

WQ_CONTENT MotionFrame boss45Frame(std::uint16_t motion, std::uint32_t d, std::uint32_t bones, std::int32_t frames) {
    MotionFrame f;
    f.angles.resize(bones);
    const std::uint32_t front = bones - 3;
    const double t = frames > 0 ? double(2 * d) / double(frames) : 0.0;
    const double sway = std::sin(t * 6.283185307 * (1.0 + double(motion % 3)));
    const bool attack = motion == 61 || motion == 62 || motion == 63 || motion == 64 || motion == 66 ||
                        motion == 76 || motion == 77 || motion == 79 || motion == 80;
    const double rear = attack ? std::sin(std::fmin(t, 1.0) * 3.14159265) * 0.12 : 0.0;
    f.angles[0][2] = angleOf(0.25);   // the body rises from its root (the chain lays its own)
    f.angles[front][2] = angleOf(0.02 * sway + rear);
    f.angles[bones - 2][1] = angleOf(0.03 * sway);
    f.angles[bones - 1][0] = angleOf(0.04 * sway);
    return f;
}

WQ_CONTENT wqfix::HabItemInput boss45MotionSetItem() {
    std::map<std::uint16_t, std::vector<std::uint8_t>> out;
    for (std::uint16_t id : motionSetList(boss45_motion_set)) {
        const std::int32_t frames = motionTableFrameCount(id);
        if (frames <= 0) throw std::runtime_error("boss 0x45 motion " + std::to_string(id) + " has no frames");
        if (boss45IsFigureMotion(id) || boss45IsMountMotion(id)) {
            const bool figure = boss45IsFigureMotion(id);
            out[id] = writeMotion(motionFrames(id, figure ? std::uint16_t(zombie_kind0) : std::uint16_t(mounted_boss_mount_type),
                                               [&](std::uint32_t d, std::uint32_t bones) {
                                                   return figure ? boss45FigureFrame(id, d, bones) : boss45MountFrame(id, d, bones);
                                               }));
            continue;
        }
        out[id] = writeMotion(motionFrames(id, boss45MotionKind(id), [&](std::uint32_t d, std::uint32_t bones) {
            return boss45Frame(id, d, bones, frames);
        }));
    }
    return motionSetItem(boss45_motion_set, out);
}

}  // namespace wqcontent
