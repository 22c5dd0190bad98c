// The throwers (kinds 1 and 19, src/actors/zombies/zombie_thrower_content.h): their part
// models, the objects in their hands and the thrown objects, in one model pack for "POL.HAB".
// Used by the data-pack generator and the tests; not part of the game.
//
// Both are kind 0's zombie in other clothes: kind 1 a worker (a yellow hard hat, an orange vest
// over the shirt, blue overalls), kind 19 a guard (a peaked cap, a dark jacket with a badge,
// grey trousers). Their hands hold a pipe, a brick, a bottle or a plank; the thrown objects are
// the same things on their own, centred on their middle so that they spin about it.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "zombie_thrower_content.h"
#include "zombie_pack.h"

namespace wqcontent {

inline constexpr ZombieColour throwerVest = { 0.92f, 0.45f, 0.08f };
inline constexpr ZombieColour throwerHat = { 0.95f, 0.80f, 0.10f };
inline constexpr ZombieColour throwerOveralls = { 0.16f, 0.24f, 0.52f };
inline constexpr ZombieColour guardJacket = { 0.12f, 0.14f, 0.26f };
inline constexpr ZombieColour guardTrousers = { 0.36f, 0.37f, 0.40f };
inline constexpr ZombieColour guardBadge = { 0.85f, 0.72f, 0.20f };
inline constexpr ZombieColour thrownRust = { 0.42f, 0.30f, 0.24f };
inline constexpr ZombieColour thrownBrick = { 0.62f, 0.22f, 0.14f };
inline constexpr ZombieColour thrownGlass = { 0.18f, 0.55f, 0.25f };
inline constexpr ZombieColour thrownWood = { 0.60f, 0.44f, 0.24f };
inline constexpr ZombieColour thrownNail = { 0.70f, 0.70f, 0.72f };

// A thrown object about its middle; `at` moves it (a held one sits in the fist).
WQ_CONTENT void thrownShape(ModelPlan& plan, int look, float ax, float ay, float az) {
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

WQ_CONTENT ModelPlan thrownModel(int look) {
    ModelPlan plan;
    thrownShape(plan, look, 0, 0, 0);
    zombieBounds(plan);
    return plan;
}

// A thrower's hand with the object of `look` in its fist (-1: empty), the object across the
// fist like a club.
WQ_CONTENT ModelPlan throwerHand(int look) {
    ModelPlan plan = zombieHand(0, 1);
    if (look >= 0) thrownShape(plan, look, 0, -0.8f, look == thrown_pipe || look == thrown_plank ? -2.0f : -0.6f);
    zombieBounds(plan);
    return plan;
}

// Kind 0's part for the bone, with the thrower's clothes over it (`guard`: kind 19's).
WQ_CONTENT ModelPlan throwerPart(int bone, bool guard) {
    ModelPlan plan;
    switch (bone) {
    case zombie_bone_head:
        plan = zombieHead(0, 1);
        if (guard) {
            zombieBox(plan, -1.2f, 2.4f, -1.2f, 1.2f, 3.0f, 1.2f, guardJacket);      // the cap and its peak
            zombieBox(plan, -1.0f, 2.35f, -1.9f, 1.0f, 2.5f, -1.2f, { 0.05f, 0.05f, 0.06f });
        } else {
            zombieBox(plan, -1.3f, 2.4f, -1.45f, 1.3f, 3.2f, 1.3f, throwerHat);      // the hard hat and its brim
            zombieBox(plan, -1.45f, 2.35f, -1.75f, 1.45f, 2.55f, 1.45f, throwerHat);
        }
        break;
    case zombie_bone_body:
        plan = zombieBody(0, 1);
        if (guard) {
            zombieBox(plan, -2.1f, 0.0f, -1.18f, 2.1f, 5.2f, 1.18f, guardJacket);
            zombieBox(plan, 0.6f, 3.6f, -1.24f, 1.3f, 4.3f, -1.18f, guardBadge);
        } else {
            zombieBox(plan, -2.08f, 1.2f, -1.18f, 2.08f, 5.0f, 1.18f, throwerVest);
            zombieBox(plan, -2.1f, 2.6f, -1.22f, 2.1f, 3.0f, 1.22f, { 0.85f, 0.85f, 0.8f });   // its reflective band
        }
        break;
    case zombie_bone_hips:
        zombieBox(plan, -1.9f, -1.4f, -1.05f, 1.9f, 0.6f, 1.05f, guard ? guardTrousers : throwerOveralls);
        break;
    case zombie_bone_upper_arm_right:
    case zombie_bone_upper_arm_left:
        return zombieLimb(3.3f, 0.55f, guard ? guardJacket : zombieShirt, 0, 1, false);
    case zombie_bone_thigh_right:
    case zombie_bone_thigh_left:
        return zombieLimb(4.2f, 0.75f, guard ? guardTrousers : throwerOveralls, 0, 1, false);
    case zombie_bone_shin_right:
    case zombie_bone_shin_left:
        return zombieLimb(3.6f, 0.6f, guard ? guardTrousers : throwerOveralls, 0, 1, false);
    default:
        return zombiePartModel(bone, 0, 0, false);   // forearms, hands and feet as kind 0's
    }
    zombieBounds(plan);
    return plan;
}

// A thrower's model by its id: a hand holding or having thrown, kind 1's wounded first arm
// (8894) and its stump (8895), a bone's own model, or a thrown object.
WQ_CONTENT ModelPlan throwerModel(std::uint32_t id) {
    const s32 held = zombie_thrower_held_look(id);
    if (held >= 0) return throwerHand(held);
    for (const thrower_hand_def& h : thrower_hands)
        if (h.empty == id) return throwerHand(-1);
    if (id == 8894) return zombieLimb(3.3f, 0.55f, zombieShirt, 1, 3, false);
    if (id == 8895) return zombieLimb(3.3f, 0.55f, zombieShirt, 2, 3, true);
    for (int bone = 1; bone < int(zombie_kind0_bones); ++bone) {
        if (enemy_parts_kind1[bone - 1].model_id == id) return throwerPart(bone, false);
        if (enemy_parts_kind19[bone - 1].model_id == id) return throwerPart(bone, true);
    }
    const s32 thrown = thrown_look_of(id);
    if (thrown >= 0) return thrownModel(thrown);
    throw std::runtime_error("thrower model " + std::to_string(id) + " has no shape");
}

// In the order of zombie_thrower_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> throwerModels() {
    std::vector<std::vector<std::uint8_t>> models;
    for (u32 id : zombie_thrower_model_ids) models.push_back(writeModel(throwerModel(id)));
    return models;
}

WQ_CONTENT wqfix::HabItemInput throwerPackItem() { return { zombie_thrower_pack_name, lzPackItem(writeModelPack(throwerModels())) }; }

}  // namespace wqcontent
