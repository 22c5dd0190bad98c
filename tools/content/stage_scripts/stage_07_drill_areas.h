// Stage 7's drills beyond the pairs and the line (stage_07_drills.h), each on stage 0's street
// with the drill's controller and the ending the controller resumes at:
// - the hundred (area 3): zombies in threes; its progress follows the words and the falls, and
//   a single hit loses it;
// - the steady hand (area 13): stooped zombies (kind 6) in pairs, side by side, so that one
//   stands close while the other strikes; a key that misses the word ends it;
// - the walkers (area 21): pairs that walk in for three seconds with their words held, counted
//   down over the field, then attack; a new word set after each pair's first 80 frames;
// - the quick ones (area 23): pairs, a new word set after each pair's first 20 frames.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "../event_assembler.h"
#include "stage_16.h"

namespace wqcontent::stage07 {

inline constexpr std::uint32_t kHundredArea = 3;
inline constexpr std::uint32_t kSteadyArea = 13;
inline constexpr std::uint32_t kWalkersArea = 21;
inline constexpr std::uint32_t kQuickArea = 23;
inline constexpr std::uint32_t kWalkFrames = 180;    // the walkers' countdown
inline constexpr std::uint32_t kWalkersWait = 80;    // the word set changes at this wait's start
inline constexpr std::uint32_t kQuickWait = 20;

// A zombie facing the camera down the street: its kind, the state it starts in, the state that
// follows a scripted start, and that start's parameters.
WQ_CONTENT EventAssembler::Label drillZombie(EventAssembler& a, float x, float ahead, std::uint32_t kind, std::uint32_t state,
                                         std::uint32_t next = 0, std::vector<std::uint32_t> params = {}) {
    spawn_record r{};
    r.type = stage16::kZombieType;
    r.position[0] = x;
    r.position[2] = -ahead;
    r.angles[1] = stage16::kFacingTheCamera;
    r.hit_points = 2;
    const std::uint32_t variant = 0;
    params.insert(params.begin(), kind | variant << 8 | state << 16 | next << 24);
    return a.spawnRecord(r, params);
}

// A kind-0 zombie that walks in for a time (state 14), then comes on (state 1).
WQ_CONTENT EventAssembler::Label walkerZombie(EventAssembler& a, float x, float ahead) {
    return drillZombie(a, x, ahead, 0, 14, 1, { kWalkFrames });
}

// A stooped zombie (kind 6) that comes straight on (state 1).
WQ_CONTENT EventAssembler::Label stoopedZombie(EventAssembler& a, float x, float ahead) {
    return drillZombie(a, x, ahead, std::uint32_t(zombie_kind6), 1);
}

// The drill's play: the controller, then `wave` again and again until the controller ends it.
template <typename Wave>
inline EventAssembler::Label drillArea(EventAssembler& a, Wave wave) {
    const EventAssembler::Label end = a.label();
    const EventAssembler::Label controller = stage16::controllerRecord(a, kDrillType, 1, end);
    const std::vector<EventAssembler::Label> zombies = wave.records(a);
    const EventAssembler::Label start = a.here();
    stage16::streetSetUp(a);
    a.spawnRecords({ controller });
    a.waitFlag(stage16::kStartedFlag);
    a.letterbox(stage16::kBarsLeave);
    a.mark();
    wave.play(a, zombies);
    a.returnToMark();
    a.bind(end);
    stage16::ending(a);
    return a.sectionList({ start, start });
}

struct HundredWave {
    std::vector<EventAssembler::Label> records(EventAssembler& a) const {
        return { stage16::zombie(a, -20.0f, 75.0f), stage16::zombie(a, 0.0f, 95.0f), stage16::zombie(a, 20.0f, 85.0f) };
    }
    void play(EventAssembler& a, const std::vector<EventAssembler::Label>& z) const {
        a.spawnRecords(z);
        a.waitFrames(2);
        a.waitEnemies(0);
    }
};

struct SteadyWave {
    std::vector<EventAssembler::Label> records(EventAssembler& a) const {
        return { stoopedZombie(a, -12.0f, 70.0f), stoopedZombie(a, 12.0f, 70.0f) };
    }
    void play(EventAssembler& a, const std::vector<EventAssembler::Label>& z) const {
        a.spawnRecords(z);
        a.waitFrames(2);
        a.waitEnemies(0);
    }
};

struct TimedPairWave {
    bool walkers;
    std::uint32_t wait;
    std::vector<EventAssembler::Label> records(EventAssembler& a) const {
        if (walkers) return { walkerZombie(a, -18.0f, 110.0f), walkerZombie(a, 18.0f, 120.0f) };
        return { stage16::zombie(a, -18.0f, 70.0f), stage16::zombie(a, 18.0f, 80.0f) };
    }
    void play(EventAssembler& a, const std::vector<EventAssembler::Label>& z) const {
        a.spawnRecords(z);
        a.waitFrames(wait);
        a.waitEnemies(0);
    }
};

// The area's script, or false for an area these drills do not play.
WQ_CONTENT bool drillAreaScript(EventAssembler& a, std::uint32_t area, EventAssembler::Label& out) {
    if (area == kHundredArea) out = drillArea(a, HundredWave{});
    else if (area == kSteadyArea) out = drillArea(a, SteadyWave{});
    else if (area == kWalkersArea) out = drillArea(a, TimedPairWave{ true, kWalkersWait });
    else if (area == kQuickArea) out = drillArea(a, TimedPairWave{ false, kQuickWait });
    else return false;
    return true;
}

}  // namespace wqcontent::stage07
