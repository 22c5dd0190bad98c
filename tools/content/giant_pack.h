// The giant (src/actors/bosses/giant_content.h): its motions, one set for "MOT.HAB". It wears
// special enemy A's body, so its poses are made with enemy A's pose helpers; the walking step is
// the code's, so the walks keep the root in place. Used by the data-pack generator and the
// tests; not part of the game.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "boss19_pack.h"
#include "giant_content.h"

namespace wqcontent {

WQ_CONTENT std::map<std::uint16_t, EnemyAFrameFn> giantMotionMakers() {
    std::map<std::uint16_t, EnemyAFrameFn> m;
    const EnemyAPose stand;
    // Swings: the arm raised well before the swing cue, down through the hit frame.
    m[942] = boss19Strike(120, 164, 180);
    m[943] = boss19Strike(95, 132, 150);
    m[944] = boss19Strike(110, 150, 165);
    const EnemyAPose low = enemyACrouch(8.0f);
    m[945] = enemyAKeyed({ { 0, low }, { 50, low }, { 70, enemyACrouch(3.0f) }, { 154, enemyARoaring() }, { 179, stand } });
    m[947] = enemyAFlinch(129, 40, 0.0f);
    m[948] = enemyAFlinch(103, 32, 0.0f);
    const EnemyAPose fallen = enemyALyingBack(4.0f);
    m[949] = enemyAKeyed({ { 0, stand }, { 30, enemyARoaring() }, { 80, enemyACrouch(8.0f) }, { 104, fallen }, { 149, fallen } });
    m[950] = enemyAKeyed({ { 0, enemyACrouch(3.0f) }, { 40, enemyACrouch(1.0f) }, { 69, stand } });
    m[951] = enemyAKeyed({ { 0, enemyACrouch(3.0f) }, { 30, enemyACrouch(1.0f) }, { 55, stand } });
    m[952] = enemyABreathe(stand, 60);
    m[953] = enemyAKeyed({ { 0, stand }, { 25, enemyARoaring() }, { 95, enemyARoaring() }, { 118, stand } });
    m[954] = enemyAKeyed({ { 0, stand }, { 20, enemyARoaring() }, { 80, enemyARoaring() }, { 103, stand } });
    m[955] = enemyAStride(178, 0.0f, 0.06, 0.02);
    m[956] = enemyAStride(142, 0.0f, 0.06, 0.02);
    m[958] = enemyAStride(304, 0.0f, 0.08, 0.03);
    m[959] = enemyAStride(243, 0.0f, 0.08, 0.03);
    return m;
}

WQ_CONTENT wqfix::HabItemInput giantMotionSetItem() {
    const std::map<std::uint16_t, EnemyAFrameFn> makers = giantMotionMakers();
    std::map<std::uint16_t, std::vector<std::uint8_t>> out;
    for (std::uint16_t id : motionSetList(giant_motion_set)) {
        const auto found = makers.find(id);
        if (found == makers.end() || motionTableFrameCount(id) <= 0)
            throw std::runtime_error("giant motion " + std::to_string(id) + " has no frames");
        out[id] = writeMotion(motionFrames(id, u16(giant_model_type), found->second));
    }
    return motionSetItem(giant_motion_set, out);
}

}  // namespace wqcontent
