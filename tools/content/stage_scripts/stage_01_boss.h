// Story stage 1's last areas, its boss: special enemy A met twice. Area 35 is the first
// encounter at the lake arena (lake_arena_content.h), area 37 the second at the marsh arena
// (stage_01_marsh.h); the enemy's constructor keeps the VS Boss chapter of each (2 and 1). The
// stage's second fight (area 2) leads to area 35, the first defeat on to area 37, and the second
// defeat to the tally that ends the stage (area_transitions.cpp). VS Boss plays each fight alone:
// chapter 2 in area 39 (the lake's) and chapter 1 in area 41 (the marsh's), the boss's intro and
// the clock first, the stage ending with the fight. The other areas from 3 on are never entered
// and hold no section 1.
//
// The first encounter: the enemy drops onto the bank and shows itself (event flag 9) while its
// cut-scene flies round it on path 117; the cut-scene's end lets the bars leave (the stage phase
// 1), which starts the fight (flag 10). Its last word starts the defeat (flag 17): it staggers
// back off the bank and sinks; once it has drifted out of the enemy count the bars come, the view
// turns down to the water on path 120, which takes the body away at its frame 110.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "caption_pictures.h"
#include "enemy_a.h"
#include "enemy_a_content.h"
#include "enemy_a_pictures.h"
#include "scenery_tables.h"
#include "spawn_record.h"
#include "stage_01_boss_paths.h"
#include "stage_blocks.h"
#include "stage_stragglers.h"
#include "stage_opening.h"
#include "../event_assembler.h"
#include "../lake_arena_content.h"

namespace wqcontent {

constexpr std::uint32_t kBossStage = 1;
constexpr std::uint32_t kBossArea = 35;                 // the first encounter, story play
constexpr std::uint32_t kSecondBossArea = 37;           // the second encounter, story play
constexpr std::uint32_t kVsFirstBossArea = 39;          // VS Boss chapter 2: the first encounter
constexpr std::uint32_t kVsSecondBossArea = 41;         // VS Boss chapter 1: the second encounter
constexpr std::uint32_t kBossAreaBefore = 2;            // the area that leads to it
constexpr std::uint32_t kEnemyAType = enemy_a_object_type;
constexpr std::uint32_t kWaterType = 0x16;              // the water's surface at its own height
constexpr std::uint16_t kEnemyAHitPoints = 240;         // eight words of 30
constexpr std::uint32_t kEnemyAShownFlag = 9, kEnemyAFightFlag = 10, kEnemyADefeatFlag = 17;

// An encounter's arena: the bank it fights on, the water behind it, where the enemy comes in,
// how it enters and how much it takes, and the scenery and camera paths round it.
struct EnemyAArena {
    float x, ground, water;             // the middle line along z, the bank's and water's heights
    float backZ, frontZ, halfWidth;     // the fence: the back edge, the side edges' front ends
    float enemyZ;                       // where the enemy comes in, facing the camera
    std::uint8_t initialState;          // the encounter (the enemy's appearance)
    std::uint16_t hitPoints;
    std::uint32_t scenery, fightPath, endPath;
    std::int16_t goneFrame;             // on the end path: the body is taken away
    float endFrames;
};

WQ_CONTENT const EnemyAArena& lakeArena() {
    static const EnemyAArena arena = { kLakeX, kLakeGround, kLakeWater, kLakeBackZ, kLakeFrontZ, kLakeHalfWidth,
                                       kLakeEnemyZ, 0, kEnemyAHitPoints, scenery_stage0_lake, kLakeFightPath,
                                       kLakeEndPath, kLakeEnemyGoneFrame, kLakeEndFrames };
    return arena;
}

// The enemy's type data (enemy_a_type_record): its model, the appearance, the arena's axis
// toward the camera and its corners (side edge 1-2 on the right, back edge 2-3, side edge 3-4 on
// the left), and the camera path frame that takes it away.
WQ_CONTENT enemy_a_type_record enemyAType(const EnemyAArena& arena) {
    enemy_a_type_record t{};
    t.model_type = u8(enemy_a_model_type);
    t.initial_state = arena.initialState;
    t.arena_axis[2] = 1.0f;
    const float right = arena.x + arena.halfWidth, left = arena.x - arena.halfWidth;
    const float corners[4][2] = { { right, arena.frontZ }, { right, arena.backZ }, { left, arena.backZ }, { left, arena.frontZ } };
    std::memcpy(t.corner_xz, corners, sizeof corners);
    t.end_path_id = s16(arena.endPath);
    t.end_path_frame = arena.goneFrame;
    return t;
}

WQ_CONTENT EventAssembler::Label enemyARecord(EventAssembler& a, const EnemyAArena& arena) {
    spawn_record r{};
    r.type = kEnemyAType;
    r.position[0] = arena.x;
    r.position[1] = arena.ground;
    r.position[2] = arena.enemyZ;
    r.angles[1] = kFacingTheCamera;
    r.hit_points = arena.hitPoints;
    const enemy_a_type_record t = enemyAType(arena);
    std::vector<std::uint32_t> words(sizeof t / 4);
    std::memcpy(words.data(), &t, sizeof t);
    return a.spawnRecord(r, words);
}

WQ_CONTENT EventAssembler::Label waterRecord(EventAssembler& a, const EnemyAArena& arena) {
    spawn_record r{};
    r.type = kWaterType;
    r.position[0] = arena.x;
    r.position[1] = arena.water;
    r.position[2] = arena.backZ - 100.0f;
    return a.spawnRecord(r);
}

// How an encounter's area ends: story play goes on to the next area or shows the tally; VS Boss
// shows the boss's intro and runs the clock (the title card object in that mode) and ends the
// stage with the fight.
enum class EncounterPlay { StoryGoesOn, StoryEnds, VsBoss };

// Section 1 of an encounter's area: its own set-up (the bank's ground and scenery, the enemy's
// models and motions, the stage's look), the water and the enemy, `fight` from the enemy's
// coming to its defeat (flag 17), then the view down to the water that takes the body away.
// `afterDefeat`, when given, comes in the free view while the body sinks and drifts off.
template <typename Look, typename Fight>
inline EventAssembler::Label enemyAEncounter(EventAssembler& a, const EnemyAArena& arena, EncounterPlay play, Look look, Fight fight,
                                            const std::vector<EventAssembler::Label>& afterDefeat = {}) {
    const EventAssembler::Label water = waterRecord(a, arena);
    const EventAssembler::Label enemy = enemyARecord(a, arena);
    const EventAssembler::Label tally = play == EncounterPlay::StoryEnds ? tallyRecord(a) : EventAssembler::Label{};
    spawn_record card{};
    card.type = kTitleCardType;
    const EventAssembler::Label clock = play == EncounterPlay::VsBoss ? a.spawnRecord(card) : EventAssembler::Label{};

    const EventAssembler::Label start = a.here();
    a.areaStart();
    a.loadModelGroup(enemy_a_group);
    a.loadMotionSet(enemy_a_motion_set);
    a.loadPictureGroup(enemy_a_picture_group);        // stage 1's group: the select does not load it
    if (play == EncounterPlay::VsBoss) a.loadPictureGroup(picture_caption_group_number);   // story play loads it at its start
    a.sceneryPreload(arena.scenery);
    a.runAllLoads();
    a.scenerySwitch(arena.scenery);
    a.groundHeight(a.floatValue(arena.ground));
    a.collisionMeshesA({ 0 });
    look(a);
    cameraPath(a, arena.fightPath, 0, 0);
    a.cameraView(kFollowView);
    if (play == EncounterPlay::VsBoss) a.spawnRecords({ clock });
    a.waitFrames(kJoinFrames);                        // passes only while someone plays
    a.spawnRecords({ water });
    a.spawnCompact({ enemy });
    fight(a);
    a.waitFlag(kEnemyADefeatFlag);
    if (!afterDefeat.empty()) a.spawnRecords(afterDefeat);
    // The enemy leaves the second count at its defeat, so that count holds the stragglers alone:
    // waited for first, as the drifting body empties the first count by force.
    a.waitEnemiesB(0);
    a.waitEnemies(0);                                 // it has drifted out of the count
    a.cameraView(kFollowView);
    a.letterbox(kBarsCome);
    cameraPath(a, arena.endPath, 0, std::uint32_t(arena.endFrames));
    a.waitCamera();
    if (play == EncounterPlay::StoryEnds) stageClearTally(a, tally);
    a.nextSection();
    return start;
}

// The first encounter's fight: it shows itself, the fight starts, the free camera follows it.
WQ_CONTENT void lakeFight(EventAssembler& a) {
    a.waitFlag(kEnemyAShownFlag);
    a.waitFlag(kEnemyAFightFlag);
    a.cameraCommand(kCameraFreeView, { kFreeViewVariant, 0 });
}

// In story play the lake's defeat leads on to the marsh, a long way with nothing to type:
// stragglers come along the bank while the body sinks.
template <typename Look>
inline EventAssembler::Label stage01BossFight(EventAssembler& a, EncounterPlay play, Look look) {
    const std::vector<EventAssembler::Label> stragglers =
        play == EncounterPlay::StoryGoesOn ? stragglerRecords(a, kLakeX, kLakeEyeZ) : std::vector<EventAssembler::Label>{};
    return enemyAEncounter(a, lakeArena(), play, look, lakeFight, stragglers);
}

}  // namespace wqcontent

#include "stage_01_marsh.h"

namespace wqcontent {

// Areas 3 .. 41 of the stage's area list: the passing areas and the encounters. `setUp` is
// section 0's script (where the modes that start mid-stage come in). A passing area has no
// section 1, so a run that would resume the stage there (the area a cleared stage hands on)
// starts it at its first area instead.
template <typename SetUp, typename Look>
inline void stage01BossAreas(EventAssembler& a, std::vector<EventAssembler::Label>& sectionLists, SetUp setUp, Look look) {
    const EventAssembler::Label pass = a.here();
    a.nextSection();
    const EventAssembler::Label passing = a.sectionList({ pass });
    auto encounterAt = [&](std::uint32_t area, EventAssembler::Label fight) {
        while (sectionLists.size() < area) sectionLists.push_back(passing);
        sectionLists.push_back(a.sectionList({ setUp(a), fight }));
    };
    encounterAt(kBossArea, stage01BossFight(a, EncounterPlay::StoryGoesOn, look));
    encounterAt(kSecondBossArea, stage01MarshFight(a, EncounterPlay::StoryEnds, look));
    encounterAt(kVsFirstBossArea, stage01BossFight(a, EncounterPlay::VsBoss, look));
    encounterAt(kVsSecondBossArea, stage01MarshFight(a, EncounterPlay::VsBoss, look));
}

}  // namespace wqcontent
