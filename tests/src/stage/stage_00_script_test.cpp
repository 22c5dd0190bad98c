// Stage 0's script as the data pack holds it: the EVT archive the build wrote, read back through
// the game's loaders, passes the game's validator, and its areas are laid out as the stage is
// meant to play: set-up section, then a fight in which the bars leave, zombies come from 60 to
// 90 units ahead of the eye (at the gate through a mission's banner and wave), the script waits
// for them all, the bars return and the camera flies on to where the next area's fight is seen
// from; the last area ends with the tally.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../../../tools/content/corridor_content.h"
#include "../../../tools/content/stage_scripts/stage_00.h"
#include "packed_scripts_fixture.h"
#include "event_commands.h"
#include "event_records.h"
#include "event_script.h"
#include "event_tables.h"
#include "area_transitions.h"
#include "event_validator.h"
#include "game_state.h"
#include "prop_content.h"
#include "spawn_actor.h"
#include "spawn_record.h"

namespace {

namespace s0 = wqcontent::stage00;
using namespace packed_scripts;

// The still camera of a fight: a path command whose start and end frames are equal.
bool still_camera(const Command& c, u32* frame) {
    if (c[0] != 48 || c.size() != 6 || c[1] != 4 * 16 + 0 || c[2] != c[3]) return false;
    *frame = c[2];
    return true;
}

class Stage0Script : public PackedEventTables {
protected:
    void SetUp() override {
        PackedEventTables::SetUp();
        g_stage = 0;
        ASSERT_EQ(res_load_stage_events(), 1u);
    }
};

TEST_F(Stage0Script, TheWrittenTablesLoadAndValidate) {
    const event_validation v = event_validate_stage(0);
    EXPECT_EQ(v.errors, 0u) << v.first_error;

    // Three corridor areas: set-up, fight and the flight on (the gate has no flight); the area
    // after the gate is past the area list's end, so leaving the gate ends the stage.
    for (u32 area = 0; area < s0::kAreaCount; ++area) {
        const bool last = area + 1 == s0::kAreaCount;
        EXPECT_NE(event_script_address(0, area, 0), 0u) << area;
        EXPECT_NE(event_script_address(0, area, 1), 0u) << area;
        EXPECT_EQ(event_script_address(0, area, 2) != 0, !last) << area;
        EXPECT_EQ(event_script_address(0, area, 3), 0u) << area;
    }
    const u32 after_gate = area_transition_next(0, s0::kAreaCount - 1, 0, 0);
    EXPECT_EQ(event_script_address(0, after_gate, 1), 0u);
    const u32* entry = event_words_at(event_common_address, 1);
    ASSERT_NE(entry, nullptr);
    const u32* end = event_words_at(*entry + 4 * s0::kAreaListSize, 1);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(*end, event_list_end);
    EXPECT_EQ(after_gate, s0::kAreaListSize);

    // The after-stage script of the common table halts the script.
    const u32 after = event_script_address(event_after_stage_entry, 0, 0);
    ASSERT_NE(after, 0u);
    const event_validation a = event_validate_script(after);
    EXPECT_EQ(a.errors, 0u) << a.first_error;
    const std::vector<Command> cs = commands_of(after);
    ASSERT_EQ(cs.size(), 1u);
    EXPECT_EQ(cs[0][0], 78u);
}

TEST_F(Stage0Script, AreaZeroSetsUpTheStageBeforeTheFirstFight) {
    const std::vector<Command> cs = commands_of(event_script_address(0, 0, 0));
    ASSERT_FALSE(cs.empty());
    EXPECT_EQ(cs.front()[0], 77u) << "the area starts first";
    const size_t models = find(cs, 82, 0, s0::kZombieModelGroup);
    const size_t motions = find(cs, 86, 0, s0::kZombieMotionSet);
    const size_t run = find(cs, 88);
    EXPECT_LT(models, run) << "the zombie's models are queued before the loads run";
    EXPECT_LT(motions, run);
    EXPECT_LT(run, cs.size());
    EXPECT_LT(find(cs, 26), cs.size()) << "the ground height";
    EXPECT_LT(find(cs, 16), cs.size()) << "the ground's collision";
    EXPECT_EQ(cs.back()[0], 79u);
}

TEST_F(Stage0Script, EachFightPlacesItsZombiesAheadOfTheEyeAndMovesOn) {
    u32 previous_move_end = 0;
    for (u32 area = 0; area < s0::kAreaCount; ++area) {
        SCOPED_TRACE(area);
        const bool last = area + 1 == s0::kAreaCount;
        const std::vector<Command> cs = commands_of(event_script_address(0, area, 1));
        ASSERT_FALSE(cs.empty());
        // Later areas start themselves (story play enters them at section 1).
        if (area > 0) {
            EXPECT_EQ(cs.front()[0], 77u);
        }

        size_t at = 0;
        u32 view = 0;
        while (at < cs.size() && !still_camera(cs[at], &view)) ++at;
        ASSERT_LT(at, cs.size()) << "the eye is placed";
        if (area > 0) {
            EXPECT_EQ(view, previous_move_end) << "the fight is seen from where the last move ended";
        }

        // The gate is a mission: its banner shows before the bars leave, a wave sends its
        // zombies and the script waits for the wave's verdict before it waits for the last.
        const bool mission = area == s0::kMissionArea;
        const size_t join = find(cs, 66, at);
        const size_t banner = mission ? find(cs, 98, join) : join;
        const size_t bars_leave = find(cs, 31, banner, 1);
        const size_t spawn = find(cs, mission ? 96 : 11, bars_leave);
        const size_t verdict = mission ? find(cs, 99, spawn, 0) : spawn;
        const size_t all_dead = find(cs, 67, verdict, 0);
        const size_t bars_come = find(cs, 31, all_dead, 3);
        ASSERT_LT(bars_come, cs.size()) << "wait for a player, bars leave, spawn, all dead, bars come";

        // The zombies: the common zombie walking up, 60..90 ahead of the eye, inside the
        // corridor, 25 or more apart.
        const Command& list = cs[spawn];
        ASSERT_EQ(list.back(), event_list_end);
        std::vector<const spawn_record*> zombies;
        if (mission) {
            // The banner's set is one of the table's and the script lets it spell its word
            // before the wave; the wave: no time limit, one at a time, five to beat, its
            // weights filling the ten slots.
            EXPECT_LT(cs[banner][1], 7u);
            const size_t banner_wait = find(cs, 66, banner);
            ASSERT_LT(banner_wait, bars_leave);
            EXPECT_GE(cs[banner_wait][1], 20u + 70u) << "the letters are up before the bars leave";
            EXPECT_EQ(s32(list[1]), -1);
            EXPECT_GT(list[2], 0u) << "interval mode";
            EXPECT_GT(list[3], 0u);
            EXPECT_EQ(list[4], 5u);
            u32 weights = 0;
            for (size_t i = 5; i + 1 < list.size(); i += 2) {
                weights += list[i];
                zombies.push_back(&record_at(list[i + 1]));
            }
            EXPECT_EQ(weights, 10u);
        } else {
            for (size_t i = 1; i + 1 < list.size(); ++i) zombies.push_back(&record_at(list[i]));
        }
        ASSERT_EQ(zombies.size(), size_t(s0::kZombiesPerArea));
        const f32 eye = flight_eye_z(f32(view));
        for (const spawn_record* z : zombies) {
            EXPECT_EQ(z->type, 0x30u);
            u8 data[4];
            std::memcpy(data, reinterpret_cast<const u8*>(z) + sizeof(spawn_record), 4);
            EXPECT_EQ(data[0], 0u) << "kind 0";
            EXPECT_EQ(data[1], 0u) << "variant 0";
            EXPECT_EQ(data[2], 1u) << "starts walking up";
            const f32 ahead = eye - z->position[2];
            EXPECT_TRUE(ahead >= 60.0f && ahead <= 90.0f) << ahead;
            EXPECT_LT(std::fabs(z->position[0]), wqcontent::kCorridorHalfWidth);
            EXPECT_GT(z->hit_points, 0u);
        }
        for (size_t i = 0; i < zombies.size(); ++i)
            for (size_t j = i + 1; j < zombies.size(); ++j)
                EXPECT_GE(std::hypot(zombies[i]->position[0] - zombies[j]->position[0],
                                     zombies[i]->position[2] - zombies[j]->position[2]),
                          25.0f)
                    << i << " and " << j;

        if (last) {
            const size_t tally = find(cs, 11, bars_come);
            ASSERT_LT(tally, cs.size());
            ASSERT_EQ(cs[tally].size(), 3u) << "one record";
            EXPECT_EQ(record_at(cs[tally][1]).type, 0x61u);
            EXPECT_LT(find(cs, 69, tally, s0::kTallyDoneFlag), cs.size()) << "waits for the tally";
        } else {
            // The fight's section ends with the bars; its flight section flies the camera from
            // this view on and waits for it.
            EXPECT_EQ(cs.back()[0], 79u);
            const std::vector<Command> flight = commands_of(event_script_address(0, area, 2));
            ASSERT_FALSE(flight.empty());
            const std::vector<Command>& cs = flight;
            size_t move = 0;
            while (move < cs.size() && !(cs[move][0] == 48 && cs[move].size() == 6 && cs[move][2] == view &&
                                         cs[move][3] > view))
                ++move;
            ASSERT_LT(move, cs.size()) << "a camera move from the view";
            previous_move_end = cs[move][3];
            EXPECT_EQ(cs[move][4], s0::corridorPathId());
            EXPECT_LT(find(cs, 64, move), cs.size()) << "waits for the camera";
        }
        EXPECT_EQ(cs.back()[0], 79u);
    }
}

TEST_F(Stage0Script, TheFightsHoldTheirPropsBesideTheZombiesWay) {
    // The props' models and motions load with the zombies'.
    for (u32 area = 0; area < s0::kAreaCount; ++area) {
        const std::vector<Command> setup = commands_of(event_script_address(0, area, 0));
        const size_t run = find(setup, 88);
        EXPECT_LT(find(setup, 82, 0, prop_tree_model_group), run) << area;
        EXPECT_LT(find(setup, 82, 0, item_box_model_group), run) << area;
        EXPECT_LT(find(setup, 82, 0, lantern_model_group), run) << area;
        EXPECT_LT(find(setup, 86, 0, prop_tree_motion_set), run) << area;
    }

    std::vector<s8> items;
    u32 lanterns = 0;
    for (u32 area = 0; area < s0::kAreaCount; ++area) {
        SCOPED_TRACE(area);
        const std::vector<Command> cs = commands_of(event_script_address(0, area, 1));
        u32 view = 0;
        size_t at = 0;
        while (at < cs.size() && !still_camera(cs[at], &view)) ++at;
        const f32 eye = flight_eye_z(f32(view));
        const size_t props = find(cs, 9);
        ASSERT_LT(props, find(cs, 31, 0, 1)) << "placed at the head of the fight, before the bars leave";
        u32 crates = 0;
        for (size_t i = 1; i + 1 < cs[props].size(); ++i) {
            const u32* words = event_words_at(cs[props][i], sizeof(spawn_kind_record) / 4);
            ASSERT_NE(words, nullptr);
            const spawn_kind_record& r = *reinterpret_cast<const spawn_kind_record*>(words);
            EXPECT_EQ(r.head.type, 0x41u);
            EXPECT_EQ(r.head.hit_points, 1u) << "section limit";
            const f32 x = r.head.position[0], y = r.head.position[1], z = r.head.position[2];
            EXPECT_LT(std::fabs(x), wqcontent::kCorridorHalfWidth - 6.0f) << "inside the walls";
            const f32 ahead = eye - z;
            if (r.class_value == 48) {
                ++lanterns;
                EXPECT_LE(area, 1u);
                EXPECT_GT(y, 20.0f) << "hangs over the zombies' heads";
                EXPECT_LT(y, wqcontent::kCorridorHeight);
                EXPECT_TRUE(ahead > 60.0f && ahead < 160.0f) << ahead;
                continue;
            }
            ASSERT_EQ(r.class_value, 4) << "an item box";
            ++crates;
            EXPECT_EQ(r.head.angles[2], 2u) << "the wooden crate";
            EXPECT_EQ(y, 0.0f) << "on the floor";
            items.push_back(r.kind);
            if (r.kind == 16) {
                EXPECT_GT(r.head.angles[0], 0u) << "a kind row";
            }
            // Beside the zombies, in the camera's sight of them, and clear of each zombie's
            // way from its place to the eye.
            EXPECT_TRUE(ahead >= 60.0f && ahead <= 100.0f) << ahead;
            for (const wqcontent::Placement& zp : s0::zombiePlacements()[area]) {
                const f32 t = std::clamp((ahead * zp.ahead + x * zp.x) / (zp.ahead * zp.ahead + zp.x * zp.x), 0.0f, 1.0f);
                const f32 gap = std::hypot(x - t * zp.x, ahead - t * zp.ahead);
                EXPECT_GE(gap, 12.0f) << "crate at " << x << "," << ahead << " and the zombie from " << zp.x << "," << zp.ahead;
            }
        }
        EXPECT_GE(crates, 1u);
    }
    EXPECT_EQ(lanterns, 1u);
    for (s8 kind : { s8(1), s8(16) }) EXPECT_EQ(std::count(items.begin(), items.end(), kind), 1) << int(kind);
    EXPECT_GE(std::count(items.begin(), items.end(), s8(3)) + std::count(items.begin(), items.end(), s8(4)), 1);
}

} // namespace
