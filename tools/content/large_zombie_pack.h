// The large zombie's brute (kind 22) and wall crawler (kind 24) (large_zombie_content.h): their
// part models, arms, stumps, thrown arms and trail copies in one model pack for "POL.HAB", and
// the motions their states play in one motion set for "MOT.HAB". Used by the data-pack
// generator and the tests; not part of the game.
//
// The brute is a hulking zombie half again the common one's bulk, a small head sunk between
// huge shoulders, long heavy arms ending in claws; each arm may be plain, spiked with bone,
// bandaged or swollen; a split vest and torn trousers. The crawler is thin and pallid with long
// limbs and a long head, in the rags of a shirt and trousers, at home on all fours on the
// ground, the walls and the ceiling. Boxes, like every zombie of ours.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "large_zombie_content.h"
#include "zombie_pack.h"

namespace wqcontent {

// Both wear the common zombie's rotting grey-green skin (the brute's darker and bruised, the
// crawler's paler), rags of a shirt and torn trousers, and a face: sunken red eyes and a mouth.
inline constexpr ZombieColour bruteSkin = { 0.42f, 0.52f, 0.36f };
inline constexpr ZombieColour bruteDark = { 0.26f, 0.30f, 0.22f };
inline constexpr ZombieColour bruteShirt = { 0.55f, 0.50f, 0.40f };      // a grubby vest, split
inline constexpr ZombieColour bruteTrousers = { 0.24f, 0.22f, 0.30f };
inline constexpr ZombieColour bruteBone = { 0.88f, 0.85f, 0.74f };
inline constexpr ZombieColour bruteBandage = { 0.80f, 0.76f, 0.62f };
inline constexpr ZombieColour bruteSore = { 0.62f, 0.52f, 0.18f };
inline constexpr ZombieColour crawlerSkin = { 0.56f, 0.64f, 0.50f };
inline constexpr ZombieColour crawlerDark = { 0.34f, 0.40f, 0.30f };
inline constexpr ZombieColour crawlerRags = { 0.40f, 0.33f, 0.26f };    // what is left of a shirt
inline constexpr ZombieColour crawlerTrousers = { 0.20f, 0.22f, 0.30f };
inline constexpr ZombieColour crawlerNew = { 0.86f, 0.55f, 0.55f };   // an arm growing back
inline constexpr ZombieColour lzHair = { 0.14f, 0.12f, 0.10f };
inline constexpr ZombieColour lzMouth = { 0.12f, 0.04f, 0.04f };

enum class LzLook { plain, spiked, bandaged, swollen };

// A forearm with its claw hanging from its bone along -y, `length` to the knuckles; `centre`
// moves it so that it turns about its middle (a thrown arm spins about it).
WQ_CONTENT void lzForearm(ModelPlan& plan, float length, float half, ZombieColour skin, LzLook look, float centre) {
    auto box = [&](float x0, float y0, float z0, float x1, float y1, float z1, ZombieColour c) {
        zombieBox(plan, x0, y0 + centre, z0, x1, y1 + centre, z1, c);
    };
    const float h = look == LzLook::swollen ? half * 1.35f : half;
    box(-h, -length, -h, h, 0.2f, h, skin);
    box(-h * 1.3f, -length - h * 1.6f, -h * 1.4f, h * 1.3f, -length, h * 1.1f, skin);    // the hand
    for (int c = 0; c < 3; ++c) {                                                         // three claws
        const float x = -h + h * float(c);
        box(x - 0.15f, -length - h * 3.0f, -h * 1.4f, x + 0.15f, -length - h * 1.6f, -h * 0.9f, bruteBone);
    }
    switch (look) {
    case LzLook::spiked:
        for (int s = 0; s < 3; ++s) {
            const float y = -length * (0.25f + 0.25f * float(s));
            box(-0.2f, y - 0.3f, h, 0.2f, y + 0.3f, h + 1.2f, bruteBone);
        }
        break;
    case LzLook::bandaged:
        for (int s = 0; s < 3; ++s) {
            const float y = -length * (0.2f + 0.28f * float(s));
            box(-h - 0.08f, y - 0.35f, -h - 0.08f, h + 0.08f, y + 0.35f, h + 0.08f, bruteBandage);
        }
        break;
    case LzLook::swollen:
        box(-h * 0.6f, -length * 0.6f, -h - 0.1f, h * 0.5f, -length * 0.35f, -h + 0.05f, bruteSore);
        break;
    default:
        break;
    }
}

// What is left at the elbow: a short stub with a bloody end.
WQ_CONTENT ModelPlan lzStump(float half, ZombieColour skin) {
    ModelPlan plan;
    zombieBox(plan, -half, -1.0f, -half, half, 0.2f, half, skin);
    zombieBox(plan, -half * 0.8f, -1.3f, -half * 0.8f, half * 0.8f, -1.0f, half * 0.8f, zombieBlood);
    zombieBounds(plan);
    return plan;
}

WQ_CONTENT ModelPlan lzLimb(float length, float half, ZombieColour c) { return zombieLimb(length, half, c, 0, 1, false); }

// ---- The brute -------------------------------------------------------------------------------

inline constexpr float bruteForearmLength = 4.4f;

WQ_CONTENT ModelPlan bruteArm(LzLook look, float centre) {
    ModelPlan plan;
    lzForearm(plan, bruteForearmLength, 0.95f, bruteSkin, look, centre);
    zombieBounds(plan);
    return plan;
}

WQ_CONTENT ModelPlan brutePart(int bone) {
    ModelPlan plan;
    switch (bone) {
    case zombie_bone_body:
        zombieBox(plan, -3.0f, 0.0f, -1.8f, 3.0f, 5.2f, 1.8f, bruteShirt);          // the vest over belly and chest
        zombieBox(plan, -3.6f, 5.2f, -2.0f, 3.6f, 7.4f, 1.9f, bruteSkin);           // the bare shoulders' yoke
        zombieBox(plan, -2.6f, 5.6f, 1.9f, 2.6f, 7.8f, 2.4f, bruteDark);            // the hunched back
        zombieBox(plan, -1.0f, 5.2f, -1.9f, 1.0f, 7.5f, -1.8f, bruteSkin);          // the vest torn open at the neck
        zombieBox(plan, -2.4f, 0.6f, -1.86f, 0.4f, 3.4f, -1.8f, bruteSkin);         // a rip bares the belly
        zombieBox(plan, -1.6f, 1.0f, -1.9f, -0.2f, 2.8f, -1.84f, zombieBlood);      // an open wound in it
        zombieBox(plan, 1.0f, 3.6f, -1.88f, 2.2f, 4.2f, -1.8f, bruteDark);          // stitches
        zombieBox(plan, 1.4f, -0.4f, -1.84f, 2.4f, 0.6f, -1.4f, bruteShirt);       // a hanging rag
        break;
    case zombie_bone_head:
        zombieBox(plan, -1.2f, 0.0f, -1.3f, 1.2f, 2.4f, 1.1f, bruteSkin);
        zombieBox(plan, -0.8f, 1.3f, -1.38f, -0.3f, 1.7f, -1.28f, zombieEye);
        zombieBox(plan, 0.3f, 1.3f, -1.38f, 0.8f, 1.7f, -1.28f, zombieEye);
        zombieBox(plan, -0.9f, 0.2f, -1.4f, 0.9f, 0.8f, -1.28f, { 0.1f, 0.04f, 0.04f });   // a gaping jaw
        zombieBox(plan, -0.7f, 0.7f, -1.45f, 0.7f, 0.85f, -1.36f, bruteBone);            // teeth
        zombieBox(plan, -0.9f, 1.75f, -1.4f, 0.9f, 1.95f, -1.3f, bruteDark);             // a heavy brow
        zombieBox(plan, -1.25f, 2.2f, -0.6f, 1.25f, 2.6f, 1.15f, lzHair);                // matted hair
        zombieBox(plan, 0.4f, 1.9f, -1.34f, 0.9f, 2.3f, -1.28f, zombieBlood);            // a gash
        break;
    case zombie_bone_upper_arm_right:
    case zombie_bone_upper_arm_left:   // the shoulder: a great lump of muscle
        zombieBox(plan, -1.4f, -1.4f, -1.4f, 1.4f, 1.0f, 1.4f, bruteSkin);
        zombieBox(plan, -0.3f, 0.6f, -0.3f, 0.3f, 1.6f, 0.3f, bruteBone);          // a bone spur
        break;
    case zombie_bone_forearm_right:
    case zombie_bone_forearm_left:     // the upper arm
        return lzLimb(4.6f, 1.05f, bruteSkin);
    case zombie_bone_hips:
        zombieBox(plan, -2.8f, -1.9f, -1.7f, 2.8f, 0.6f, 1.7f, bruteTrousers);
        zombieBox(plan, -2.9f, 0.2f, -1.75f, 2.9f, 0.7f, 1.75f, zombieShoe);
        zombieBox(plan, 0.6f, -1.6f, -1.76f, 1.8f, -0.4f, -1.7f, bruteSkin);         // a tear in the trousers
        break;
    case zombie_bone_thigh_right:
    case zombie_bone_thigh_left: return lzLimb(5.4f, 1.2f, bruteTrousers);
    case zombie_bone_shin_right:
    case zombie_bone_shin_left: return lzLimb(4.9f, 1.0f, bruteTrousers);
    case zombie_bone_foot_right:
    case zombie_bone_foot_left:
        zombieBox(plan, -0.9f, -0.3f, -2.4f, 0.9f, 0.6f, 0.9f, bruteSkin);          // bare, splayed toes
        break;
    default: throw std::runtime_error("the brute has no bone " + std::to_string(bone));
    }
    zombieBounds(plan);
    return plan;
}

// ---- The crawler -----------------------------------------------------------------------------

inline constexpr float crawlerForearmLength = 3.6f;

WQ_CONTENT ModelPlan crawlerArm(ZombieColour skin, float centre, float shrink) {
    ModelPlan plan;
    lzForearm(plan, crawlerForearmLength * shrink, 0.42f * shrink, skin, LzLook::plain, centre);
    zombieBounds(plan);
    return plan;
}

WQ_CONTENT ModelPlan crawlerPart(int bone) {
    ModelPlan plan;
    switch (bone) {
    case zombie_bone_body:
        zombieBox(plan, -1.3f, 0.0f, -0.9f, 1.3f, 4.6f, 0.9f, crawlerSkin);         // a narrow ribbed trunk
        for (int r = 0; r < 4; ++r) {
            const float y = 1.0f + 0.8f * float(r);
            zombieBox(plan, -1.35f, y, 0.9f, 1.35f, y + 0.3f, 1.05f, crawlerDark);
        }
        zombieBox(plan, -0.25f, 0.2f, 0.9f, 0.25f, 4.6f, 1.3f, crawlerDark);       // the spine ridge
        zombieBox(plan, -1.36f, 0.0f, -0.96f, 1.36f, 2.2f, 0.6f, crawlerRags);    // the shirt's torn remains
        zombieBox(plan, -1.36f, 2.2f, -0.96f, -0.3f, 3.6f, 0.2f, crawlerRags);    // a flap over one side
        zombieBox(plan, 0.2f, 0.8f, -1.0f, 1.0f, 1.6f, -0.94f, zombieBlood);       // a wound through it
        break;
    case zombie_bone_head:   // long, a wide mouth under sunken red eyes, hair in strands
        zombieBox(plan, -0.8f, 0.0f, -1.9f, 0.8f, 1.6f, 0.8f, crawlerSkin);
        zombieBox(plan, -0.7f, 0.1f, -1.98f, 0.7f, 0.6f, -1.86f, lzMouth);
        zombieBox(plan, -0.6f, 0.5f, -2.02f, 0.6f, 0.62f, -1.92f, bruteBone);
        zombieBox(plan, -0.62f, 0.95f, -1.98f, -0.18f, 1.3f, -1.88f, zombieEye);
        zombieBox(plan, 0.18f, 0.95f, -1.98f, 0.62f, 1.3f, -1.88f, zombieEye);
        zombieBox(plan, -0.7f, 1.3f, -1.96f, 0.7f, 1.4f, -1.88f, crawlerDark);     // the brow
        zombieBox(plan, -0.85f, 1.5f, -1.4f, 0.85f, 1.8f, 0.85f, lzHair);
        zombieBox(plan, 0.45f, 0.4f, 0.85f, 0.8f, 1.6f, 1.2f, lzHair);              // a strand down the back
        break;
    case zombie_bone_upper_arm_right:
    case zombie_bone_upper_arm_left:
        zombieBox(plan, -0.6f, -0.6f, -0.6f, 0.6f, 0.5f, 0.6f, crawlerSkin);
        break;
    case zombie_bone_forearm_right:
    case zombie_bone_forearm_left: return lzLimb(3.8f, 0.45f, crawlerSkin);
    case zombie_bone_hips:
        zombieBox(plan, -1.5f, -1.2f, -0.9f, 1.5f, 0.5f, 0.9f, crawlerTrousers);
        zombieBox(plan, -1.55f, 0.2f, -0.95f, 1.55f, 0.5f, 0.95f, zombieShoe);    // the belt
        break;
    case zombie_bone_thigh_right:
    case zombie_bone_thigh_left: return lzLimb(4.0f, 0.55f, crawlerTrousers);
    case zombie_bone_shin_right:   // the trouser legs torn off at the knee
    case zombie_bone_shin_left:
        zombieBox(plan, -0.5f, -1.0f, -0.5f, 0.5f, 0.2f, 0.5f, crawlerTrousers);
        zombieBox(plan, -0.45f, -3.8f, -0.45f, 0.45f, -1.0f, 0.45f, crawlerSkin);
        break;
    case zombie_bone_foot_right:
    case zombie_bone_foot_left:
        zombieBox(plan, -0.5f, -0.2f, -2.2f, 0.5f, 0.4f, 0.5f, crawlerSkin);
        break;
    default: throw std::runtime_error("the crawler has no bone " + std::to_string(bone));
    }
    zombieBounds(plan);
    return plan;
}

// ---- Every model of the group by id ----------------------------------------------------------

WQ_CONTENT ModelPlan glowingSac() {
    ModelPlan plan;
    zombieBox(plan, -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f, { 0.95f, 0.3f, 0.15f });
    zombieBox(plan, -0.5f, -0.5f, -1.1f, 0.5f, 0.5f, 1.1f, { 1.0f, 0.8f, 0.3f });
    zombieBounds(plan);
    return plan;
}

WQ_CONTENT ModelPlan largeZombieModel(std::uint32_t id) {
    constexpr float thrownCentre = bruteForearmLength * 0.6f, crawlerCentre = crawlerForearmLength * 0.6f;
    const LzLook looks[3] = { LzLook::spiked, LzLook::bandaged, LzLook::swollen };
    if (id == large_zombie_brute_arm_r_plain || id == large_zombie_brute_arm_l_plain) return bruteArm(LzLook::plain, 0.0f);
    for (u32 n = 0; n < 3; ++n)
        if (id == large_zombie_brute_arm_r_first_look + n || id == large_zombie_brute_arm_l_first_look + n) return bruteArm(looks[n], 0.0f);
    if (id == large_zombie_brute_stump_r || id == large_zombie_brute_stump_l) return lzStump(1.0f, bruteSkin);
    // Thrown: part 8's from 10028, part 5's from 10032; n = 0 the plain arm, else the look n - 1.
    if (id >= large_zombie_brute_thrown_first && id < large_zombie_brute_thrown_first + 8) {
        const u32 n = (id - large_zombie_brute_thrown_first) % 4;
        return bruteArm(n == 0 ? LzLook::plain : looks[n - 1], thrownCentre);
    }
    if (id == large_zombie_crawler_arm_r || id == large_zombie_crawler_arm_l) return crawlerArm(crawlerSkin, 0.0f, 1.0f);
    if (id == large_zombie_crawler_growing_r || id == large_zombie_crawler_growing_l) return crawlerArm(crawlerNew, 0.0f, 1.0f);
    if (id == large_zombie_crawler_stump_r || id == large_zombie_crawler_stump_l) return lzStump(0.45f, crawlerSkin);
    if (id == large_zombie_crawler_thrown_r || id == large_zombie_crawler_thrown_l) return crawlerArm(crawlerSkin, crawlerCentre, 1.0f);
    if (id == large_zombie_crawler_trail_r || id == large_zombie_crawler_trail_l) return crawlerArm(crawlerDark, crawlerCentre, 0.95f);
    if (id == 10081) return glowingSac();
    for (int bone = 1; bone < int(large_zombie_bones); ++bone) {
        if (enemy_parts_kind22[bone - 1].model_id == id) return brutePart(bone);
        if (enemy_parts_kind24[bone - 1].model_id == id) return crawlerPart(bone);
    }
    throw std::runtime_error("large zombie model " + std::to_string(id) + " has no shape");
}

// In the order of large_zombie_model_ids.
WQ_CONTENT std::vector<std::vector<std::uint8_t>> largeZombieModels() {
    std::vector<std::vector<std::uint8_t>> models;
    for (u32 id : large_zombie_model_ids) models.push_back(writeModel(largeZombieModel(id)));
    return models;
}

WQ_CONTENT wqfix::HabItemInput largeZombiePackItem() {
    return { large_zombie_pack_name, lzPackItem(writeModelPack(largeZombieModels())) };
}

}  // namespace wqcontent

#include "large_zombie_motions.h"
