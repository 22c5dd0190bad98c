// Boss type 0x45's own effect models (src/actors/bosses/boss45_effect_content.h), built of
// small boxes like the hit effects: the spray frames that continue the run another group
// begins, the ground bump's mound and clods (made where they lie in the chain's field), and the
// burst markers.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "boss45_effect_content.h"
#include "boss_arena_scenery.h"
#include "effect_model_pack.h"

namespace wqcontent {

// Where the chain's front end runs under the field's earth, from the loop's centre: it dives at
// the first end while the root passes point 205 of its first approach and comes up at the other
// by point 320, the only stretch where the bump raises the ground. The mound stands half way,
// the clods lie along it on either side.
constexpr float kChainBumpTrack[2][2] = { { 122.0f, -68.0f }, { 91.0f, -110.0f } };

// A plan moved by (dx, dy, dz): its vertices, its parts' spheres and its bounds.
WQ_CONTENT ModelPlan boss45EffectMoved(ModelPlan plan, float dx, float dy, float dz) {
    for (ModelPart& part : plan.parts) {
        for (ModelBlock& block : part.blocks)
            for (ModelVertex& v : block.vertices) v.x += dx, v.y += dy, v.z += dz;
        part.sphere[0] += dx, part.sphere[1] += dy, part.sphere[2] += dz;
    }
    plan.bounds[0] += dx, plan.bounds[1] += dy, plan.bounds[2] += dz;
    return plan;
}

// The field spot (x, z) of the bump's model drawn at place k: the mound half way along the
// track, clod k at (k - 0.5) / 9 of the way, 5 to 9 units to alternate sides.
WQ_CONTENT void boss45BumpSpot(std::uint32_t k, float out[2]) {
    const float* a = kChainBumpTrack[0];
    const float* b = kChainBumpTrack[1];
    const float dx = b[0] - a[0], dz = b[1] - a[1], len = std::sqrt(dx * dx + dz * dz);
    const float t = k == 0 ? 0.5f : (float(k) - 0.5f) / 9.0f;
    const float side = k == 0 ? 0.0f : (k % 2 ? 1.0f : -1.0f) * (5.0f + 2.0f * float(k % 3));
    out[0] = kChainForm1.centreX + a[0] + t * dx - side * dz / len;
    out[1] = kChainForm1.centreZ + a[1] + t * dz + side * dx / len;
}

// The model drawn at place k, made at its spot in the field less that place.
WQ_CONTENT ModelPlan boss45BumpModelInField(ModelPlan plan, std::uint32_t k) {
    float spot[2];
    boss45BumpSpot(k, spot);
    return boss45EffectMoved(std::move(plan), spot[0] - boss45_bump_place_xz[k][0], kChainFieldTop,
                             spot[1] - boss45_bump_place_xz[k][1]);
}

WQ_CONTENT float boss45EffectTime(std::uint32_t id, const boss45_effect_run& run) {
    return run.count > 1 ? float(id - run.first) / float(run.count - 1) : 0.0f;
}
WQ_CONTENT bool boss45EffectIn(std::uint32_t id, const boss45_effect_run& run) { return id >= run.first && id < run.first + run.count; }

WQ_CONTENT ModelPlan boss45EffectModel(std::uint32_t id) {
    const EffectColour spray{ 0.75f, 0.85f, 0.95f }, foam{ 0.95f, 0.97f, 1.0f };
    const EffectColour glow{ 0.95f, 0.55f, 0.2f }, spark{ 1.0f, 0.9f, 0.5f };
    const EffectColour earth{ 0.4f, 0.3f, 0.2f }, rock{ 0.55f, 0.5f, 0.45f };
    if (boss45EffectIn(id, boss45_spray_tail))   // the spray thins out as the cycle closes
        return effectBurst(0.5f + 0.5f * boss45EffectTime(id, boss45_spray_tail), 5, 2.5f, 1.2f, spray, foam);
    if (boss45EffectIn(id, boss45_bump_mound)) {   // the earth heaved up where the front end burrows
        ModelPlan plan;
        effectSlab(plan, -10.0f, -10.0f, 10.0f, 10.0f, 1.5f, earth);
        effectSlab(plan, -5.5f, -5.5f, 5.5f, 5.5f, 5.5f, earth);
        plan.bounds[3] = 15.0f;
        return boss45BumpModelInField(std::move(plan), 0);
    }
    if (boss45EffectIn(id, boss45_bump_places)) {   // a clod thrown up beside its track
        ModelPlan plan;
        const std::uint32_t n = id - boss45_bump_places.first;
        const float k = 1.0f + 0.15f * float(n);
        effectSlab(plan, -1.5f * k, -1.5f * k, 1.5f * k, 1.5f * k, 2.0f * k, rock);
        plan.bounds[3] = 3.0f * k;
        // 6428 is drawn at no place: it lies beside the last clod's.
        return boss45BumpModelInField(std::move(plan), n + 1 < 10 ? n + 1 : 9);
    }
    if (boss45EffectIn(id, boss45_burst_frames))
        return effectBurst(boss45EffectTime(id, boss45_burst_frames), 6, 4.0f, 1.6f, glow, spark);
    throw std::runtime_error("boss 0x45 effect model " + std::to_string(id) + " has no shape");
}

WQ_CONTENT wqfix::HabItemInput boss45EffectPackItem() {
    std::vector<std::vector<std::uint8_t>> models;
    for (std::uint32_t id : boss45_effect_model_ids) models.push_back(writeModel(boss45EffectModel(id)));
    return { boss45_effect_pack_name, lzPackItem(writeModelPack(models)) };
}

}  // namespace wqcontent
