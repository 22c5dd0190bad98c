// Story stages 1 to 6 as the data pack holds them: each file loads and passes the game's
// validator; every area's fight section sets itself up (the select and story play enter there
// from another stage's file), its zombies stand inside the corridor ahead of the eye, the last
// area ends with the tally, and no two stages look alike; stage 5's props yard branches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>
#include <vector>

#include "../../../tools/content/corridor_content.h"
#include "../../../tools/content/stage_scripts/stage_05_enemy_b.h"
#include "../../../tools/content/stage_scripts/stage_05_burning_street.h"
#include "../../../tools/content/stage_scripts/stage_05_depot.h"
#include "../../../tools/content/stage_scripts/stage_05_enemy_b_ambush.h"
#include "../../../tools/content/stage_scripts/stage_05_props.h"
#include "packed_scripts_fixture.h"
#include "area_transitions.h"
#include "event_commands.h"
#include "event_records.h"
#include "event_script.h"
#include "event_tables.h"
#include "event_validator.h"
#include "game_state.h"
#include "spawn_actor.h"

namespace {

using namespace packed_scripts;

using StoryStages = PackedEventTables;

TEST_F(StoryStages, EachStageSetsItselfUpFightsAndEndsWithTheTally) {
    std::set<std::tuple<u32, u32, u32, size_t>> looks;   // sky kind, sky mode, tint's first word, zombies
    for (u32 stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        g_stage = stage;
        ASSERT_EQ(res_load_stage_events(), 1u);
        const event_validation v = event_validate_stage(stage);
        EXPECT_EQ(v.errors, 0u) << v.first_error;

        // The areas a play goes through, in the order the area transitions lead.
        std::vector<u32> played;
        for (u32 area = 0; event_script_address(stage, area, 1) && played.size() < 20;
             area = area_transition_next(stage, area, 0, 0))
            played.push_back(area);
        const u32 areas = u32(played.size());
        // Stage 1 meets its runners and its boss twice, stage 2 its trio three times, stage 3 its
        // water, hoppers and boss, stage 4 the walker twice and its ride, stage 5 its set pieces
        // and depot, stage 6 its creatures, rooftops, runners, cut-out target, bloated zombies,
        // pool, survivors and mounted bosses.
        EXPECT_TRUE(areas >= 1 && areas <= (stage == 6 ? 17u : stage == 2 ? 5u : 6u)) << areas;
        size_t zombies_total = 0;
        u32 sky_kind = ~0u, sky_mode = ~0u, tint = 0;
        for (u32 i = 0; i < areas; ++i) {
            const u32 area = played[i];
            SCOPED_TRACE(area);
            EXPECT_NE(event_script_address(stage, area, 0), 0u);
            // Stage 5's street and alley let the yard's props end in a few short sections first.
            const u32 fight = stage == 5 && (area == 2 || area == 3) ? 1 + wqcontent::stage05::kYardLeadInSections : 1;
            const std::vector<Command> cs = commands_of(event_script_address(stage, area, fight));
            ASSERT_FALSE(cs.empty());
            EXPECT_EQ(cs.front()[0], 77u) << "the area starts first";
            const size_t run = find(cs, 88);
            EXPECT_LT(find(cs, 82), run) << "the zombie's models load before the fight";
            EXPECT_LT(find(cs, 86), run) << "and its motions";
            EXPECT_LT(find(cs, 26), cs.size()) << "the ground height";
            EXPECT_LT(find(cs, 16), cs.size()) << "the ground's collision";
            EXPECT_LT(find(cs, 41), cs.size()) << "the scenery is switched on";
            const size_t sky = find(cs, 27);
            ASSERT_LT(sky, cs.size());
            sky_kind = cs[sky][1];
            sky_mode = cs[find(cs, 28)][1];
            const size_t light = find(cs, 32);
            ASSERT_LT(light, cs.size()) << "the stage's light";
            const u32* tint_value = event_words_at(cs[light][2], 1);
            ASSERT_NE(tint_value, nullptr);
            tint = *tint_value;

            const size_t bars_leave = find(cs, 31, run);
            if (find(cs, 12) < cs.size()) continue;   // stage 3's crossing and stage 1's boss: their own tests
            if (find(cs, 11) < bars_leave) continue;  // a boss there before the bars leave (stage 6's ravine): its own test
            const size_t spawn = find(cs, 11, bars_leave);
            // An area of other actors than the common zombie (stage 1's rider) has its own test.
            bool zombies_only = spawn < cs.size();
            for (size_t i = 1; zombies_only && i + 1 < cs[spawn].size(); ++i)
                zombies_only = record_at(cs[spawn][i]).type == 0x30u;
            if (!zombies_only) continue;
            const size_t all_dead = find(cs, 67, spawn);
            ASSERT_LT(all_dead, cs.size()) << "bars leave, spawn, all dead";
            const Command& list = cs[spawn];
            for (size_t i = 1; i + 1 < list.size(); ++i) {
                const u32* w = event_words_at(list[i], spawn_record_words);
                ASSERT_NE(w, nullptr);
                const spawn_record& z = *reinterpret_cast<const spawn_record*>(w);
                EXPECT_EQ(z.type, 0x30u);
                EXPECT_LT(std::fabs(z.position[0]), wqcontent::kCorridorHalfWidth);
                EXPECT_TRUE(z.position[2] <= -60.0f && z.position[2] >= -110.0f) << z.position[2];
                ++zombies_total;
            }
            // The tally is the area's last spawn, after a wait for the last zombie (an area may
            // bring its zombies in several waves, and other actors after them).
            const bool last = i + 1 == areas;
            size_t tally = cs.size();
            for (size_t i = find(cs, 11, all_dead + 1); i < cs.size(); i = find(cs, 11, i + 1)) {
                const u32* w = event_words_at(cs[i][1], spawn_record_words);
                ASSERT_NE(w, nullptr);
                if (reinterpret_cast<const spawn_record*>(w)->type == 0x61u) tally = i;
            }
            if (last) {
                ASSERT_LT(tally, cs.size()) << "the tally";
                EXPECT_EQ(find(cs, 11, tally + 1), cs.size()) << "the tally is the last spawn";
            } else {
                EXPECT_EQ(tally, cs.size()) << "no tally before the last area";
            }
        }
        looks.insert({ sky_kind, sky_mode, tint, zombies_total });
    }
    EXPECT_EQ(looks.size(), 6u) << "each stage looks and plays a little different";
}

// Stage 5's props yard branches: route 0 (the sign left alone) goes down the street, routes 1
// and 2 into the alley; the yard places its props and waits for the sign's count. Street and
// alley both lead to special enemy B's square (the street by the set pieces' area and the depot
// to its show, the alley to its ambush), each holding the enemy and the tally.
TEST_F(StoryStages, StageFivesYardLeadsDownTheStreetOrIntoTheAlley) {
    constexpr u32 stage = 5, yard = 1, street = 2, alley = 3;
    g_stage = stage;
    ASSERT_EQ(res_load_stage_events(), 1u);
    EXPECT_EQ(area_transition_next(stage, 0, 0, 0), yard);
    EXPECT_EQ(area_transition_next(stage, yard, 0, 0), street);
    EXPECT_EQ(area_transition_next(stage, yard, 1, 0), alley);
    EXPECT_EQ(area_transition_next(stage, yard, 2, 0), alley);
    // The street passes the burning street's set pieces and the depot on its way to enemy B;
    // the alley goes straight to its ambush; past either tally lies no area of the list.
    EXPECT_EQ(area_transition_next(stage, street, 0, 0), wqcontent::stage05sets::kArea);
    EXPECT_EQ(area_transition_next(stage, wqcontent::stage05sets::kArea, 0, 0), wqcontent::stage05depot::kArea);
    EXPECT_EQ(area_transition_next(stage, wqcontent::stage05depot::kArea, 0, 0), wqcontent::stage05b::kArea);
    EXPECT_EQ(area_transition_next(stage, alley, 1, 0), wqcontent::stage05ambush::kArea);
    for (u32 last : { wqcontent::stage05b::kArea, wqcontent::stage05ambush::kArea })
        EXPECT_EQ(event_script_address(stage, area_transition_next(stage, last, 0, 0), 1), 0u) << last;

    // The props come a batch a section; the sign with the last, after which the yard waits.
    bool sign = false;
    for (u32 batch = 0; batch < wqcontent::stage05::kYardBatches; ++batch) {
        const std::vector<Command> cs = commands_of(event_script_address(stage, yard, 1 + batch));
        const size_t props = find(cs, 9);
        ASSERT_LT(props, cs.size()) << "batch " << batch << " places its props";
        for (size_t i = 1; i + 1 < cs[props].size(); ++i) {
            const u32* w = event_words_at(cs[props][i], u32(sizeof(spawn_kind_record) / 4));
            ASSERT_NE(w, nullptr);
            const spawn_kind_record& k = *reinterpret_cast<const spawn_kind_record*>(w);
            EXPECT_EQ(k.head.type, 0x41u);
            const bool is_sign = k.class_value == 19;
            EXPECT_TRUE(!is_sign || batch + 1 == wqcontent::stage05::kYardBatches) << "the sign comes with the last batch";
            sign |= is_sign;
        }
        if (batch + 1 == wqcontent::stage05::kYardBatches)
            EXPECT_LT(find(cs, 67, props), cs.size()) << "the yard waits for the sign's count";
    }
    EXPECT_TRUE(sign) << "the route sign";

    const std::vector<Command> alley_cs = commands_of(event_script_address(stage, alley, 1 + wqcontent::stage05::kYardLeadInSections));
    const size_t spawn = find(alley_cs, 11);
    ASSERT_LT(spawn, alley_cs.size());
    EXPECT_EQ(record_at(alley_cs[spawn][1]).type, 0x30u);
    const auto spawned = [](const std::vector<Command>& list, u32 type) {
        for (size_t i = find(list, 11); i < list.size(); i = find(list, 11, i + 1))
            if (record_at(list[i][1]).type == type) return true;
        return false;
    };
    EXPECT_FALSE(spawned(alley_cs, 0x61u)) << "the alley no longer ends the stage";
    for (u32 last : { wqcontent::stage05b::kArea, wqcontent::stage05ambush::kArea })
        EXPECT_TRUE(spawned(commands_of(event_script_address(stage, last, 1)), 0x61u)) << "enemy B's area " << last << " ends with the tally";
}

} // namespace
