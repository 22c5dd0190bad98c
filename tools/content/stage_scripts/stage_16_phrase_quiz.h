// Stage 16, the phrase quiz's area: its controller (object type 0x7b), then waves of zombies
// down the street; when the last wave is down the goal raises flag 0xF2, which clears the
// round. Included by stage_16.h after its helpers.
#pragma once
#include "../content_linkage.h"

namespace wqcontent::stage16 {

inline constexpr std::uint32_t kPhraseQuizArea = 15;
inline constexpr std::uint32_t kPhraseQuizWaves = 3;
inline constexpr std::uint32_t kRoundGoalFlag = 0xF2;

WQ_CONTENT EventAssembler::Label phraseQuizArea(EventAssembler& a) {
    const EventAssembler::Label end = a.label();
    const EventAssembler::Label game = controllerRecord(a, kFirstGameObjectType + (kPhraseQuizArea - 1) / 2, 0, end);
    const EventAssembler::Label left = zombie(a, -18.0f, 70.0f);
    const EventAssembler::Label right = zombie(a, 18.0f, 80.0f);
    const EventAssembler::Label start = a.here();
    streetSetUp(a);
    a.spawnRecords({ game });
    a.waitFlag(kStartedFlag);
    a.letterbox(kBarsLeave);
    for (std::uint32_t wave = 0; wave < kPhraseQuizWaves; ++wave) {
        a.spawnRecords({ left, right });
        a.waitFrames(2);
        a.waitEnemies(0);
    }
    a.setFlag(kRoundGoalFlag);
    a.halt();
    a.bind(end);
    ending(a);
    return a.sectionList({ start, start });
}

}  // namespace wqcontent::stage16
