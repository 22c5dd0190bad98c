// The thrower (kind 1, src/actors/zombies/zombie_kind1_content.h): its part models, the
// objects in its hands and the thrown objects, in one model pack for "POL.HAB". Used by the
// data-pack generator and the tests; not part of the game.
//
// Kind 1 is kind 0's zombie dressed as a worker: a yellow hard hat, an orange vest over the
// shirt, blue overalls. Its hands hold a pipe, a brick or a plank; the thrown objects are the
// same things on their own, centred on their middle so that they spin about it, with a bottle.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "zombie_kind1_content.h"
#include "zombie_pack.h"

namespace wqcontent {

inline constexpr ZombieColour throwerVest = { 0.92f, 0.45f, 0.08f };
inline constexpr ZombieColour throwerHat = { 0.95f, 0.80f, 0.10f };
inline constexpr ZombieColour throwerOveralls = { 0.16f, 0.24f, 0.52f };
inline constexpr ZombieColour thrownRust = { 0.42f, 0.30f, 0.24f };
inline constexpr ZombieColour thrownBrick = { 0.62f, 0.22f, 0.14f };
inline constexpr ZombieColour thrownGlass = { 0.18f, 0.55f, 0.25f };
inline constexpr ZombieColour thrownWood = { 0.60f, 0.44f, 0.24f };
inline constexpr ZombieColour thrownNail = { 0.70f, 0.70f, 0.72f };

// A thrown object about its middle; `at` moves it (a held one sits in the fist).
inline void thrownShape(ModelPlan& plan, int look, float ax, float ay, float az) {
    auto box = [&](float x0, float y0, float z0, float x1, float y1, float z1, ZombieColour c) {
        zombieBox(plan, ax + x0, ay + y0, az + z0, ax + x1, ay + y1, az + z1, c);
    };
    switch (look) {
    case thrown_pipe:   // a length of rusty pipe with a joint at one end
        box(-0.25f, -0.25f, -2.8f, 0.25f, 0.25f, 2.8f, thrownRust);
        box(-0.38f, -0.38f, 2.2f, 0.38f, 0.38f, 2.9f, { 0.3f, 0.3f, 0.32f });
        break;
    case thrown_brick:   // a red brick with a chipped corner of mortar
        box(-0.9f, -0.45f, -0.5f, 0.9f, 0.45f, 0.5f, thrownBrick);
        box(0.5f, 0.45f, -0.5f, 0.9f, 0.55f, 0.1f, { 0.75f, 0.72f, 0.66f });
        break;
    case thrown_bottle:   // a green bottle: body, shoulder, neck
        box(-0.45f, -1.2f, -0.45f, 0.45f, 0.5f, 0.45f, thrownGlass);
        box(-0.3f, 0.5f, -0.3f, 0.3f, 0.8f, 0.3f, thrownGlass);
        box(-0.15f, 0.8f, -0.15f, 0.15f, 1.5f, 0.15f, { 0.12f, 0.4f, 0.18f });
        break;
    default:   // a plank with a nail through one end
        box(-0.15f, -0.6f, -3.0f, 0.15f, 0.6f, 3.0f, thrownWood);
        box(-0.05f, 0.6f, 2.3f, 0.05f, 1.3f, 2.4f, thrownNail);
        break;
    }
}

inline ModelPlan thrownModel(int look) {
    ModelPlan plan;
    thrownShape(plan, look, 0, 0, 0);
    zombieBounds(plan);
    return plan;
}

// A hand of kind 1 with the object of `look` in its fist (-1: empty), the object across the
// fist like a club.
inline ModelPlan throwerHand(int look) {
    ModelPlan plan = zombieHand(0, 1);
    if (look >= 0) thrownShape(plan, look, 0, -0.8f, look == thrown_pipe || look == thrown_plank ? -2.0f : -0.6f);
    zombieBounds(plan);
    return plan;
}

// Kind 0's part for the bone, with kind 1's clothes over it.
inline ModelPlan throwerPart(int bone, int look, int steps, bool stump) {
    switch (bone) {
    case zombie_bone_head: {
        ModelPlan plan = zombieHead(0, 1);
        zombieBox(plan, -1.3f, 2.4f, -1.45f, 1.3f, 3.2f, 1.3f, throwerHat);    // the hard hat and its brim
        zombieBox(plan, -1.45f, 2.35f, -1.75f, 1.45f, 2.55f, 1.45f, throwerHat);
        zombieBounds(plan);
        return plan;
    }
    case zombie_bone_body: {
        ModelPlan plan = zombieBody(0, 1);
        zombieBox(plan, -2.08f, 1.2f, -1.18f, 2.08f, 5.0f, 1.18f, throwerVest);
        zombieBox(plan, -2.1f, 2.6f, -1.22f, 2.1f, 3.0f, 1.22f, { 0.85f, 0.85f, 0.8f });   // its reflective band
        zombieBounds(plan);
        return plan;
    }
    case zombie_bone_hips: {
        ModelPlan plan;
        zombieBox(plan, -1.9f, -1.4f, -1.05f, 1.9f, 0.6f, 1.05f, throwerOveralls);
        zombieBounds(plan);
        return plan;
    }
    default:
        return zombiePartModel(bone, look, steps, stump);   // arms, hands and feet as kind 0's
    }
}

// Where a kind 1 model sits: its bone, or the damage look of part 3 (8894 wounded, 8895 the stump).
inline ModelPlan throwerModel(std::uint32_t id) {
    const s32 held = zombie_kind1_held_look(id);
    if (held >= 0) return throwerHand(held);
    if (id == 8916 || id == 8910) return throwerHand(-1);
    if (id == 8894) return zombieLimb(3.3f, 0.55f, zombieShirt, 1, 3, false);
    if (id == 8895) return zombieLimb(3.3f, 0.55f, zombieShirt, 2, 3, true);
    for (int bone = 1; bone < int(zombie_kind0_bones); ++bone)
        if (enemy_parts_kind1[bone - 1].model_id == id) {
            const bool legs = bone >= zombie_bone_thigh_right && bone != zombie_bone_foot_right && bone != zombie_bone_foot_left;
            if (legs) return zombieLimb(bone == zombie_bone_thigh_right || bone == zombie_bone_thigh_left ? 4.2f : 3.6f,
                                        bone == zombie_bone_thigh_right || bone == zombie_bone_thigh_left ? 0.75f : 0.6f,
                                        throwerOveralls, 0, 1, false);
            return throwerPart(bone, 0, 0, false);
        }
    for (const thrown_model_def& t : thrown_model_defs)
        if (t.model_id == id) return thrownModel(t.look);
    throw std::runtime_error("kind 1 model " + std::to_string(id) + " has no shape");
}

// In the order of zombie_kind1_model_ids.
inline std::vector<std::vector<std::uint8_t>> throwerModels() {
    std::vector<std::vector<std::uint8_t>> models;
    for (u32 id : zombie_kind1_model_ids) models.push_back(writeModel(throwerModel(id)));
    return models;
}

inline wqfix::HabItemInput throwerPackItem() { return { zombie_kind1_pack_name, lzPackItem(writeModelPack(throwerModels())) }; }

}  // namespace wqcontent
