// Story stages 1 to 6: short stand-ins for the story stages still to be written, so that the
// stage select leads somewhere and a run reaches the ending and the results. Each is one or two
// areas at the mouth of the first stage's corridor: the bars leave, a few common zombies come at
// the camera, and the last area ends with the stage-clear tally.
//
// What they borrow, the least that works: the corridor's scenery (the stages play on stage 0's
// scenery tables, scenery_tables.h, showing its street), its collision (the data pack stores the
// corridor's file for the story stages' collision indexes) and the still paths of each stage's
// own camera path file, which hold the eye at the corridor's mouth (z = 0, height 50) looking
// down it. The stages differ in their zombies' placements and number, their sky and their
// light, so that a player can tell them apart:
//   1 dusk: the turning sky, a warm light, two areas of three, a large zombie coming down the
//     street on a path after the second three (stage_01_path_entry.h), then a look at a
//     rippling pond on the way to the lake (stage_01_pond.h);
//   2 night: a still, lowered sky, a blue light, the scripted entries (stage_02_entries.h);
//   3 fog: no sky, grey fog closing in from 80 units, two areas of two and four with the crossing
//     and the flooded street between them, then the hoppers' ledge and the orb boss's heights
//     under a still sky (stage_03_orb_boss.h);
//   4 blood moon: the slow sky, a red light, the large zombies (stage_04_large.h), then five;
//   5 last stand: the still sky, a sickly green light, a fight of three, the props yard
//     (stage_05_props.h) whose hanging sign chooses the way on, then the street's four and the
//     burning street's set pieces (area 5, stage_05_burning_street.h), or, with the sign shot down,
//     the alley's five (area 3);
//   6 morning after: the lowered sky turning slowly, a pale rose light, two areas of four and
//     three, the first opening on a barricade the zombies break through (stage_06_barricade.h),
//     the second followed by a zombie cut-out to type in the empty street (stage_06_target.h). The last story stage, which a run reaches when the player answers No to the
//     select's question: after its tally the run goes to the results. Its title card is its
//     own, and its camera stands on stage 1's path file (the files stage 6 queues are
//     stage 1's; its "own" file by number, 12, is the ending's).
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "light_faders.h"
#include "scenery_tables.h"
#include "../corridor_content.h"
#include "../event_assembler.h"
#include "stage_blocks.h"
#include "stage_03_route.h"
#include "stage_03_orb_boss.h"
#include "stage_03_water.h"
#include "stage_05_props.h"
#include "stage_05_enemy_b.h"
#include "stage_05_burning_street.h"
#include "stage_06_flyers.h"
#include "stage_06_creatures.h"
#include "stage_06_mounted_boss.h"
#include "stage_06_people.h"
#include "stage_06_target.h"
#include "stage_06_barricade.h"
#include "stage_06_burst.h"
#include "stage_06_mount_intro.h"
#include "stage_file.h"
#include "stage_01_boss.h"
#include "stage_01_path_entry.h"
#include "stage_01_pond.h"
#include "stage_01_rider.h"
#include "stage_opening.h"

namespace wqcontent {

struct StoryLook {
    std::uint32_t skyKind;      // row of the sky table
    std::uint32_t skyMode;      // 0 off, 1 turning, 2 still
    float tint[3];              // light 0's tint
    bool fog;                   // grey fog from 80 to 450 units
};

struct StoryStage {
    StoryLook look;
    std::vector<std::vector<Placement>> areas;   // the zombies of each area, ahead of the eye
};

constexpr std::uint32_t kStoryFirstPathFile = kCorridorPathFile;   // stage n's own file is this + n
constexpr std::uint32_t kStoryScenery = scenery_stage0_street;
constexpr std::uint32_t kSkyOff = 0, kSkyTurning = 1, kSkyStill = 2;

constexpr std::uint32_t kLastStoryStage = 6;

// Collision file indexes 1..7 are the story stages 0..6's: all of them hold the corridor (stage
// 6's index names stage 1's file again, which the pack stores once).
WQ_CONTENT bool collisionIndexIsCorridor(std::uint32_t index) {
    return index >= kCorridorCollisionIndex && index <= kLastStoryStage + 1;
}

// The camera path file a story stage's areas stand on: its own, but stage 6 queues stage 1's.
WQ_CONTENT std::uint32_t storyPathFile(std::uint32_t stage) {
    return kStoryFirstPathFile + (stage == kLastStoryStage ? 1 : stage);
}

WQ_CONTENT const StoryStage& storyStage(std::uint32_t stage) {
    static const StoryStage stages[kLastStoryStage] = {
        { { 0, kSkyTurning, { 1.0f, 0.85f, 0.7f }, false },
          { { { -25.0f, 70.0f }, { 0.0f, 95.0f }, { 25.0f, 75.0f } },
            { { -35.0f, 65.0f }, { 10.0f, 80.0f }, { 35.0f, 100.0f } } } },
        { { 1, kSkyStill, { 0.6f, 0.7f, 1.0f }, false },
          { { { -35.0f, 75.0f }, { -10.0f, 100.0f }, { 12.0f, 70.0f }, { 35.0f, 95.0f } } } },
        { { 0, kSkyOff, { 0.85f, 0.85f, 0.85f }, true },
          { { { -15.0f, 65.0f }, { 15.0f, 65.0f } },
            { { -35.0f, 90.0f }, { -12.0f, 70.0f }, { 12.0f, 100.0f }, { 35.0f, 75.0f } } } },
        { { 4, kSkyTurning, { 1.0f, 0.6f, 0.55f }, false },
          { { { -38.0f, 80.0f }, { -18.0f, 65.0f }, { 0.0f, 105.0f }, { 18.0f, 70.0f }, { 38.0f, 90.0f } } } },
        { { 5, kSkyStill, { 0.8f, 1.0f, 0.8f }, false },
          { { { 30.0f, 62.0f }, { -30.0f, 62.0f }, { 0.0f, 100.0f } },
            { { -36.0f, 70.0f }, { -12.0f, 95.0f }, { 12.0f, 68.0f }, { 36.0f, 92.0f } } } },
        { { 1, kSkyTurning, { 1.0f, 0.8f, 0.9f }, false },
          { { { -32.0f, 100.0f }, { -10.0f, 72.0f }, { 10.0f, 88.0f }, { 32.0f, 66.0f } },
            { { -20.0f, 64.0f }, { 0.0f, 80.0f }, { 20.0f, 104.0f } } } },
    };
    return stages[stage - 1];
}

WQ_CONTENT void storyLook(EventAssembler& a, const StoryLook& look) {
    a.skyKind(look.skyKind);
    a.skyMode(look.skyMode);
    a.lightSetFloats(0, light_sel_tint_rgb,
                     { a.floatValue(look.tint[0]), a.floatValue(look.tint[1]), a.floatValue(look.tint[2]) });
    if (look.fog) {
        a.lightSetColours(0, light_sel_fog_rgb, { 150, 150, 160 });
        a.lightSetFloats(0, light_sel_fog_start, { a.floatValue(80.0f) });
        a.lightSetFloats(0, light_sel_fog_end, { a.floatValue(450.0f) });
    }
}

// Everything an area needs before its fight: the zombie, the street, the ground and the look.
WQ_CONTENT void storySetUp(EventAssembler& a, const StoryLook& look) {
    loadZombies(a);
    a.sceneryPreload(kStoryScenery);
    a.runAllLoads();
    a.scenerySwitch(kStoryScenery);
    ground(a);
    storyLook(a, look);
}

// Section 1 of an area, where the select and story play enter a stage: the whole set-up (the
// select comes from another stage's file), the stage's title card in its first area, the fight,
// and the tally in its last.
WQ_CONTENT EventAssembler::Label storyAreaFight(EventAssembler& a, std::uint32_t stage, std::uint32_t area) {
    const StoryStage& s = storyStage(stage);
    const std::vector<EventAssembler::Label> zombies = zombieRecords(a, 0.0f, s.areas[area]);
    const bool last = area + 1 == s.areas.size() && stage != kBossStage &&   // stage 1 ends with its boss,
                      stage != stage03orb::kStage &&                         // stage 3 with the orb boss,
                      stage != stage05::kStage &&                            // stage 5 with enemy B,
                      stage != stage06mount::kStage;                         // stage 6 with the mounted boss
    const EventAssembler::Label tally = last ? tallyRecord(a) : EventAssembler::Label{};
    const bool pathEntry = stage == kBossStage && area == kPathEntryStoryArea;
    const EventAssembler::Label entry = pathEntry ? pathEntryRecord(a) : EventAssembler::Label{};
    const stage01pond::PondRecords pond = pathEntry ? stage01pond::pondRecords(a) : stage01pond::PondRecords{};
    const std::uint32_t pathId = firstPathOfFile(storyPathFile(stage));
    const bool barricade = stage == stage06barricade::kStage && area == stage06barricade::kArea;
    const std::vector<EventAssembler::Label> barricadeProps =
        barricade ? stage06barricade::barricadeRecords(a) : std::vector<EventAssembler::Label>{};

    const EventAssembler::Label start = a.here();
    a.areaStart();
    if (pathEntry) {
        a.loadModelGroup(large_zombie_group);
        a.loadMotionSet(large_zombie_motion_set);
        a.loadModelGroup(water_area_model_group);   // the pond on the way to the lake
        a.loadModelGroup(prop_tree_model_group);    // the shed by the pond (tree 1), whose roof slabs
        a.loadModelGroup(fall_swing_model_group);   // are the fallers' tiles
        a.loadMotionSet(prop_tree_motion_set);
    }
    if (barricade) stage06barricade::loadBarricadeModels(a);
    storySetUp(a, s.look);
    if (area == 0) stageOpening(a, stage);
    if (barricade) {
        areaFightCore(a, pathId, 0, [&](EventAssembler& e) { stage06barricade::barricadeBreak(e, barricadeProps, zombies); });
    } else if (pathEntry) {
        areaFightCore(a, pathId, 0, [&](EventAssembler& e) { pathEntryFight(e, pathId, zombies, entry); });
        stage01pond::pondView(a, pond);
    } else {
        areaFightCore(a, pathId, 0, zombies);
    }
    if (last) stageClearTally(a, tally);
    a.nextSection();
    return start;
}

// Stage 5's alley (the other way from its props yard): five zombies closer in.
WQ_CONTENT EventAssembler::Label storyAlleyFight(EventAssembler& a) {
    const StoryStage& s = storyStage(stage05::kStage);
    const std::vector<EventAssembler::Label> zombies = zombieRecords(a, 0.0f, stage05::alleyZombies());
    const EventAssembler::Label start = a.here();
    a.areaStart();
    storySetUp(a, s.look);
    areaFightCore(a, firstPathOfFile(storyPathFile(stage05::kStage)), 0, zombies);
    a.nextSection();
    return start;
}

// The frames between stage 5's props yard and the street or the alley it leads to: a section
// each, so that the yard's props see five section changes and end with it (the pendulum after
// its fifth, the hanging sign after its third, the others sooner). An area is entered at section 1, the number the yard's
// one section had: without these the props would see no change at all and stand on into the
// fight, their words holding the target table and leaving the zombies none.
WQ_CONTENT void yardLeadIn(EventAssembler& a, std::vector<EventAssembler::Label>& sections) {
    for (std::uint32_t i = 0; i < stage05::kYardLeadInSections; ++i) {
        sections.push_back(a.here());
        a.waitFrames(1);
        a.nextSection();
    }
}

// Section 0, where the modes that start mid-stage come in: section 1 sets everything up.
WQ_CONTENT EventAssembler::Label storyAreaSetUp(EventAssembler& a) {
    const EventAssembler::Label start = a.here();
    a.nextSection();
    return start;
}

WQ_CONTENT StageFile stage02EntriesFile(const StoryLook& look, std::uint32_t pathId);   // stage_02_entries.h
WQ_CONTENT StageFile stage04LargeFile(const StoryStage& stage, std::uint32_t pathId);    // stage_04_large.h
// The VS Boss chapters' areas past the stories' own (stage_0N_vs_chapters.h).
WQ_CONTENT void stage03VsChapters(EventAssembler& a, std::vector<EventAssembler::Label>& areaLists);
WQ_CONTENT void stage04VsChapters(EventAssembler& a, std::vector<EventAssembler::Label>& areaLists);
WQ_CONTENT void stage05VsChapters(EventAssembler& a, std::vector<EventAssembler::Label>& areaLists);

WQ_CONTENT StageFile storyStageFile(std::uint32_t stage) {
    if (stage < 1 || stage > kLastStoryStage) return emptyStageFile();
    if (stage == 2) return stage02EntriesFile(storyStage(2).look, firstPathOfFile(storyPathFile(2)));
    if (stage == 4) return stage04LargeFile(storyStage(4), firstPathOfFile(storyPathFile(4)));
    EventAssembler a;
    std::vector<EventAssembler::Label> sectionLists;
    for (std::uint32_t area = 0; area < storyStage(stage).areas.size(); ++area) {
        if (stage == kRiderStage && area == kRiderAreaBefore)
            sectionLists.push_back(a.sectionList({ storyAreaSetUp(a), stage01RiderFight(a, [&](EventAssembler& e) { storySetUp(e, storyStage(stage).look); }) }));
        if (stage == 3 && area == 1)   // the street crossing between the two fights
            sectionLists.push_back(a.sectionList(stage03::crossingSections(a, firstPathOfFile(storyPathFile(stage)),
                [](EventAssembler& e) { storySetUp(e, storyStage(3).look); })));
        if (stage == 3 && area == 1)   // the flooded crossing, its planks and its rat
            sectionLists.push_back(a.sectionList(stage03water::waterSections(a, firstPathOfFile(storyPathFile(stage)),
                [](EventAssembler& e) { storySetUp(e, storyStage(3).look); })));
        if (stage == stage06flyers::kStage && area == stage06flyers::kFlyerArea)   // the flock, before the last fight
            sectionLists.push_back(a.sectionList(stage06flyers::flyerSections(a, firstPathOfFile(storyPathFile(stage)),
                [](EventAssembler& e) { storySetUp(e, storyStage(stage06flyers::kStage).look); })));
        if (stage == stage06creatures::kStage && area == stage06creatures::kLeaperArea - 1)   // the flooded street's swimmers
            sectionLists.push_back(a.sectionList(stage06creatures::leaperSections(a, firstPathOfFile(storyPathFile(stage)),
                [](EventAssembler& e) { storySetUp(e, storyStage(stage06creatures::kStage).look); })));
        if (stage == stage06creatures::kStage && area == stage06creatures::kFlyerArea - 2)   // the flyers over the street
            sectionLists.push_back(a.sectionList(stage06creatures::flyerSections(a, firstPathOfFile(storyPathFile(stage)),
                [](EventAssembler& e) { storySetUp(e, storyStage(stage06creatures::kStage).look); })));
        if (stage == stage05::kStage && area == 1)   // the props yard between the two fights
            sectionLists.push_back(a.sectionList(stage05::yardSections(a, firstPathOfFile(storyPathFile(stage)),
                [](EventAssembler& e) { storySetUp(e, storyStage(stage05::kStage).look); })));
        const EventAssembler::Label setUp = storyAreaSetUp(a);
        std::vector<EventAssembler::Label> sections = { setUp };
        if (stage == stage05::kStage && area == 1) yardLeadIn(a, sections);   // the street, after the yard
        sections.push_back(storyAreaFight(a, stage, area));
        if (area == 0) sections = storyModeFiveEntry(sections, sections.back());
        sectionLists.push_back(a.sectionList(sections));
    }
    if (stage == stage05::kStage) {   // the alley, after the yard's sign was shot down
        std::vector<EventAssembler::Label> sections = { storyAreaSetUp(a) };
        yardLeadIn(a, sections);
        sections.push_back(storyAlleyFight(a));
        sectionLists.push_back(a.sectionList(sections));
        sectionLists.push_back(a.sectionList({ storyAreaSetUp(a), stage05b::enemyBFight(a, [](EventAssembler& e) { storySetUp(e, storyStage(stage05::kStage).look); }) }));
        sectionLists.push_back(a.sectionList(stage05sets::setPieceSections(a, firstPathOfFile(storyPathFile(stage)), [](EventAssembler& e) { storySetUp(e, storyStage(stage05::kStage).look); })));
    }
    if (stage == stage06people::kStage)   // survivors after the last fight
        sectionLists.push_back(a.sectionList({ storyAreaSetUp(a), stage06people::peopleArea(a, [](EventAssembler& e) { storySetUp(e, storyStage(stage06people::kStage).look); }) }));
    if (stage == stage06mount::kStage)   // the mounted boss's clearing, where the stage ends
        sectionLists.push_back(a.sectionList({ storyAreaSetUp(a), stage06mount::mountedBossFight(a, [](EventAssembler& e) { storySetUp(e, storyStage(stage06mount::kStage).look); }) }));
    if (stage == stage06intro::kStage)   // the mounted boss passing by, between the pool and the survivors
        sectionLists.push_back(a.sectionList({ storyAreaSetUp(a), stage06intro::introArea(a, [](EventAssembler& e) { storySetUp(e, storyStage(stage06intro::kStage).look); }) }));
    if (stage == stage06target::kStage)   // the cut-out target in the lull after the last street fight
        stage06target::targetAreas(a, sectionLists, firstPathOfFile(storyPathFile(stage)), storyAreaSetUp,
            [](EventAssembler& e) { storySetUp(e, storyStage(stage06target::kStage).look); });
    if (stage == stage06burst::kStage)   // the bloated zombies and the pool, after the last street fight
        stage06burst::burstAreas(a, sectionLists, firstPathOfFile(storyPathFile(stage)), storyAreaSetUp,
            [](EventAssembler& e) { storySetUp(e, storyStage(stage06burst::kStage).look); });
    if (stage == stage03orb::kStage)
        stage03orb::stage03OrbBossAreas(a, sectionLists, storyAreaSetUp,
            [](EventAssembler& e) { storySetUp(e, storyStage(3).look); });
    if (stage == kBossStage)
        stage01BossAreas(a, sectionLists, storyAreaSetUp, [&](EventAssembler& e) { storyLook(e, storyStage(stage).look); });
    if (stage == 3) stage03VsChapters(a, sectionLists);
    if (stage == 5) stage05VsChapters(a, sectionLists);
    const EventAssembler::Label areas = a.areaList(sectionLists);
    return { a.bytes(), a.addressOf(areas) };
}

}  // namespace wqcontent

#include "stage_02_entries.h"
#include "stage_04_large.h"
#include "stage_03_vs_chapters.h"
#include "stage_04_vs_chapters.h"
#include "stage_05_vs_chapters.h"
