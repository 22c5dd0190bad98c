// The bloated zombie (kind 10) and the creature that bursts from it
// (src/actors/zombies/zombie_burst_content.h): the three torsos and the creature's 40 flipbook
// frames in one model pack for "POL.HAB", and the zombie's two motions of the burst in the
// common zombie's motion set. Used by the data-pack generator and the tests; not part of the game.
//
// The swollen torso is the common zombie's shirt stretched over a pale, veined belly that bulges
// forward (-z); torn open it shows a dark red hollow with flaps of skin. The creature is a
// dark, ribbed body with yellow eyes and a red maw front and back, two membrane wings that beat
// four times over the 40 frames.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "zombie_burst_content.h"
#include "zombie_entry_motions.h"
#include "zombie_pack.h"

namespace wqcontent {

inline constexpr ZombieColour zombieBelly = { 0.78f, 0.74f, 0.62f };
inline constexpr ZombieColour zombieVein = { 0.38f, 0.22f, 0.42f };
inline constexpr ZombieColour zombieHollow = { 0.22f, 0.02f, 0.03f };

// 0 whole, 1 torn open, 2 torn wider.
WQ_CONTENT ModelPlan zombieBurstTorso(int open) {
    ModelPlan plan;
    zombieBox(plan, -2.2f, 0.0f, -1.3f, 2.2f, 5.2f, 1.2f, zombieShirt);      // the shirt, stretched
    zombieBox(plan, -0.7f, 5.2f, -0.6f, 0.7f, 5.6f, 0.6f, zombieSkin);       // neck
    if (open == 0) {
        zombieBox(plan, -1.7f, 0.4f, -2.3f, 1.7f, 3.8f, -1.3f, zombieBelly);   // the belly, bulging
        zombieBox(plan, -1.0f, 1.0f, -2.36f, -0.8f, 3.2f, -2.3f, zombieVein);
        zombieBox(plan, 0.5f, 0.8f, -2.36f, 0.7f, 3.0f, -2.3f, zombieVein);
        zombieBox(plan, -0.4f, 2.6f, -2.36f, 0.9f, 2.8f, -2.3f, zombieVein);
    } else {
        const float w = open == 1 ? 1.1f : 1.5f;
        zombieBox(plan, -w, 0.8f, -1.36f, w, 3.4f, -1.3f, zombieHollow);         // the hollow
        zombieBox(plan, -w - 0.5f, 0.6f, -2.0f, -w, 3.6f, -1.3f, zombieBelly);   // flaps of skin
        zombieBox(plan, w, 0.6f, -2.0f, w + 0.5f, 3.6f, -1.3f, zombieBelly);
        zombieBox(plan, -w, 0.4f, -1.9f, w, 0.8f, -1.3f, zombieBlood);
        if (open == 2) zombieBox(plan, -w, 3.4f, -1.7f, w, 3.8f, -1.3f, zombieBlood);
    }
    zombieBounds(plan);
    return plan;
}

// Frame f of the creature: the wings' outer segments rise and fall with the beat.
WQ_CONTENT ModelPlan emergeCreatureFrame(std::uint32_t f) {
    ModelPlan plan;
    constexpr ZombieColour hide = { 0.28f, 0.2f, 0.26f }, rib = { 0.4f, 0.3f, 0.34f }, wing = { 0.18f, 0.12f, 0.16f };
    constexpr ZombieColour eye = { 0.95f, 0.85f, 0.15f }, maw = { 0.7f, 0.05f, 0.06f };
    zombieBox(plan, -0.22f, -0.2f, -0.3f, 0.22f, 0.2f, 0.3f, hide);             // the body
    zombieBox(plan, -0.24f, 0.05f, -0.12f, 0.24f, 0.1f, 0.12f, rib);
    for (const float side : { -1.0f, 1.0f }) {                                   // a face front and back
        const float z0 = side * 0.3f, z1 = side * 0.34f;
        zombieBox(plan, -0.16f, 0.04f, std::fmin(z0, z1), -0.06f, 0.12f, std::fmax(z0, z1), eye);
        zombieBox(plan, 0.06f, 0.04f, std::fmin(z0, z1), 0.16f, 0.12f, std::fmax(z0, z1), eye);
        zombieBox(plan, -0.12f, -0.14f, std::fmin(z0, z1), 0.12f, -0.04f, std::fmax(z0, z1), maw);
    }
    const float beat = std::sin(6.2831853f * float(f % 10) / 10.0f);
    for (const float side : { -1.0f, 1.0f }) {
        for (int s = 0; s < 3; ++s) {
            const float x0 = 0.22f + 0.22f * float(s), x1 = x0 + 0.24f;
            const float lift = beat * 0.45f * (x0 + x1) * 0.5f;
            const float a = side * x0, b = side * x1;
            zombieBox(plan, std::fmin(a, b), lift - 0.03f, -0.22f + 0.04f * float(s), std::fmax(a, b), lift + 0.03f,
                      0.22f - 0.04f * float(s), wing);
        }
    }
    zombieBounds(plan);
    return plan;
}

// In the order of zombie_burst_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> zombieBurstModels() {
    std::vector<std::vector<std::uint8_t>> models;
    for (u32 id : zombie_burst_model_ids) {
        if (id == kind10_torso_model) models.push_back(writeModel(zombieBurstTorso(0)));
        else if (id == kind10_torso_open_model) models.push_back(writeModel(zombieBurstTorso(1)));
        else if (id == kind10_torso_wide_model) models.push_back(writeModel(zombieBurstTorso(2)));
        else models.push_back(writeModel(emergeCreatureFrame(id - emerge_first_model)));
    }
    return models;
}

WQ_CONTENT wqfix::HabItemInput zombieBurstPackItem() {
    return { zombie_burst_pack_name, lzPackItem(writeModelPack(zombieBurstModels())) };
}

// The burst: hands clutching the belly, the body heaving harder and harder until it arches back
// as the creature tears out (95..104), then the zombie topples onto its back and lies still.
// The writhe: the same heaving, looped, while the camera is too near for the burst.
WQ_CONTENT void zombieBurstMotionMakers(std::map<std::uint16_t, ZombieFrameFn>& m) {
    ZombiePose clutch;
    clutch.arms = -0.02, clutch.elbows = 0.2, clutch.spread = -0.04, clutch.lean = -0.03, clutch.head = -0.04;
    ZombiePose heave = clutch;
    heave.lean = -0.09, heave.head = -0.07, heave.y = zombie_hip_height - 0.6f;
    heave.thigh_r = heave.thigh_l = 0.05, heave.shin_r = heave.shin_l = -0.08;
    ZombiePose arch = clutch;
    arch.lean = 0.08, arch.head = 0.08, arch.arms = 0.12, arch.spread = 0.1, arch.elbows = 0.02;
    ZombiePose down = zombieLying(1);
    down.arms = 0.05, down.spread = 0.1;
    m[zombie_burst_motion_burst] = zombieKeyed({ { 0, clutch }, { 20, heave }, { 34, clutch }, { 50, heave }, { 62, clutch },
                                                 { 76, heave }, { 86, clutch }, { 96, arch }, { 108, arch },
                                                 { 126, down }, { zombie_burst_motion_frames, down } });
    m[zombie_burst_motion_writhe] = zombieKeyed({ { 0, clutch }, { 15, heave }, { 30, clutch }, { 45, heave },
                                                  { zombie_writhe_motion_frames, clutch } });
}

}  // namespace wqcontent
