// Stage 5's goods depot, between the burning street and special enemy B: three waves of zombies
// come down the street at the corridor's mouth among the depot's small gimmicks (object type
// 0x33), which the script starts and ends as the fight goes on.
//   - A stack of crates blocks the right of the street (kind 2, a timed model) until a gas bottle
//     behind it blows (kind 5, a timed blast on the held camera frame), when the stack is gone.
//   - A cart rolls up the left of the street on its path (kind 1, a carrier) and stops; there it
//     blows up and burns until the depot is left behind.
//   - A heavy drum stands in the street; the first wave's arrival lets it loose (kind 4,
//     pushable), and the zombies shove it about as they come.
//   - The depot's bell tolls three times as the fight opens (kind 7, a sound list); buildings
//     burn down the street on the right (kind 9) and further down on the left (kind 13, without
//     its loop), both until the view moves on.
//   - When the first wave is down the siren sounds once (kind 10, a flag timer): its flag sends
//     the second wave; a water tank by the wall bursts as they come (kind 3, a blast).
//   - The third wave comes with the depot's own tune (kind 11, music 13), dust bursts from the
//     rubble (kind 6, an effect) and a drum goes up quietly far down the street (kind 12).
// When the last zombie falls the end flag takes the cart, the drum and what is left of the stack.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "actor_record.h"
#include "gimmicks.h"
#include "path_rig_content.h"
#include "prop_content.h"
#include "spawn_record.h"
#include "stage_05_depot_paths.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::stage05depot {

constexpr std::uint32_t kStage = 5;
constexpr std::uint32_t kArea = 6;                 // after the burning street (5); it leads on to enemy B (4)
constexpr std::uint32_t kGimmickType = 0x33;

// Event flags of the depot's own.
constexpr std::uint8_t kRidersOffFlag = 150;       // never raised: the cart carries nobody off
constexpr std::uint8_t kEndFlag = 151;             // the fight is over: cart, drum and stack go
constexpr std::uint8_t kDrumLooseFlag = 152;       // the drum may be pushed
constexpr std::uint8_t kStackGoneFlag = 153;       // the gas bottle has blown the stack away
constexpr std::int16_t kSirenFlag = 154;           // the siren has sounded: the second wave comes

constexpr std::uint32_t kStackModel = 6448;        // a heavy block
constexpr std::uint32_t kCartModel = 6924;         // the flat cart
constexpr std::uint32_t kDrumModel = 6448;
constexpr float kDrumRadius = 5.0f;
constexpr float kCartRadius = 8.0f;

constexpr std::uint32_t kBellCue = 0x716a9, kSirenCue = 0x3516a9;
constexpr std::int16_t kBellCounts[] = { 1, 50, 100 };   // the gimmick's own updates
constexpr std::int16_t kFiresOutFrame = 30;       // of the camera's path as the view moves on
constexpr std::uint32_t kCloseFrames = 45;
constexpr std::int16_t kSirenUpdates = 45;
constexpr std::uint32_t kDustEffect = 6;           // the dust impact (its models are resident)

constexpr float kStackAt[3] = { 28.0f, 0.0f, -120.0f };
constexpr float kGasAt[3] = { 30.0f, 6.0f, -126.0f };
constexpr float kDrumAt[3] = { -6.0f, 0.0f, -95.0f };
// The fires are drawn ten times their models' size: a building burning down the street.
constexpr float kFireAt[3] = { 60.0f, 0.0f, -430.0f };
constexpr float kQuietFireAt[3] = { -70.0f, 0.0f, -520.0f };
constexpr float kTankAt[3] = { 38.0f, 4.0f, -80.0f };
constexpr float kRubbleAt[3] = { -30.0f, 2.0f, -110.0f };
constexpr float kFarDrumAt[3] = { 10.0f, 4.0f, -330.0f };

constexpr Placement kFirstWave[] = { { -25.0f, 80.0f }, { 5.0f, 100.0f }, { 22.0f, 70.0f } };
constexpr Placement kSecondWave[] = { { -30.0f, 72.0f }, { -8.0f, 96.0f }, { 16.0f, 84.0f } };
constexpr Placement kThirdWave[] = { { -20.0f, 90.0f }, { 0.0f, 66.0f }, { 24.0f, 100.0f }, { 36.0f, 78.0f } };

template <typename T> std::vector<std::uint32_t> dataWords(const T& value, std::size_t bytes = sizeof(T)) {
    std::vector<std::uint32_t> words((bytes + 3) / 4, 0);
    std::memcpy(words.data(), &value, bytes);
    return words;
}

WQ_CONTENT EventAssembler::Label gimmickRecord(EventAssembler& a, gimmick_kind kind, const float at[3],
                                           const std::vector<std::uint32_t>& data = {}, std::uint32_t flags = 0) {
    spawn_record r{};
    r.type = kGimmickType;
    r.flags = flags;
    std::memcpy(r.position, at, sizeof r.position);
    r.spawn_value = std::uint16_t(kind);
    return a.spawnRecord(r, data);
}

WQ_CONTENT gimmick_carrier_data cartData() {
    gimmick_carrier_data d{};
    d.model = kCartModel;
    d.mesh_id = -1;
    d.radius = kCartRadius;
    d.path = kCartPath;
    d.end_time = kCartFrames;
    d.blast_time = kCartFrames;
    d.riders_off_time = -1;
    d.end_frame = -1;                              // no camera frame ends it: the end flag does
    d.riders_off_flag = kRidersOffFlag;
    d.end_flag = kEndFlag;
    std::memcpy(d.blast_pos, kCartStop, sizeof d.blast_pos);
    d.blast_pos[1] += 4.0f;
    return d;
}

WQ_CONTENT std::vector<std::uint32_t> timedModelData() {
    // model at 0, camera frame at 12 (-1: none; the end flag takes the stack), end flag at 17.
    std::uint8_t bytes[20] = {};
    const std::int32_t never = -1;
    std::memcpy(&bytes[0], &kStackModel, 4);
    std::memcpy(&bytes[12], &never, 4);
    bytes[17] = kStackGoneFlag;
    return dataWords(bytes);
}

WQ_CONTENT std::vector<std::uint32_t> drumData() {
    gimmick_pushable_data d{};
    d.model = kDrumModel;
    d.mesh_id = -1;
    d.radius = kDrumRadius;
    d.enable_flag = kDrumLooseFlag;
    d.end_flag = kEndFlag;
    return dataWords(d, gimmick_pushable_data_size);
}

// A timer entry as one word: mode 0 counts the gimmick's updates, mode 1 waits for the camera's
// path frame; a sound list ends at mode -1.
WQ_CONTENT std::uint32_t timerWord(std::int16_t mode, std::int16_t value) {
    return std::uint32_t(std::uint16_t(mode)) | std::uint32_t(std::uint16_t(value)) << 16;
}

WQ_CONTENT std::vector<std::uint32_t> bellData() {
    std::vector<std::uint32_t> words;
    for (std::int16_t count : kBellCounts) words.insert(words.end(), { timerWord(0, count), kBellCue });
    words.insert(words.end(), { timerWord(-1, 0), 0 });
    return words;
}

// A fire's entry: out in the frame the camera's path reaches the value. The fight holds the path
// at frame 0, so the fires burn until the view moves on.
WQ_CONTENT std::vector<std::uint32_t> fireOutData() { return { timerWord(1, kFiresOutFrame) }; }

WQ_CONTENT std::vector<std::uint32_t> sirenData() {
    return { timerWord(0, kSirenUpdates), kSirenCue, std::uint32_t(std::uint16_t(kSirenFlag)) };
}

WQ_CONTENT std::vector<std::uint32_t> dustData() {
    // the impact kind at 12 and its two parameters at 16 and 20
    return { 0, 0, 0, kDustEffect, 0, 0xFFFFFFFFu };
}

// The area's sections: the entry (modes that start mid-stage) and the depot's fight.
template <typename SetUp>
inline std::vector<EventAssembler::Label> depotSections(EventAssembler& a, std::uint32_t pathId, SetUp setUp) {
    const EventAssembler::Label stack = gimmickRecord(a, gimmick_kind_timed_model, kStackAt, timedModelData());
    const EventAssembler::Label gas = gimmickRecord(a, gimmick_kind_timed_blast, kGasAt, { 0 });   // the held frame 0
    const EventAssembler::Label cart = gimmickRecord(a, gimmick_kind_carrier, kCartStop, dataWords(cartData()));
    const EventAssembler::Label drum = gimmickRecord(a, gimmick_kind_pushable, kDrumAt, drumData(), actor_no_collision);
    const EventAssembler::Label bell = gimmickRecord(a, gimmick_kind_sound_list, kDrumAt, bellData());
    const EventAssembler::Label fire = gimmickRecord(a, gimmick_kind_fire, kFireAt, fireOutData());
    const EventAssembler::Label quietFire = gimmickRecord(a, gimmick_kind_fire_quiet, kQuietFireAt, fireOutData());
    const EventAssembler::Label siren = gimmickRecord(a, gimmick_kind_flag_timer, kDrumAt, sirenData());
    const EventAssembler::Label tank = gimmickRecord(a, gimmick_kind_blast, kTankAt);
    const EventAssembler::Label music = gimmickRecord(a, gimmick_kind_music, kDrumAt);
    const EventAssembler::Label dust = gimmickRecord(a, gimmick_kind_effect, kRubbleAt, dustData());
    const EventAssembler::Label farDrum = gimmickRecord(a, gimmick_kind_explosion_quiet, kFarDrumAt);
    std::vector<std::vector<EventAssembler::Label>> waves;
    for (const auto& wave : { std::vector<Placement>(std::begin(kFirstWave), std::end(kFirstWave)),
                              std::vector<Placement>(std::begin(kSecondWave), std::end(kSecondWave)),
                              std::vector<Placement>(std::begin(kThirdWave), std::end(kThirdWave)) })
        waves.push_back(zombieRecords(a, 0.0f, wave));

    const EventAssembler::Label entry = a.here();
    a.nextSection();
    const EventAssembler::Label fight = a.here();
    a.areaStart();
    a.loadModelGroup(set_piece_model_group);   // the stack, the cart, fires and blasts
    a.loadModelGroup(prop_tree_model_group);   // the tank's splash
    setUp(a);
    a.spawnRecords({ stack });
    areaFightCore(a, pathId, 0, [&](EventAssembler& e) {
        e.letterbox(kBarsLeave);
        e.spawnRecords({ cart, drum, bell, fire, quietFire });
        e.spawnRecords(waves[0]);
        e.setFlag(kDrumLooseFlag);
        e.waitEnemies(0);
        e.spawnRecords({ siren });
        e.waitFlag(kSirenFlag);
        e.spawnRecords({ gas, tank });
        e.setFlag(kStackGoneFlag);
        e.spawnRecords(waves[1]);
        e.waitEnemies(0);
        e.spawnRecords({ music, dust, farDrum });
        e.spawnRecords(waves[2]);
    });
    a.setFlag(kEndFlag);
    cameraPath(a, pathId, 0, kCloseFrames);           // the view moves on: the fires go out
    a.waitCamera();
    a.nextSection();
    return { entry, fight };
}

}  // namespace wqcontent::stage05depot
