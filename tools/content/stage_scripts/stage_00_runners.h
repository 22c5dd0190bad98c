// Stage 0's runners, area 8 of its area list, which the corridor's route passes between the yard
// and the gate: a pack of small four-legged runners (object type 0x40, variant 1) charges down the
// corridor at the players. The class lays a pack out by its stage and area, and stage 0's area 8
// is its layout 1 (pack_create.cpp): the members run in file along curving paths from the pack's
// origin 35 units toward the eye, then roam a grid about 4 to 40 nearer than the origin and leap
// at the players one at a time, each carrying a word. Four with one typist, six with two. Their
// bodies and motions load on the flight in (and in the area's set-up, where a run resumes).
#pragma once
#include "../content_linkage.h"

#include <cstdint>

#include "pack.h"
#include "pack_content.h"
#include "spawn_record.h"
#include "../event_assembler.h"

namespace wqcontent::stage00 {

constexpr std::uint32_t kRunnerArea = 8;
constexpr std::uint32_t kRunnerViewFrame = 180;    // the far end of the yard, half way to the gate
// The pack's origin, relative to the eye: its paths end 60 ahead and its grid spans about 55 to 90
// ahead, where the zombies of the other areas come from, in the middle of the corridor.
constexpr float kRunnerOriginX = 0.0f;
constexpr float kRunnerOriginAhead = 95.0f;
constexpr std::int8_t kRunnerPackVariant = 1;      // a pack sized and laid out by stage and area

WQ_CONTENT EventAssembler::Label runnerPackRecord(EventAssembler& a, float eyeZ) {
    spawn_record r{};
    r.type = pack_object_type;
    r.position[0] = kRunnerOriginX;
    r.position[2] = eyeZ - kRunnerOriginAhead;
    r.hit_points = 1;
    return a.kindRecord(r, std::int8_t(pack_bone_tree), kRunnerPackVariant);
}

// Queues the runners' body models and motions; the caller runs the loads.
WQ_CONTENT void queueRunnerLoads(EventAssembler& a) {
    a.loadModelGroup(pack_model_group);
    a.loadMotionSet(pack_motion_set);
}

}  // namespace wqcontent::stage00
