// Boss type 0x45's own effect models (src/actors/bosses/boss45_effect_content.h), built of
// small boxes like the hit effects: the spray frames that continue the run another group
// begins, the ground bump's mound and its ten raised places, and the burst markers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "boss45_effect_content.h"
#include "effect_model_pack.h"

namespace wqcontent {

inline float boss45EffectTime(std::uint32_t id, const boss45_effect_run& run) {
    return run.count > 1 ? float(id - run.first) / float(run.count - 1) : 0.0f;
}
inline bool boss45EffectIn(std::uint32_t id, const boss45_effect_run& run) { return id >= run.first && id < run.first + run.count; }

inline ModelPlan boss45EffectModel(std::uint32_t id) {
    const EffectColour spray{ 0.75f, 0.85f, 0.95f }, foam{ 0.95f, 0.97f, 1.0f };
    const EffectColour glow{ 0.95f, 0.55f, 0.2f }, spark{ 1.0f, 0.9f, 0.5f };
    const EffectColour earth{ 0.4f, 0.3f, 0.2f }, rock{ 0.55f, 0.5f, 0.45f };
    if (boss45EffectIn(id, boss45_spray_tail))   // the spray thins out as the cycle closes
        return effectBurst(0.5f + 0.5f * boss45EffectTime(id, boss45_spray_tail), 5, 2.5f, 1.2f, spray, foam);
    if (boss45EffectIn(id, boss45_bump_mound)) {   // the raised ground at the bump's centre
        ModelPlan plan;
        effectSlab(plan, -10.0f, -10.0f, 10.0f, 10.0f, 1.5f, earth);
        effectSlab(plan, -5.5f, -5.5f, 5.5f, 5.5f, 5.5f, earth);
        plan.bounds[3] = 15.0f;
        return plan;
    }
    if (boss45EffectIn(id, boss45_bump_places)) {   // a clod heaved up at one of its places
        ModelPlan plan;
        const float k = 1.0f + 0.15f * float(id - boss45_bump_places.first);
        effectSlab(plan, -1.5f * k, -1.5f * k, 1.5f * k, 1.5f * k, 2.0f * k, rock);
        plan.bounds[3] = 3.0f * k;
        return plan;
    }
    if (boss45EffectIn(id, boss45_burst_frames))
        return effectBurst(boss45EffectTime(id, boss45_burst_frames), 6, 4.0f, 1.6f, glow, spark);
    throw std::runtime_error("boss 0x45 effect model " + std::to_string(id) + " has no shape");
}

inline wqfix::HabItemInput boss45EffectPackItem() {
    std::vector<std::vector<std::uint8_t>> models;
    for (std::uint32_t id : boss45_effect_model_ids) models.push_back(writeModel(boss45EffectModel(id)));
    return { boss45_effect_pack_name, lzPackItem(writeModelPack(models)) };
}

}  // namespace wqcontent
