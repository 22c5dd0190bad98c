// Stage 5's props yard, between its first fight and the last: no zombie comes; the street is
// full of props to shoot. A wall of boxes to break, item boxes and crates (one floating, a pair
// stacked), glass panes, things that swing, fall and topple, scenery that moves, and in the
// middle of the street a sign hanging from a gallows that swings four times. Its word shows
// from its second swing: typed, the sign drops and the stage takes the other way (area 3, the
// alley fight); left alone, it stops swinging and the stage goes on down the street (area 2).
//
// The props' words come in three batches, each with a section of its own, a batch's props ending
// at the next section change: a player is never without a word for long, and never reads more
// than four at once. The sign comes with the last batch, whose two other words stand at the
// sides of the street, so that its word stands clear in the middle while it can be typed (and
// so that the route it chooses is the last section's: a section change resets the choice).
//
// The yard waits for the sign alone (the enemy count it holds): the other props count for
// nothing the script waits on.
#pragma once
#include "../content_linkage.h"

#include <cstdint>
#include <vector>

#include "crate_content.h"
#include "fall_swing_model_content.h"
#include "glass_content.h"
#include "item_box_content.h"
#include "model_tree_table.h"
#include "prop_content.h"
#include "route_prop_content.h"
#include "scenery_prop_content.h"
#include "stage_blocks.h"
#include "../event_assembler.h"

namespace wqcontent::stage05 {

constexpr std::uint32_t kStage = 5;
constexpr std::uint32_t kYardArea = 1;             // the props yard
constexpr std::uint32_t kStreetArea = 2;           // route 0: the sign left alone
constexpr std::uint32_t kAlleyArea = 3;            // route 1: the sign shot down
// Short sections at the head of the street and the alley, before their fight (story_stages.h):
// the yard's props end on the changes (the pendulum, the longest lived, after its fifth).
constexpr std::uint32_t kYardLeadInSections = 5;

// Prop kinds placed in the yard. The box wall (its rows), the glass panes and the tyres (the
// knock-over line and the stacks, kinds 38 and 39) stand where their kinds' tables put them; the
// others stand where they are placed.
constexpr std::int8_t kBoxWall = 0, kItemBox = 4, kPendulum = 7, kFlipbook = 6, kFallers = 17, kRouteSwing = 19;
constexpr std::int8_t kFloatingCrate = 34, kBoxPair = 37, kGlass = 40;
constexpr std::int8_t kFloatingBox = 43, kLoopModel = 21, kSwingSign = 64;
constexpr std::int8_t kTyreLine = 38, kTyreStacks = 39;

constexpr std::uint16_t kWordLimit = 0;            // a batch's props end as the next batch comes
constexpr std::uint16_t kBoxWordLimit = 0xFFFF;    // as -1: an item box lives one change past its limit
constexpr std::uint16_t kClutterLimit = 2;         // the rest stand until the street or the alley
constexpr std::uint16_t kYardWallSet = 2;         // the box wall set that stands in the yard
constexpr std::int8_t kYardGlassSet = 5;          // the glass set whose screens stand in the yard
constexpr std::uint16_t kSignRoute = 0;            // the route the sign keeps when nobody shoots it
constexpr float kSignPivot[3] = { 0.0f, 0.0f, -110.0f };
// The sign swings out in some three seconds; each later batch comes this long after the one
// before, and the yard holds as long again after the last, time for a steady player to type a
// batch's words.
constexpr std::uint32_t kYardBatchFrames = 240;
constexpr std::uint32_t kYardBatches = 3;

// Item kinds (the parameter of the boxes).
constexpr std::int8_t kItemExtraLife = 1, kItemPointsSmall = 3, kItemPointsLarge = 4;
constexpr std::int8_t kNoItem = 0;   // an empty box: it carries no word
// Looks of the item box (its z angle) and the floating box.
constexpr std::uint32_t kWoodenCrate = 2, kPlainBox = 3, kChest = std::uint32_t(item_box_look_chest);
constexpr std::uint32_t kPaintedChest = std::uint32_t(item_box_look_chest_painted);
constexpr std::uint32_t kStrongbox = std::uint32_t(item_box_look_strongbox);
constexpr std::uint32_t kGreenStrongbox = std::uint32_t(item_box_look_strongbox_green);
constexpr std::uint32_t kBlackChest = std::uint32_t(item_box_look_chest_black);
constexpr std::uint32_t kBarrel = std::uint32_t(item_box_look_barrel);
constexpr std::uint32_t kBandedChest = std::uint32_t(item_box_look_banded_chest), kGift = std::uint32_t(item_box_look_gift);

struct YardProp {
    std::int8_t kind;
    float position[3];
    std::uint32_t angles[3];   // x, yaw, z; some kinds read x or z as a number
    std::uint16_t value;       // a set, a section limit, a model or a route
    std::int8_t parameter;     // an item kind, a section limit or a variant
    std::uint32_t batch = 0;   // 0, 1 and 2 (with the sign) a batch's time apart
};

WQ_CONTENT const std::vector<YardProp>& yardProps() {
    static const std::vector<YardProp> props = {
        // The sign that chooses the way on, in the last batch. The eye at the corridor's mouth looks
        // down on the street: the yard lies 105 to 155 ahead, where the street's floor comes into sight.
        { kRouteSwing, { kSignPivot[0], kSignPivot[1], kSignPivot[2] }, { 0, 0, 0 }, kSignRoute, 0, 2 },
        // Boxes with a word, a batch at a time: the stacked pair, the banded chest and the gift;
        // then the wall of boxes (set 2, which stands here; limit as parameter), the floating
        // crate and the floating box; then, with the sign, an item box by either wall.
        { kBoxPair, { 30.0f, 0.0f, -106.0f }, { 0, 0x2000, 0 }, kWordLimit, kItemPointsLarge, 0 },
        { kItemBox, { -26.0f, 0.0f, -118.0f }, { 0, 0x0600, kBandedChest }, kBoxWordLimit, kItemPointsSmall, 0 },
        { kItemBox, { 22.0f, 0.0f, -126.0f }, { 0, 0xFA00, kGift }, kBoxWordLimit, kItemPointsLarge, 0 },
        { kBoxWall, { -30.0f, 0.0f, -130.0f }, { 0, 0, 0 }, kYardWallSet, std::int8_t(kWordLimit), 1 },
        { kFloatingCrate, { -22.0f, 7.5f, -142.0f }, { 0, 0, 0 }, kWordLimit, kItemPointsSmall, 1 },
        { kFloatingBox, { 22.0f, 2.0f, -136.0f }, { 0, 0, kPlainBox }, kWordLimit, kItemExtraLife, 1 },
        { kItemBox, { -38.0f, 0.0f, -112.0f }, { 0, 0x1000, kWoodenCrate }, kBoxWordLimit, kItemPointsSmall, 2 },
        { kItemBox, { 38.0f, 0.0f, -122.0f }, { 0, 0xF000, kPlainBox }, kBoxWordLimit, kItemPointsLarge, 2 },
        // The back row stands empty from the start, with no word, as the yard's clutter: three
        // chests, two strongboxes and a barrel.
        { kItemBox, { 8.0f, 0.0f, -152.0f }, { 0, 0x0800, kChest }, kClutterLimit, kNoItem },
        { kItemBox, { -8.0f, 0.0f, -156.0f }, { 0, 0xF400, kPaintedChest }, kClutterLimit, kNoItem },
        { kItemBox, { -26.0f, 0.0f, -152.0f }, { 0, 0x0C00, kStrongbox }, kClutterLimit, kNoItem },
        { kItemBox, { 26.0f, 0.0f, -148.0f }, { 0, 0xF600, kGreenStrongbox }, kClutterLimit, kNoItem },
        { kItemBox, { 0.0f, 0.0f, -162.0f }, { 0, 0, kBlackChest }, kClutterLimit, kNoItem },
        { kItemBox, { -34.0f, 0.0f, -160.0f }, { 0, 0, kBarrel }, kClutterLimit, kNoItem },
        // Glass: the two screens of set 5, which stand in the yard behind the sign (a set's panes
        // stand at its own places; the parameter names the set, the value is the limit).
        { kGlass, { 0.0f, 0.0f, -130.0f }, { 0, 0, 0 }, kClutterLimit, kYardGlassSet },
        // Swinging, falling and toppling things.
        { kPendulum, { -15.0f, 75.0f, -120.0f }, { 0, 0, 0 }, kClutterLimit, 0 },   // hangs 57 below
        { kSwingSign, { 42.0f, 0.0f, -140.0f }, { 0, 0xC000, 0 }, kClutterLimit, 0 },
        { kFallers, { 15.0f, 28.0f, -112.0f }, { 0, 0, 0 }, kClutterLimit, 0 },
        // Tyres: a line stood on end down the left of the street, and stacks across its back
        // that collapse when shot (their places are the kinds' own; the value is the limit).
        { kTyreLine, { 0.0f, 0.0f, 0.0f }, { 0, 0, 0 }, kClutterLimit, 0 },
        { kTyreStacks, { 0.0f, 0.0f, 0.0f }, { 0, 0, 0 }, kClutterLimit, 0 },
        // Scenery that moves where it is placed: a looping flipbook and a looping model.
        { kFlipbook, { -45.0f, 12.0f, -145.0f }, { 0, 0x4000, 0 }, kClutterLimit, 0 },
        { kLoopModel, { 40.0f, 0.0f, -152.0f }, { 0, 0xC000, 0 }, kClutterLimit, 0 },
    };
    return props;
}

WQ_CONTENT void loadYardModels(EventAssembler& a) {
    a.loadModelGroup(route_prop_model_group);
    a.loadModelGroup(prop_tree_model_group);
    a.loadModelGroup(item_box_model_group);
    a.loadModelGroup(lantern_model_group);   // and the shards of broken props
    a.loadModelGroup(fall_swing_model_group);
    a.loadModelGroup(crate_model_group);
    a.loadModelGroup(glass_model_group);
    a.loadModelGroup(scenery_prop_model_group);
    a.loadMotionSet(prop_tree_motion_set);
}

// The yard's sections: the entry (modes that start mid-stage), then one for each batch. The eye
// stands at the corridor's mouth; the first batch comes as the bars leave; the area ends when
// the sign has been shot or has swung its last (it leaves the enemy count either way), and the
// area transitions take route 0 or 1 from what the sign left in g_route_choice.
template <typename SetUp>
inline std::vector<EventAssembler::Label> yardSections(EventAssembler& a, std::uint32_t pathId, SetUp setUp) {
    std::vector<EventAssembler::Label> batches[kYardBatches];
    for (const YardProp& p : yardProps())
        batches[p.batch].push_back(a.propRecord(p.position, p.angles, p.value, p.parameter, p.kind));

    std::vector<EventAssembler::Label> sections;
    sections.push_back(a.here());                   // the entry
    a.nextSection();
    for (std::uint32_t b = 0; b < kYardBatches; ++b) {
        sections.push_back(a.here());
        if (b == 0) {
            a.areaStart();
            loadYardModels(a);
            setUp(a);
            cameraPath(a, pathId, 0, 0);
            a.waitFrames(kJoinFrames);              // passes only while someone plays
            a.letterbox(kBarsLeave);
            a.onscreenRule(1);
        }
        a.spawnKinds(batches[b]);
        a.waitFrames(kYardBatchFrames);             // time to shoot it, whatever the sign does
        if (b + 1 < kYardBatches) a.nextSection();
    }
    a.waitEnemies(0);                               // shot down, or swung out
    a.letterbox(kBarsCome);
    a.waitFrames(kBarsFrames);
    a.nextSection();
    return sections;
}

// The alley, where the shot sign sends the players: a closer, tighter fight than the street's.
WQ_CONTENT const std::vector<Placement>& alleyZombies() {
    static const std::vector<Placement> z = { { -14.0f, 62.0f }, { 14.0f, 66.0f }, { 0.0f, 78.0f }, { -28.0f, 90.0f }, { 28.0f, 94.0f } };
    return z;
}

}  // namespace wqcontent::stage05
