// Story stage 4's first meeting with the giant walker (object type 0x19), between the street and
// the ride: on its field, a low loader (a carrier gimmick, object type 0x33 kind 1) brings it in
// standing on its bed (start state 1: carried, route B). Event flag 30 starts its show (path 205)
// and sets it down; the loader drives off, and once the show is over the fight begins (flag 31)
// and the walker chases the players round route B (path 220), its chain of word blocks sliding
// in. A chain typed hurts it, but it does not stay: when the chase reaches the leave frame it
// escapes, to be met again at the stage's end (stage_04_boss19.h). A walker beaten here first
// falls; the view on the leave frame then ends it where it lies.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "boss19.h"
#include "boss19_content.h"
#include "enemy_a_content.h"
#include "gimmicks.h"
#include "path_rig_content.h"
#include "scenery_tables.h"
#include "spawn_record.h"
#include "stage_04_boss19_paths.h"
#include "stage_04_boss19_route_b_paths.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent {

constexpr std::uint32_t kRouteBArea = 5;              // stage 4's area list: between the street (2) and the ride (3)
constexpr std::uint32_t kGimmickObjectType = 0x33;
constexpr std::uint32_t kLowLoaderModel = 6929;
constexpr float kLowLoaderBed = 1.0f;                 // the bed's top above the loader's origin
constexpr std::int32_t kRouteBLeaveFrom = 1000;       // about a lap of the loop after the fight begins
constexpr std::uint32_t kRouteBLoaderFrames = 152;    // the loader at its stop: the show may start

WQ_CONTENT EventAssembler::Label routeBLoaderRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = kGimmickObjectType;
    r.spawn_value = gimmick_kind_carrier;
    gimmick_carrier_data d{};
    d.model = kLowLoaderModel;
    d.mesh_id = -1;
    d.radius = 20.0f;
    d.path = kRouteBCarrierPath;
    d.end_time = kRouteBLoaderEnd;
    d.blast_time = -1.0f;
    d.riders_off_time = -1;
    d.end_frame = 0x7FFFFFFF;                         // never: it ends on the fight's flag
    d.riders_off_flag = std::uint8_t(kBoss19ShowFlag);
    d.end_flag = std::uint8_t(kBoss19FightFlag);
    std::vector<std::uint32_t> words(sizeof d / 4);
    std::memcpy(words.data(), &d, sizeof d);
    return a.spawnRecord(r, words);
}

// The walker on the loader's bed: its place and turn are the loader's frame's until it steps down.
WQ_CONTENT EventAssembler::Label routeBBossRecord(EventAssembler& a) {
    spawn_record r{};
    r.type = boss19_object_type;
    r.position[1] = kLowLoaderBed;
    r.hit_points = kBoss19HitPoints;
    boss19_type_record t{};
    t.model_type = u8(boss19_model_type);
    t.start_state = 1;      // route B, carried
    for (u32& v : t.part_values) v = boss19_no_part;
    t.leave_path = s16(kBoss19RouteBPath);
    t.leave_frame = routeBChaseFrameFrom(kRouteBLeaveFrom);
    std::vector<std::uint32_t> words(sizeof t / 4);
    std::memcpy(words.data(), &t, sizeof t);
    return a.spawnRecord(r, words);
}

// Section 1 of the area.
template <typename SetUp>
inline EventAssembler::Label stage04RouteBArea(EventAssembler& a, SetUp setUp) {
    const EventAssembler::Label loader = routeBLoaderRecord(a);
    const EventAssembler::Label boss = routeBBossRecord(a);
    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(enemy_a_group);
    a.loadModelGroup(boss19_group);
    a.loadMotionSet(boss19_motion_set);
    a.loadModelGroup(set_piece_model_group);          // the loader
    a.runAllLoads();
    setUp(a);                                         // the stage's street, its ground and look
    a.sceneryPreload(scenery_stage0_boss19_field);    // then the walker's field instead of the street
    a.runAllLoads();
    a.scenerySwitch(scenery_stage0_boss19_field);
    a.groundHeight(a.floatValue(kBoss19Ground));
    cameraPath(a, kRouteBShowPath, 0, 0);
    a.cameraView(kFollowView);
    a.waitFrames(kJoinFrames);                        // passes only while someone plays
    a.spawnRecords({ loader });
    a.waitFrames(2);                                  // the loader is the carrier the walker boards
    a.spawnCompact({ boss });
    a.waitFrames(kRouteBLoaderFrames);
    a.setFlag(kBoss19ShowFlag);
    a.waitFlag(kBoss19FightFlag);
    // The chase keeps the path's frame; the path's id is the one its leave point and its walking
    // sounds read.
    cameraPath(a, kBoss19RouteBPath, 0, 0);
    a.waitEnemies(0);                                 // escaped, or beaten and its count gone
    cameraPath(a, kBoss19RouteBPath, std::uint32_t(routeBChaseFrameFrom(kRouteBLeaveFrom) - 2), 1350);
    a.waitFrames(6);                                  // a beaten walker ends on the leave frame
    a.cameraView(kFollowView);
    a.letterbox(kBarsCome);
    a.waitFrames(kBarsFrames);
    a.nextSection();
    return start;
}

}  // namespace wqcontent
