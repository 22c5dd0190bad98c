// Stage 3's street crossing: between its two fights a survivor (a route character of model
// type 32 on route 0) runs across the street from the left wall to the right, two common
// zombies lurching after it, while a woman in red (the motion figure) waves for help further
// down the street. The players must type the chasers' words before they reach the survivor;
// the survivor carries no word, and a shot that strikes it costs the shooter a life.
//
// The chasers are the survivor's companions: spawned with it, they start in the follower state
// 34 on a command list of ours (walk at the survivor, then strike it) and go on to walk at the
// camera (state 1) when their list ends or the survivor is gone.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "human_content.h"
#include "model_bank_tables.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::stage03 {

constexpr std::uint32_t kRouteCharType = 0x10;
constexpr std::uint32_t kMotionFigureType = 0x53;
constexpr std::uint8_t kCrossingRoute = 0;          // a survivor running across the street, chased
constexpr std::uint32_t kFollowState = 34;          // a companion goes to its leader
constexpr std::uint32_t kApproachState = 1;         // then walks at the camera
constexpr std::uint32_t kFacingRight = 0xC000;      // yaw: looking along +x (a person looks along its -z)
constexpr std::uint32_t kFacingTheEye = 0x8000;
constexpr std::uint16_t kChaserHitPoints = 3;
// Spawn flag: no head turn. A follower keeps the motion it loops in the head's pitch word, which
// the head turn would overwrite with an angle (and the follower would then ask for that motion).
constexpr std::uint32_t kChaserNoHeadTurn = 0x40000;
constexpr float kCrossingAhead = 70.0f;             // the crossing's distance ahead of the eye
constexpr float kSurvivorStartX = -40.0f;
constexpr float kChaserStartX[2] = { -47.0f, -49.0f };   // inside the walls at x = +-50
constexpr float kChaserLane[2] = { -5.0f, 5.0f };   // either side of the survivor's line
// The survivor takes a focus slot: while it lives the free camera tracks it and every wait on
// the free camera's aim holds (and the path clock stands), and in the shooting view only its
// end countdown removes it. So once the chasers are typed down (a wait on the count alone) the
// stage view runs the path clock on from frame 0; at kEndFrame the survivor's countdown starts,
// long enough for it to wave and run off, and the free camera comes back to see the area out.
constexpr std::int16_t kEndFrame = 60;
constexpr std::int16_t kEndCountdown = 150;
constexpr std::uint32_t kClockRunTo = 2 * kEndFrame;
constexpr std::uint32_t kNoPathPoint = 0xFFFFFFFFu; // a companion waits for no camera point

// The chasers' list: f32 arrival distance, u16 signal, u16 motion, u16 start frame, then rows
// of i16 {motion, start frame, repeats, hit frame}; a row with motion 0 ends it. They lurch at
// the survivor (motion 293) and, once within reach, strike it down (282 hits at frame 55).
constexpr float kChaserReach = 6.0f;
constexpr std::uint16_t kChaserSignal = 0;
constexpr std::uint16_t kChaserWalk = 293;
constexpr std::int16_t kChaserStrike[4] = { 282, 0, 1, 55 };

WQ_CONTENT std::vector<std::uint32_t> packHalves(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint32_t> words((bytes.size() + 3) / 4, 0);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
}

WQ_CONTENT std::vector<std::uint32_t> chaserList() {
    std::vector<std::uint8_t> b;
    const auto put = [&b](const void* v, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(v);
        b.insert(b.end(), p, p + n);
    };
    const std::uint16_t head[3] = { kChaserSignal, kChaserWalk, 0 };
    put(&kChaserReach, 4);
    put(head, sizeof head);
    put(kChaserStrike, sizeof kChaserStrike);
    const std::int16_t end[4] = { 0, 0, 0, 0 };
    put(end, sizeof end);
    return packHalves(b);
}

WQ_CONTENT spawn_record placed(std::uint32_t type, float x, float y, float z, std::uint32_t yaw) {
    spawn_record r{};
    r.type = type;
    r.position[0] = x, r.position[1] = y, r.position[2] = z;
    r.angles[1] = yaw;
    return r;
}

// A chaser: a common zombie following its leader, then walking at the camera.
WQ_CONTENT EventAssembler::Label chaserRecord(EventAssembler& a, EventAssembler::Label list, int i) {
    spawn_record r = placed(kZombieType, kChaserStartX[i], 0.0f, -kCrossingAhead + kChaserLane[i], kFacingRight);
    r.hit_points = kChaserHitPoints;
    r.flags = kChaserNoHeadTurn;
    const std::uint32_t states = std::uint32_t(std::uint8_t(kZombieKind)) | std::uint32_t(std::uint8_t(kZombieVariant)) << 8 |
                                 kFollowState << 16 | kApproachState << 24;
    return a.spawnRecord(r, { states, 0, 0, kNoPathPoint }, { { 1, list } });
}

// The survivor: model type, route, end point and countdown, no part list, and its chasers.
WQ_CONTENT EventAssembler::Label survivorRecord(EventAssembler& a, std::uint32_t pathId,
                                            const std::vector<EventAssembler::Label>& chasers) {
    const spawn_record r = placed(kRouteCharType, kSurvivorStartX, 0.0f, -kCrossingAhead, kFacingRight);
    const std::uint32_t head = std::uint32_t(std::uint8_t(survivor_model_type)) | std::uint32_t(kCrossingRoute) << 8 |
                               std::uint32_t(std::uint16_t(pathId)) << 16;
    const std::uint32_t end = std::uint32_t(std::uint16_t(kEndFrame)) | std::uint32_t(std::uint16_t(kEndCountdown)) << 16;
    std::vector<std::uint32_t> data = { head, end, 0, std::uint32_t(chasers.size()) };
    std::vector<std::pair<std::size_t, EventAssembler::Label>> refs;
    for (std::size_t i = 0; i < chasers.size(); ++i) {
        refs.push_back({ data.size(), chasers[i] });
        data.push_back(0);
    }
    return a.spawnRecord(r, data, refs);
}

// The woman in red down the street: sequence 1 (waves four times, beckons, then leans on the
// rail), unlit.
constexpr std::int16_t kFigureRow = 1;
constexpr std::int16_t kFigureMode = 0;
WQ_CONTENT EventAssembler::Label windowFigureRecord(EventAssembler& a) {
    const spawn_record r = placed(kMotionFigureType, 30.0f, 0.0f, -150.0f, kFacingTheEye);
    return a.spawnRecord(r, { std::uint32_t(std::uint16_t(kFigureRow)) | std::uint32_t(std::uint16_t(kFigureMode)) << 16 });
}

// The area: the set-up (the people's models and motions before the corridor's), then the
// crossing with the eye at the corridor's mouth; it ends when the chasers are gone and the
// survivor has left the count.
template <typename SetUp>
inline std::vector<EventAssembler::Label> crossingSections(EventAssembler& a, std::uint32_t pathId, SetUp setUp) {
    const EventAssembler::Label list = a.dataWords(chaserList());
    const std::vector<EventAssembler::Label> chasers = { chaserRecord(a, list, 0), chaserRecord(a, list, 1) };
    const EventAssembler::Label survivor = survivorRecord(a, pathId, chasers);
    const EventAssembler::Label figure = windowFigureRecord(a);

    const EventAssembler::Label entry = a.here();
    a.nextSection();
    const EventAssembler::Label fight = a.here();
    a.areaStart();
    a.loadModelGroup(survivor_group);
    a.loadMotionSet(survivor_motion_set);
    a.loadModelGroup(window_figure_group);
    a.loadMotionSet(window_figure_motion_set);
    setUp(a);
    cameraPath(a, pathId, 0, 0);
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
    a.waitFrames(kJoinFrames);                      // passes only while someone plays
    a.letterbox(kBarsLeave);
    a.spawnCompact({ survivor, figure });
    a.waitFrames(kJoinFrames);                      // the chasers count themselves in
    a.waitEnemiesBLimit(0);                         // typed down (or the survivor is dead)
    a.cameraView(kFollowView);
    cameraPath(a, pathId, 0, kClockRunTo);
    a.waitPathFrame(kEndFrame);                     // past it: the countdown runs
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
    a.waitRouteZombies(0);                          // gone, and the camera back on the path
    a.waitEnemies(0);
    a.cameraView(kFollowView);
    a.letterbox(kBarsCome);
    a.waitFrames(kBarsFrames);
    a.nextSection();
    return { entry, fight };
}

}  // namespace wqcontent::stage03
