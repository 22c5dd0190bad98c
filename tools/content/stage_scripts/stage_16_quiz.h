// The picture quiz's area on the mini-game stage: the game object (type 0x74) runs the match;
// for each question the script waits for the game's request (flag 0xF3), sends three zombies
// down the street in front of the picture, says so (flag 0xF2) and stops on a one-word halt
// that the game steps over when the next question begins. The match's end resumes the script
// at the area's ending.
#pragma once
#include "../content_linkage.h"

#include <cstdint>

#include "stage_16.h"

namespace wqcontent::stage16 {

inline constexpr std::uint32_t kPictureQuizArea = 1;
inline constexpr std::uint32_t kQuizQuestionsAtMost = 9;
inline constexpr std::uint32_t kQuizSendFlag = 0xF3;
inline constexpr std::uint32_t kQuizSentFlag = 0xF2;

WQ_CONTENT EventAssembler::Label pictureQuizArea(EventAssembler& a) {
    const EventAssembler::Label end = a.label();
    const EventAssembler::Label game = controllerRecord(a, kFirstGameObjectType, 0, end);
    const EventAssembler::Label zombies[3] = { zombie(a, -14.0f, 60.0f), zombie(a, 0.0f, 70.0f), zombie(a, 14.0f, 64.0f) };
    const EventAssembler::Label start = a.here();
    streetSetUp(a);
    a.spawnRecords({ game });
    a.waitFlag(kStartedFlag);
    a.letterbox(kBarsLeave);
    for (std::uint32_t q = 0; q < kQuizQuestionsAtMost; ++q) {
        a.waitFlag(kQuizSendFlag);
        a.spawnRecords({ zombies[0], zombies[1], zombies[2] });
        a.setFlag(kQuizSentFlag);
        a.halt();   // one word: the game moves the script past it
    }
    a.halt();
    a.bind(end);
    ending(a);
    return a.sectionList({ start, start });
}

// The card quiz's area: the game needs no zombies; the script only waits through one halt per
// question, which the game steps over, until the match's end resumes it at the ending.
inline constexpr std::uint32_t kCardQuizArea = 11;

WQ_CONTENT EventAssembler::Label cardQuizArea(EventAssembler& a) {
    const EventAssembler::Label end = a.label();
    const EventAssembler::Label game = controllerRecord(a, kFirstGameObjectType + (kCardQuizArea - 1) / 2, 0, end);
    const EventAssembler::Label start = a.here();
    streetSetUp(a);
    a.spawnRecords({ game });
    a.waitFlag(kStartedFlag);
    a.letterbox(kBarsLeave);
    for (std::uint32_t q = 0; q <= kQuizQuestionsAtMost; ++q) a.halt();
    a.bind(end);
    ending(a);
    return a.sectionList({ start, start });
}

}  // namespace wqcontent::stage16
