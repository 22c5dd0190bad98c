// Lesson 2's timed challenge, after its try (section 6, where the try's "next" leads): the
// timed panel of event opcode 105 opens with its title, says what to do (beat every zombie
// within three minutes; a hit takes five seconds off the clock), says go, and starts its
// countdown while the zombies come two at a time, a pair every five seconds. The last one down
// stops the clock on CLEAR. A clock that runs out first says TIME UP, the typing finishes the
// zombies still standing by itself, and the part ends the same way.
//
// The pairs all come within 25 seconds of the start: the clock cannot run out that soon (a hit
// takes 5 seconds at most every 105 frames, so three minutes last at least 47 seconds), and
// once it has run out no zombie is still to come.
#pragma once

#include <cstdint>

#include "../event_assembler.h"

namespace wqcontent::stage08 {

inline constexpr std::uint32_t kTimedSection = 6;
inline constexpr std::uint32_t kTimedPairs = 6;
inline constexpr std::uint32_t kTimedPairFrames = 300;
inline constexpr std::uint32_t kTimedTitle = 16, kTimedRules = 3, kTimedGo = 15, kTimedClear = 2;
inline constexpr std::uint32_t kPanelOpen = 1, kPanelClose = 0, kPanelCountdown = 2, kPanelDigits = 3;
inline constexpr float kTimedPlaces[kTimedPairs][2][2] = {   // x, z of each pair
    { { -10.0f, 40.0f }, { 10.0f, 44.0f } }, { { -4.0f, 46.0f }, { 12.0f, 38.0f } },
    { { -12.0f, 38.0f }, { 6.0f, 46.0f } },  { { -8.0f, 44.0f }, { 10.0f, 40.0f } },
    { { -12.0f, 42.0f }, { 2.0f, 38.0f } },  { { -6.0f, 40.0f }, { 12.0f, 46.0f } },
};

WQ_CONTENT EventAssembler::Label timedTry(EventAssembler& a) {
    std::vector<EventAssembler::Label> pairs[kTimedPairs];
    for (std::uint32_t p = 0; p < kTimedPairs; ++p)
        for (const float* place : kTimedPlaces[p]) pairs[p].push_back(tryZombie(a, place));
    const EventAssembler::Label l = a.here();
    a.wordSource(0, kTryWordSource);
    a.letterbox(kTypingOn);
    a.messagePanel(kPanelOpen);
    a.runAllLoads();   // its pictures, before the title shows
    for (std::uint32_t m : { kTimedTitle, kTimedRules, kTimedGo }) {
        a.message(m);
        a.waitMessage(0);
    }
    a.messagePanel(kPanelDigits);
    a.messagePanel(kPanelCountdown);
    for (std::uint32_t p = 0; p < kTimedPairs; ++p) {
        a.spawnRecords(pairs[p]);
        if (p + 1 < kTimedPairs) a.waitFrames(kTimedPairFrames);
    }
    a.waitEnemies(1);   // only the tutorial object left
    a.waitMessage(0);   // a time-up's closing sequence played out (at once when there was none)
    a.message(kTimedClear);   // after a time-up the panel lets it go at once, unseen
    a.waitMessage(0);
    a.messagePanel(kPanelClose);
    partEnd(a);
    return l;
}

}  // namespace wqcontent::stage08
