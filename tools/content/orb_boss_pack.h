// The orb boss (src/actors/bosses/orb_boss_content.h) and the hoppers
// (src/actors/creatures/hopper_content.h) for the data pack: their models, one pack each for
// "POL.HAB", and the boss's motions, one set for "MOT.HAB". Used by the data-pack generator and
// the tests; not part of the game.
//
// The boss: a violet hull of plates with a glowing amber core at its front, two pale flank
// plates (the hit zones), a dark mouth under the core and fins round it; the orbs are small
// cyan gems. The hoppers: squat green frogs with a dark shadow disc.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "hopper_content.h"
#include "model_bank_tables.h"
#include "model_pack.h"
#include "motion_set_writer.h"
#include "orb_boss_content.h"

namespace wqcontent {

struct OrbBossColour {
    float r, g, b;
};
inline constexpr OrbBossColour orbBossHull = { 0.36f, 0.22f, 0.48f };
inline constexpr OrbBossColour orbBossDark = { 0.16f, 0.08f, 0.22f };
inline constexpr OrbBossColour orbBossCore = { 1.00f, 0.72f, 0.18f };
inline constexpr OrbBossColour orbBossZone = { 0.86f, 0.80f, 0.92f };
inline constexpr OrbBossColour orbBossShell = { 0.70f, 0.60f, 0.95f };
inline constexpr OrbBossColour orbBossGem = { 0.35f, 0.95f, 1.00f };
inline constexpr OrbBossColour hopperSkin = { 0.30f, 0.62f, 0.22f };
inline constexpr OrbBossColour hopperBelly = { 0.78f, 0.82f, 0.45f };
inline constexpr OrbBossColour hopperShadow = { 0.05f, 0.05f, 0.05f };
inline constexpr OrbBossColour hopperBlood = { 0.55f, 0.05f, 0.04f };

WQ_CONTENT void orbBossBox(ModelPlan& plan, float x0, float y0, float z0, float x1, float y1, float z1, OrbBossColour c) {
    const float lo[3] = { x0, y0, z0 }, hi[3] = { x1, y1, z1 };
    plan.parts.push_back(boxPart(lo, hi, model_texture_none, c.r, c.g, c.b));
}

WQ_CONTENT ModelPlan orbBossBounded(ModelPlan plan) {
    VertexBox box;
    for (const ModelPart& p : plan.parts)
        for (const ModelBlock& b : p.blocks) box.add(b);
    box.sphere(plan.bounds);
    return plan;
}

// A box of half sizes (hx, hy, hz) round the origin.
WQ_CONTENT ModelPlan orbBossBlock(float hx, float hy, float hz, OrbBossColour c) {
    ModelPlan p;
    orbBossBox(p, -hx, -hy, -hz, hx, hy, hz, c);
    return orbBossBounded(p);
}

// A gem: a cross of three boxes.
WQ_CONTENT ModelPlan orbBossGemModel(float r, OrbBossColour c) {
    ModelPlan p;
    orbBossBox(p, -r, -r * 0.4f, -r * 0.4f, r, r * 0.4f, r * 0.4f, c);
    orbBossBox(p, -r * 0.4f, -r, -r * 0.4f, r * 0.4f, r, r * 0.4f, c);
    orbBossBox(p, -r * 0.4f, -r * 0.4f, -r, r * 0.4f, r * 0.4f, r, c);
    return orbBossBounded(p);
}

// The ring frames: four bars round the centre, turned a little more each frame.
WQ_CONTENT ModelPlan orbBossRing(std::uint32_t frame) {
    ModelPlan p;
    const float a = 6.2831853f * float(frame) / float(orb_boss_ring_frames) / 4.0f;
    for (int k = 0; k < 4; ++k) {
        const float t = a + 1.5707963f * float(k), cx = std::cos(t) * 0.8f, cy = std::sin(t) * 0.8f;
        orbBossBox(p, cx - 0.2f, cy - 0.2f, -0.05f, cx + 0.2f, cy + 0.2f, 0.05f, k % 2 ? orbBossGem : orbBossCore);
    }
    return orbBossBounded(p);
}

// The part model of a bone, and its shell (the same form a little larger, pale).
WQ_CONTENT ModelPlan orbBossPart(std::uint32_t bone, float grow, bool shell) {
    const OrbBossColour body = shell ? orbBossShell : orbBossHull;
    switch (bone) {
    case 0: {   // the hull: a flattened block with a ridge
        ModelPlan p;
        orbBossBox(p, -14.0f * grow, -7.0f * grow, -9.0f * grow, 14.0f * grow, 7.0f * grow, 14.0f * grow, body);
        orbBossBox(p, -5.0f * grow, 7.0f * grow, -6.0f * grow, 5.0f * grow, 9.0f * grow, 10.0f * grow, shell ? body : orbBossDark);
        return orbBossBounded(p);
    }
    case 1: return orbBossBlock(3.5f * grow, 3.5f * grow, 3.5f * grow, shell ? body : orbBossCore);
    case 2: return orbBossBlock(3.0f * grow, 3.0f * grow, 7.0f * grow, shell ? body : orbBossDark);
    case 3:
    case 4: return orbBossBlock(2.0f * grow, 6.0f * grow, 8.0f * grow, shell ? body : orbBossZone);
    case 5: return orbBossBlock(5.0f * grow, 2.0f * grow, 3.0f * grow, shell ? body : orbBossDark);
    case 14: return orbBossBlock(2.5f * grow, 2.5f * grow, 6.0f * grow, body);
    default: return orbBossBlock(3.0f * grow, 1.2f * grow, 5.0f * grow, shell ? body : orbBossDark);
    }
}

// The minions' bodies: the flyer dark violet with cyan wings, its rider pale as bone, the
// crawler a violet carapace with an amber head.
WQ_CONTENT ModelPlan orbBossMinionPart(std::uint32_t id) {
    switch (id) {
    case orb_boss_flyer_body: return orbBossBlock(3.0f, 2.0f, 4.5f, orbBossHull);
    case orb_boss_flyer_head: return orbBossBlock(1.6f, 1.4f, 1.8f, orbBossDark);
    case orb_boss_flyer_wing_right: {
        ModelPlan p;
        orbBossBox(p, 0.0f, -0.3f, -3.0f, 9.0f, 0.3f, 2.5f, orbBossGem);
        return orbBossBounded(p);
    }
    case orb_boss_flyer_wing_left: {
        ModelPlan p;
        orbBossBox(p, -9.0f, -0.3f, -3.0f, 0.0f, 0.3f, 2.5f, orbBossGem);
        return orbBossBounded(p);
    }
    case orb_boss_flyer_tail: {
        ModelPlan p;
        orbBossBox(p, -0.6f, -0.6f, 0.0f, 0.6f, 0.6f, 5.0f, orbBossDark);
        return orbBossBounded(p);
    }
    case orb_boss_rider_torso: {
        ModelPlan p;
        orbBossBox(p, -1.4f, 0.0f, -0.9f, 1.4f, 3.6f, 0.9f, orbBossZone);
        return orbBossBounded(p);
    }
    case orb_boss_rider_head: {
        ModelPlan p;
        orbBossBox(p, -1.0f, 0.0f, -1.0f, 1.0f, 2.0f, 1.0f, orbBossZone);
        orbBossBox(p, -0.6f, 0.9f, -1.1f, 0.6f, 1.4f, -0.9f, orbBossCore);   // the eyes
        return orbBossBounded(p);
    }
    case orb_boss_rider_arm: {
        ModelPlan p;
        orbBossBox(p, -0.4f, -3.0f, -0.4f, 0.4f, 0.0f, 0.4f, orbBossZone);
        return orbBossBounded(p);
    }
    case orb_boss_crawler_body: return orbBossBlock(3.2f, 2.2f, 5.5f, orbBossShell);
    case orb_boss_crawler_head: {
        ModelPlan p;
        orbBossBox(p, -2.0f, -1.5f, -2.5f, 2.0f, 1.5f, 0.0f, orbBossCore);
        orbBossBox(p, -1.6f, -2.2f, -3.2f, -0.8f, -1.0f, -2.0f, orbBossDark);   // the mandibles
        orbBossBox(p, 0.8f, -2.2f, -3.2f, 1.6f, -1.0f, -2.0f, orbBossDark);
        return orbBossBounded(p);
    }
    default: {   // a leg: out and down to the ground
        ModelPlan p;
        orbBossBox(p, -0.5f, -3.0f, -0.5f, 0.5f, 0.5f, 0.5f, orbBossDark);
        return orbBossBounded(p);
    }
    }
}

// The big minion's strike: three amber claw marks sweeping down across the frame.
WQ_CONTENT ModelPlan orbBossStrike(std::uint32_t frame) {
    ModelPlan p;
    const float t = float(frame) / float(orb_boss_strike_frames - 1), y = 6.0f - 12.0f * t;
    for (int k = -1; k <= 1; ++k) {
        const float x = float(k) * 2.5f + (t - 0.5f) * 4.0f;
        orbBossBox(p, x - 0.4f, y - 3.0f, -0.2f, x + 0.4f, y + 3.0f, 0.2f, orbBossCore);
    }
    return orbBossBounded(p);
}

// The effects, frame k of n: sparks are a burst of chips flying out and shrinking; the flash
// a white plate that grows then thins; the core's cage a ring of bars turning; the mouth's
// glow an amber gem swelling; a linking orb a cyan gem gaining its shell; the blast a white
// core, a pale shell, a burst and debris thrown out.
WQ_CONTENT ModelPlan orbBossBurstChips(float t, float reach, float size, OrbBossColour c, int chips) {
    ModelPlan p;
    const float r = reach * t, h = size * (1.0f - 0.8f * t);
    for (int k = 0; k < chips; ++k) {
        const float a = 6.2831853f * float(k) / float(chips), e = float(k % 3 - 1) * 0.6f;
        const float x = std::cos(a) * r, y = std::sin(a) * r, z = e * r;
        orbBossBox(p, x - h, y - h, z - h, x + h, y + h, z + h, c);
    }
    return orbBossBounded(p);
}

WQ_CONTENT ModelPlan orbBossEffect(const orb_boss_effect_run& run, std::uint32_t k) {
    const float t = run.frames > 1 ? float(k) / float(run.frames - 1) : 0.0f;
    const OrbBossColour white = { 1.0f, 0.97f, 0.88f };
    if (run.first == orb_boss_spark.first) return orbBossBurstChips(t, 6.0f, 0.9f, k % 2 ? white : orbBossCore, 8);
    if (run.first == orb_boss_hit_spark.first) return orbBossBurstChips(t, 3.0f, 0.6f, orbBossGem, 6);
    if (run.first == orb_boss_flash.first) {
        const float w = 2.0f + 6.0f * t, h = 6.0f * (1.0f - t) + 0.3f;
        return orbBossBlock(w, h, 0.05f, white);
    }
    if (run.first == orb_boss_core_spin.first) {
        ModelPlan p;
        const float a = 6.2831853f * t / 6.0f;
        for (int b = 0; b < 6; ++b) {
            const float u = a + 1.0471976f * float(b), x = std::cos(u) * 4.5f, z = std::sin(u) * 4.5f;
            orbBossBox(p, x - 0.3f, -2.5f, z - 0.3f, x + 0.3f, 2.5f, z + 0.3f, b % 2 ? orbBossCore : white);
        }
        return orbBossBounded(p);
    }
    if (run.first == orb_boss_glow.first) return orbBossGemModel(1.0f + 3.0f * t, orbBossCore);
    if (run.first == orb_boss_link.first) {
        ModelPlan p = orbBossGemModel(1.8f, orbBossGem);
        const float s = 1.8f + 0.9f * t;
        orbBossBox(p, -s, -s * 0.15f, -s * 0.15f, s, s * 0.15f, s * 0.15f, orbBossShell);
        return orbBossBounded(p);
    }
    if (run.first == orb_boss_blast_core.first) return orbBossGemModel(4.0f, white);
    if (run.first == orb_boss_blast_shell.first) {
        ModelPlan p = orbBossGemModel(6.0f, orbBossShell);
        orbBossBox(p, -4.0f, -4.0f, -4.0f, 4.0f, 4.0f, 4.0f, orbBossShell);
        return orbBossBounded(p);
    }
    if (run.first == orb_boss_burst.first)
        return k == 0 ? orbBossGemModel(5.0f, white) : orbBossRing(orb_boss_ring_frames / 2);
    return orbBossBurstChips(t, 40.0f, 1.5f, k % 3 ? orbBossHull : orbBossCore, 12);   // the debris
}

WQ_CONTENT ModelPlan orbBossModel(std::uint32_t id) {
    for (const orb_boss_effect_run& r : orb_boss_effect_runs)
        if (id >= r.first && id < r.first + r.frames) return orbBossEffect(r, id - r.first);
    for (u32 m : orb_boss_minion_part_models)
        if (m == id) return orbBossMinionPart(id);
    if (id >= orb_boss_strike_first && id < orb_boss_strike_first + orb_boss_strike_frames)
        return orbBossStrike(id - orb_boss_strike_first);
    for (std::uint32_t b = 0; b < orb_boss_part_models.size(); ++b)
        if (orb_boss_part_models[b] == id) return orbBossPart(b, 1.0f, false);
    // Shells in the order of the class's part table: by bone 0, 2, then the rest; the core's
    // two (2069, 2077) both lie over bone 1.
    static const std::uint32_t shell_bones[16] = { 0, 2, 3, 4, 6, 7, 8, 9, 10, 11, 1, 12, 5, 13, 14, 1 };
    for (std::uint32_t s = 0; s < orb_boss_shell_models.size(); ++s)
        if (orb_boss_shell_models[s] == id) return orbBossPart(shell_bones[s], s == 15 ? 1.25f : 1.08f, true);
    if (id == orb_boss_core_glow) return orbBossGemModel(2.0f, orbBossCore);
    if (id == orb_boss_orb_model) return orbBossGemModel(1.8f, orbBossGem);
    if (id == orb_boss_trail_model) return orbBossGemModel(1.0f, orbBossGem);
    if (id == orb_boss_linked_model) return orbBossGemModel(2.7f, orbBossShell);
    return orbBossRing(id - orb_boss_ring_first);
}

WQ_CONTENT wqfix::HabItemInput orbBossPackItem() {
    std::vector<std::vector<std::uint8_t>> models;
    for (u32 id : orb_boss_model_ids) models.push_back(writeModel(orbBossModel(id)));
    return { orb_boss_pack_name, lzPackItem(writeModelPack(models)) };
}

// The boss's motions: the body hangs still with a slow bob of its root and a flutter of its
// fins; the lunge and the flinch lean it.
WQ_CONTENT MotionFrame orbBossFrame(std::uint32_t motion, std::uint32_t data_frame, std::uint32_t bones) {
    MotionFrame f;
    f.angles.resize(bones);
    const double t = double(data_frame) / 30.0;
    f.root[1] = float(std::sin(t * 3.14159) * 1.5);
    const std::int16_t flutter = std::int16_t(std::sin(t * 6.28318) * 1200.0);
    for (std::uint32_t b = 6; b < 10 && b < bones; ++b) f.angles[b][2] = std::int16_t((b % 2 ? 1 : -1) * flutter);
    if (motion == 157 || motion == 178) f.angles[0][0] = std::int16_t(motion == 157 ? -1800 : 1400);
    return f;
}

// The minions: the flyer beats its wings, the rider sways with it, the crawler's legs step in
// turn and its head rears.
WQ_CONTENT MotionFrame orbBossMinionFrame(std::uint32_t motion, std::uint32_t data_frame, std::uint32_t bones) {
    MotionFrame f;
    f.angles.resize(bones);
    const double t = double(data_frame) / 30.0;
    const std::int16_t swing = std::int16_t(std::sin(t * 6.28318 * (motion == orb_boss_flyer_motion ? 2.0 : 1.0)) * 5000.0);
    if (motion == orb_boss_flyer_motion && bones > 4) {
        f.angles[3][2] = swing;
        f.angles[4][2] = std::int16_t(-swing);
        f.root[1] = float(std::sin(t * 12.566) * 0.8);
    } else if (motion == orb_boss_rider_motion && bones > 4) {
        f.angles[1][2] = std::int16_t(swing / 5);
        f.angles[3][0] = f.angles[4][0] = std::int16_t(-4000);
    } else if (bones > 8) {
        for (std::uint32_t b = 3; b <= 8; ++b) f.angles[b][0] = std::int16_t((b % 2 ? 1 : -1) * swing / 2);
        f.angles[2][0] = std::int16_t(data_frame > 13 && data_frame < 44 ? -3000 : 0);
    }
    return f;
}

// A split hopper's half: thrown out to its side and up, it tumbles and falls past the ground
// (the hopper lands it where its height meets the ground).
WQ_CONTENT MotionPlan hopperHalfFlight(std::uint32_t half) {
    MotionPlan plan;
    plan.kind = motion_kind_entries;
    const float side = half == 0 ? -1.0f : 1.0f;
    for (std::uint32_t f = 0; f < hopper_half_entries; ++f) {
        MotionEntry e;
        const float t = float(f);
        e.position[0] = side * 0.12f * t;
        e.position[1] = 0.35f * t - 0.012f * t * t;
        e.position[2] = -0.03f * t;
        e.angles[1] = std::int16_t(side * 90.0f * t);
        e.angles[2] = std::int16_t(-side * 420.0f * t);
        plan.entries.push_back(e);
    }
    return plan;
}

WQ_CONTENT wqfix::HabItemInput orbBossMotionSetItem() {
    std::map<std::uint16_t, std::vector<std::uint8_t>> out;
    for (std::uint16_t id : motionSetList(orb_boss_motion_set)) {
        if (id == hopper_half_motion || id == hopper_half_motion + 1) {
            out[id] = writeMotion(hopperHalfFlight(id - hopper_half_motion));
            continue;
        }
        const s16 type = id == orb_boss_flyer_motion   ? orb_boss_flyer_type
                         : id == orb_boss_rider_motion ? orb_boss_rider_type
                         : id == orb_boss_crawler_motion ? orb_boss_crawler_type
                                                         : orb_boss_kind;
        out[id] = writeMotion(motionFrames(id, u16(type), [id, type](std::uint32_t d, std::uint32_t bones) {
            return type == orb_boss_kind ? orbBossFrame(id, d, bones) : orbBossMinionFrame(id, d, bones);
        }));
    }
    return motionSetItem(orb_boss_motion_set, out);
}

// ---- The hoppers -------------------------------------------------------------------------------

WQ_CONTENT ModelPlan hopperBody(float squash) {
    ModelPlan p;
    orbBossBox(p, -2.0f, 0.0f, -2.2f, 2.0f, 2.2f * squash, 2.0f, hopperSkin);
    orbBossBox(p, -1.6f, 0.0f, -2.4f, 1.6f, 1.2f * squash, -1.8f, hopperBelly);
    orbBossBox(p, -1.5f, 2.0f * squash, -2.0f, -0.7f, 2.8f * squash, -1.2f, hopperBelly);   // the eyes
    orbBossBox(p, 0.7f, 2.0f * squash, -2.0f, 1.5f, 2.8f * squash, -1.2f, hopperBelly);
    orbBossBox(p, -2.6f, 0.0f, 0.5f, -1.8f, 1.0f, 2.4f, hopperSkin);                     // the legs
    orbBossBox(p, 1.8f, 0.0f, 0.5f, 2.6f, 1.0f, 2.4f, hopperSkin);
    return orbBossBounded(p);
}

WQ_CONTENT ModelPlan hopperModel(std::uint32_t id) {
    if (id == hopper_model_body || id == hopper_model_drop) return hopperBody(1.0f);
    if (id == hopper_model_shadow) return orbBossBlock(2.4f, 0.1f, 2.4f, hopperShadow);
    if (id == hopper_model_half || id == hopper_model_half + 1) {
        ModelPlan p;
        const float x0 = id == hopper_model_half ? -2.0f : 0.0f;
        orbBossBox(p, x0, 0.0f, -2.2f, x0 + 2.0f, 2.2f, 2.0f, hopperSkin);
        return orbBossBounded(p);
    }
    if (id == hopper_model_half_core) return orbBossBlock(0.2f, 1.0f, 1.8f, hopperBlood);
    const float k = 1.0f - 0.04f * float(id - hopper_model_collapse);   // flatter each frame
    return hopperBody(k);
}

WQ_CONTENT wqfix::HabItemInput hopperPackItem() {
    std::vector<std::vector<std::uint8_t>> models;
    for (u32 id : hopper_model_ids) models.push_back(writeModel(hopperModel(id)));
    return { hopper_pack_name, lzPackItem(writeModelPack(models)) };
}

}  // namespace wqcontent
