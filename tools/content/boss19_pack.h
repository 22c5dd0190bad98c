// The giant walker (src/actors/bosses/boss19_content.h): the models of its own, one pack for
// "POL.HAB", and its motions, one set for "MOT.HAB". Its body is special enemy A's (group 282),
// so its poses are made with enemy A's pose helpers. Used by the data-pack generator and the
// tests; not part of the game.
//
// The head wears more wounds as the gauge falls: a dark gash for each step, the eyes going from
// yellow to red; the claw hand opens and closes over four frames; the attachments are bone
// spikes driven into the shoulder and the thigh; a mark is a dark red scab.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "boss19_content.h"
#include "enemy_a_pack.h"
#include "model_bank_tables.h"
#include "model_pack.h"
#include "motion_set_writer.h"

namespace wqcontent {

inline constexpr EnemyAColour boss19Wound = { 0.35f, 0.04f, 0.03f };
inline constexpr EnemyAColour boss19RedEye = { 0.95f, 0.15f, 0.08f };

WQ_CONTENT ModelPlan boss19Head(std::uint32_t step) {   // step 0 (1029) .. 8 (1037)
    ModelPlan p = enemyAHead();
    const EnemyAColour eye = step >= 5 ? boss19RedEye : enemyAEye;
    enemyABox(p, -2.35f, 2.35f, -6.6f, -1.15f, 3.35f, -6.45f, eye);
    enemyABox(p, 1.15f, 2.35f, -6.6f, 2.35f, 3.35f, -6.45f, eye);
    for (std::uint32_t i = 0; i < step; ++i) {   // one gash a step, across the skull
        const float z = -6.8f + 0.9f * float(i);
        enemyABox(p, -2.9f, 4.35f, z, 2.9f, 4.5f, z + 0.35f, boss19Wound);
    }
    return enemyABounded(p);
}

WQ_CONTENT ModelPlan boss19Claw(std::uint32_t frame) {   // 0..3: the claws open and close
    ModelPlan p;
    enemyABox(p, -1.5f, -7.0f, -1.5f, 1.5f, 0.3f, 1.5f, enemyAHide);
    enemyABox(p, -1.9f, -8.6f, -1.9f, 1.9f, -7.0f, 1.7f, enemyADark);
    const float open = frame == 1 || frame == 3 ? 0.6f : (frame == 2 ? 1.2f : 0.0f);
    for (int i = 0; i < 3; ++i) {
        const float x = -1.4f + 1.2f * float(i) + (float(i) - 1.0f) * open;
        enemyABox(p, x, -11.2f, -1.9f - open, x + 0.45f, -8.6f, -1.3f - open, enemyABone);
        enemyABox(p, x, -11.8f, -2.9f - open, x + 0.45f, -11.2f, -1.3f - open, enemyABone);
    }
    return enemyABounded(p);
}

WQ_CONTENT ModelPlan boss19Spike() {
    ModelPlan p;
    enemyABox(p, -0.5f, -0.5f, 0.0f, 0.5f, 0.5f, 6.0f, enemyABone);
    enemyABox(p, -0.8f, -0.8f, -0.5f, 0.8f, 0.8f, 0.5f, boss19Wound);
    return enemyABounded(p);
}

WQ_CONTENT ModelPlan boss19Mark() {
    ModelPlan p;
    enemyABox(p, -0.7f, -0.7f, -0.15f, 0.7f, 0.7f, 0.15f, boss19Wound);
    return enemyABounded(p);
}

WQ_CONTENT ModelPlan boss19Model(std::uint32_t id) {
    if (id >= boss19_head_first && id <= boss19_head_last) return boss19Head(id - boss19_head_first);
    if (id >= boss19_claw_first && id <= boss19_claw_last) return boss19Claw(id - boss19_claw_first);
    if (id == boss19_decor_model) return boss19Spike();
    return boss19Mark();
}

WQ_CONTENT wqfix::HabItemInput boss19PackItem() {
    std::vector<std::vector<std::uint8_t>> models;
    for (u32 id : boss19_model_ids) models.push_back(writeModel(boss19Model(id)));
    return { boss19_pack_name, lzPackItem(writeModelPack(models)) };
}

// ---- Motions ---------------------------------------------------------------------------------

// A strike: the right arm raised by `raise`, swung down through the hit at `hit`, back at the end.
WQ_CONTENT EnemyAFrameFn boss19Strike(int raise, int hit, int frames) {
    const EnemyAPose stand;
    EnemyAPose raised = stand;
    raised.arm_r = 0.42, raised.lean = 0.04, raised.head = 0.04, raised.jaw = 0.06, raised.thigh_b = 0.05;
    EnemyAPose down = stand;
    down.arm_r = -0.12, down.lean = -0.1, down.head = -0.03, down.jaw = 0.08, down.thigh_a = -0.06;
    down.z = -3.0f;
    return enemyAKeyed({ { 0, stand }, { raise, raised }, { hit, down }, { hit + 8, down }, { frames, stand } });
}

WQ_CONTENT std::map<std::uint16_t, EnemyAFrameFn> boss19MotionMakers() {
    std::map<std::uint16_t, EnemyAFrameFn> m;
    const EnemyAPose stand;
    m[126] = enemyAKeyed({ { 0, stand }, { 15, enemyACrouch(2.0f) }, { 30, enemyARoaring() }, { 70, enemyARoaring() },
                           { 90, stand } });
    m[127] = enemyABreathe(stand, 60);
    m[103] = boss19Strike(30, 55, 80);
    m[124] = boss19Strike(25, 48, 70);
    m[125] = boss19Strike(20, 38, 60);
    m[109] = enemyAStride(60, 0.6f, 0.1, 0.05);
    m[110] = enemyAStride(90, 0.4f, 0.08, 0.02);
    m[112] = enemyAStride(90, 0.3f, 0.07, 0.0);
    m[118] = enemyAStride(90, 0.35f, 0.08, 0.02);
    m[119] = enemyAStride(120, 0.3f, 0.08, 0.02);
    m[122] = enemyAStride(90, 0.4f, 0.08, 0.03);
    m[113] = enemyAFlinch(50, 10, 0.0f);
    m[117] = enemyAFlinch(60, 14, 1.5f);
    EnemyAPose low = enemyACrouch(6.0f);
    m[114] = enemyAKeyed({ { 0, low }, { 35, low }, { 66, enemyARoaring() }, { 80, stand } });
    EnemyAPose lying = enemyALyingBack(6.0f);
    m[115] = enemyAKeyed({ { 0, stand }, { 25, enemyAAt(stand, enemy_a_hip_height, 2.0f) }, { 45, lying }, { 70, lying },
                           { 90, stand } });
    m[116] = enemyAKeyed({ { 0, low }, { 45, stand }, { 60, enemyARoaring() }, { 85, enemyARoaring() }, { 100, stand } });
    EnemyAPose turned = stand;
    turned.turn = 0.25;
    m[120] = enemyAKeyed({ { 0, stand }, { 60, turned } });
    EnemyAPose fallen = enemyALyingBack(4.0f);
    m[107] = enemyAKeyed({ { 0, stand }, { 20, enemyARoaring() }, { 70, enemyACrouch(8.0f) }, { 130, fallen }, { 200, fallen } });
    return m;
}

WQ_CONTENT wqfix::HabItemInput boss19MotionSetItem() {
    const std::map<std::uint16_t, EnemyAFrameFn> makers = boss19MotionMakers();
    std::map<std::uint16_t, std::vector<std::uint8_t>> out;
    for (std::uint16_t id : motionSetList(boss19_motion_set)) {
        const auto found = makers.find(id);
        if (found == makers.end() || motionTableFrameCount(id) <= 0)
            throw std::runtime_error("giant walker motion " + std::to_string(id) + " has no frames");
        out[id] = writeMotion(motionFrames(id, u16(boss19_model_type), found->second));
    }
    return motionSetItem(boss19_motion_set, out);
}

}  // namespace wqcontent
