// Special enemy B (src/actors/bosses/enemy_b_content.h): the projectile's fifty frames, one
// pack for "POL.HAB", and its motions, one set for "MOT.HAB". Its body is special enemy A's
// (group 282), so its poses are made with enemy A's pose helpers: it hovers with its feet off
// the ground, throws with one hand or both, charges, flinches, dies and raises both hands to
// summon the final projectile. Used by the data-pack generator and the tests; not part of the
// game.
//
// The projectile is a glowing core in a cage of three crossed slabs, growing from frame to
// frame (the class steps through the frames while it charges) and turning from blue to white.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "enemy_a_pack.h"
#include "enemy_b_content.h"
#include "model_bank_tables.h"
#include "model_pack.h"
#include "motion_set_writer.h"

namespace wqcontent {

WQ_CONTENT ModelPlan enemyBShot(std::uint32_t frame) {   // 0 (2879) .. 49 (2928)
    const float t = float(frame) / float(enemy_b_model_count - 1);
    const float core = 0.6f + 1.4f * t, slab = core * 1.6f, thin = core * 0.35f;
    const EnemyAColour glow = { 0.35f + 0.6f * t, 0.55f + 0.4f * t, 1.0f };
    const EnemyAColour hot = { 0.9f, 0.95f, 1.0f };
    ModelPlan p;
    enemyABox(p, -core, -core, -core, core, core, core, hot);
    enemyABox(p, -slab, -thin, -thin, slab, thin, thin, glow);
    enemyABox(p, -thin, -slab, -thin, thin, slab, thin, glow);
    enemyABox(p, -thin, -thin, -slab, thin, thin, slab, glow);
    return enemyABounded(p);
}

WQ_CONTENT wqfix::HabItemInput enemyBPackItem() {
    std::vector<std::vector<std::uint8_t>> models;
    for (u32 id : enemy_b_model_ids) models.push_back(writeModel(enemyBShot(id - enemy_b_model_ids[0])));
    return { enemy_b_pack_name, lzPackItem(writeModelPack(models)) };
}

// ---- Motions ---------------------------------------------------------------------------------

inline constexpr float kEnemyBLift = 6.0f;   // hovering: the feet hang above the ground

WQ_CONTENT EnemyAPose enemyBHover() {
    EnemyAPose p = enemyAAt(EnemyAPose{}, enemy_a_hip_height + kEnemyBLift, 0.0f);
    p.thigh_a = p.thigh_b = 0.03;
    p.shin_a = p.shin_b = -0.06;
    p.tail = -0.04;
    return p;
}

// A throw: the arm(s) drawn back by `draw`, flung forward through the release at `release`.
WQ_CONTENT EnemyAFrameFn enemyBThrow(bool right, bool left, int draw, int release, int frames) {
    const EnemyAPose hover = enemyBHover();
    EnemyAPose back = hover, flung = hover;
    back.lean = 0.05, back.head = 0.03;
    flung.lean = -0.08, flung.jaw = 0.06;
    if (right) back.arm_r = -0.2, flung.arm_r = 0.3;
    if (left) back.arm_l = -0.2, flung.arm_l = 0.3;
    return enemyAKeyed({ { 0, hover }, { draw, back }, { release - 4, back }, { release, flung }, { release + 10, flung },
                         { frames, hover } });
}

WQ_CONTENT std::map<std::uint16_t, EnemyAFrameFn> enemyBMotionMakers() {
    std::map<std::uint16_t, EnemyAFrameFn> m;
    const EnemyAPose hover = enemyBHover();
    m[enemy_b_motion_hover] = enemyABreathe(hover, 60);
    m[enemy_b_motion_throw_right] = enemyBThrow(true, false, 40, 70, 90);
    m[enemy_b_motion_throw_left] = enemyBThrow(false, true, 40, 70, 90);
    m[enemy_b_motion_throw_both] = enemyBThrow(true, true, 50, 90, 110);
    EnemyAPose lunge = hover;
    lunge.lean = -0.14, lunge.head = -0.05, lunge.jaw = 0.1, lunge.arm_r = lunge.arm_l = 0.25, lunge.tail = 0.05;
    m[enemy_b_motion_charge] = enemyAKeyed({ { 0, hover }, { 20, lunge }, { 50, lunge }, { 60, hover } });
    EnemyAPose reel = hover;
    reel.lean = 0.08, reel.head = -0.06, reel.jaw = 0.06, reel.arm_r = reel.arm_l = -0.06, reel.spread = 0.08;
    m[enemy_b_motion_flinch_light] = enemyAKeyed({ { 0, hover }, { 8, reel }, { 40, hover } });
    EnemyAPose thrown = reel;
    thrown.lean = 0.14, thrown.tilt = 0.05, thrown.spread = 0.14;
    m[enemy_b_motion_flinch_heavy] = enemyAKeyed({ { 0, hover }, { 12, thrown }, { 30, thrown }, { 50, hover } });
    m[enemy_b_motion_recover] = enemyAKeyed({ { 0, reel }, { 30, hover }, { 60, hover } });
    EnemyAPose slump = enemyACrouch(3.0f);
    slump.y += kEnemyBLift * 0.5f, slump.lean = -0.12, slump.head = -0.08, slump.arm_r = slump.arm_l = -0.04;
    m[enemy_b_motion_death] = enemyAKeyed({ { 0, hover }, { 15, thrown }, { 56, slump }, { 80, slump } });
    EnemyAPose raised = hover;
    raised.lean = 0.06, raised.head = 0.08, raised.jaw = 0.12, raised.arm_r = raised.arm_l = 0.42, raised.spread = 0.12;
    m[enemy_b_motion_summon] = enemyAKeyed({ { 0, hover }, { 40, raised }, { 160, raised }, { 175, hover }, { 190, hover } });
    return m;
}

WQ_CONTENT wqfix::HabItemInput enemyBMotionSetItem() {
    const std::map<std::uint16_t, EnemyAFrameFn> makers = enemyBMotionMakers();
    std::map<std::uint16_t, std::vector<std::uint8_t>> out;
    for (std::uint16_t id : motionSetList(enemy_b_motion_set)) {
        const auto found = makers.find(id);
        if (found == makers.end() || motionTableFrameCount(id) <= 0)
            throw std::runtime_error("enemy B motion " + std::to_string(id) + " has no frames");
        out[id] = writeMotion(motionFrames(id, u16(enemy_b_model_type), found->second));
    }
    return motionSetItem(enemy_b_motion_set, out);
}

}  // namespace wqcontent
