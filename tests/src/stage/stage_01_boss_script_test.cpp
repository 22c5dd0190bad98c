// Story stage 1's boss areas as the data pack holds them: the second fight leads past the
// runners (area 14) to the lake (area 35), the lake to the marsh (area 37), whose tally ends the
// stage; VS Boss's areas 39 and 41 hold the same two fights and end the stage with them. Each encounter's area sets up its
// bank's ground and the enemy's models and motions, places the water and the enemy with type data
// whose arena holds the encounter's defeat place near its back edge with the water behind, waits
// on the enemy's flags in order, and turns the view down to the water on the path that takes the
// body away.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../../tools/content/lake_arena_content.h"
#include "../../../tools/content/marsh_arena_content.h"
#include "../../../tools/content/stage_scripts/stage_01_boss_paths.h"
#include "../../../tools/content/stage_scripts/stage_01_marsh_paths.h"
#include "area_transitions.h"
#include "enemy_a.h"
#include "enemy_a_content.h"
#include "frame_mark_table.h"
#include "model_bank_tables.h"
#include "packed_scripts_fixture.h"
#include "scenery_tables.h"

namespace {

using namespace packed_scripts;

using Stage1Boss = PackedEventTables;

// Which side of the edge a->b the point p lies on, as the enemy's fence takes it: 0 or more
// inside.
f32 side_of(const f32 a[2], const f32 b[2], const f32 p[2]) {
    return (b[1] - a[1]) * (p[0] - a[0]) - (b[0] - a[0]) * (p[1] - a[1]);
}
f32 distance_to_line(const f32 a[2], const f32 b[2], const f32 p[2]) {
    const f32 dx = b[0] - a[0], dz = b[1] - a[1];
    return std::fabs(side_of(a, b, p)) / std::sqrt(dx * dx + dz * dz);
}

TEST_F(Stage1Boss, TheSecondFightLeadsToTheLakeTheLakeToTheMarshAndTheMarshEndsTheStage) {
    load_stage(1);
    EXPECT_EQ(area_transition_next(1, 2, 0, 0), 14u);
    EXPECT_EQ(area_transition_next(1, 14, 0, 0), 35u);
    EXPECT_EQ(area_transition_next(1, 35, 0, 0), 37u);
    // After the marsh and after each VS Boss fight no area follows: the stage ends.
    for (u32 area : { 37u, 39u, 41u }) EXPECT_EQ(event_script_address(1, area_transition_next(1, area, 0, 0), 1), 0u) << area;
    // The other areas from 3 on are never entered: no run resumes the stage there (stage 0's end
    // hands on area 17), and one entered at section 0 passes straight on.
    for (u32 area = 3; area < 42; ++area) {
        const bool encounter = area == 14 || area == 35 || area == 37 || area == 39 || area == 41;   // 14: the runners
        EXPECT_NE(event_script_address(1, area, 0), 0u) << area;
        if (encounter) {
            EXPECT_NE(event_script_address(1, area, 1), 0u) << area;
            continue;
        }
        EXPECT_EQ(event_script_address(1, area, 1), 0u) << area;
        const std::vector<Command> cs = commands_of(event_script_address(1, area, 0));
        ASSERT_EQ(cs.size(), 1u) << area;
        EXPECT_EQ(cs[0][0], 79u) << area;
    }
}

struct EncounterCase {
    u32 area;
    u8 initial_state;          // 0 the first encounter, 1 the second
    const f32* defeat;
    f32 back_min, back_max;    // the defeat place's distance to the back edge
    u32 scenery;
    bool vs_clock;             // VS Boss: the title card object that shows the intro and runs the clock
    bool tally;
};
const EncounterCase kEncounters[] = {
    { 35, 0, wqcontent::kLakeDefeat, 10.0f, 20.0f, scenery_stage0_lake, false, false },   // walks back, then falls
    { 37, 1, wqcontent::kMarshDefeat, 0.0f, 10.0f, scenery_stage0_marsh, false, true },   // falls at once
    { 39, 0, wqcontent::kLakeDefeat, 10.0f, 20.0f, scenery_stage0_lake, true, false },
    { 41, 1, wqcontent::kMarshDefeat, 0.0f, 10.0f, scenery_stage0_marsh, true, false },
};

TEST_F(Stage1Boss, EachEncounterPlacesTheEnemyInItsArenaOverTheWater) {
    load_stage(1);
    for (const EncounterCase& c : kEncounters) {
        SCOPED_TRACE(c.area);
        const std::vector<Command> cs = commands_of(event_script_address(1, c.area, 1));
        ASSERT_FALSE(cs.empty());
        EXPECT_EQ(cs.front()[0], 77u) << "the area starts first";
        const size_t run = find(cs, 88);
        ASSERT_LT(run, cs.size());
        EXPECT_LT(find(cs, 82, 0, enemy_a_group), run) << "the enemy's models load before the fight";
        EXPECT_LT(find(cs, 86, 0, enemy_a_motion_set), run) << "and its motions";
        EXPECT_LT(find(cs, 84, 0, enemy_a_picture_group), run) << "and its pictures (the select loads no stage's)";
        EXPECT_LT(find(cs, 41, run, c.scenery), cs.size()) << "the arena's scenery";
        const size_t ground = find(cs, 26);
        ASSERT_LT(ground, cs.size());
        const u32* height = event_words_at(cs[ground][1], 1);
        ASSERT_NE(height, nullptr);
        f32 ground_y;
        std::memcpy(&ground_y, height, 4);

        // VS Boss's clock first; the water's surface (type 0x16 at its own height) a little
        // below the bank, then the enemy.
        const size_t first_spawn = find(cs, 11, run);
        ASSERT_LT(first_spawn, cs.size());
        EXPECT_EQ(record_at(cs[first_spawn][1]).type == 0x60u, c.vs_clock);
        const size_t water_at = c.vs_clock ? find(cs, 11, first_spawn + 1) : first_spawn;
        ASSERT_LT(water_at, cs.size());
        const spawn_record& water = record_at(cs[water_at][1]);
        EXPECT_EQ(water.type, 0x16u);
        const size_t enemy_at = find(cs, 12, water_at);
        ASSERT_LT(enemy_at, cs.size());
        ASSERT_EQ(cs[enemy_at].size(), 3u) << "one enemy";
        const u32 address = cs[enemy_at][1];
        const spawn_record& r = record_at(address);
        EXPECT_EQ(r.type, enemy_a_object_type);
        EXPECT_GT(r.hit_points, 4 * enemy_a_hp_per_word);
        EXPECT_EQ(r.position[1], ground_y);
        ASSERT_GE(event_words_available(address), spawn_record_words + enemy_a_type_data / 4) << "the type data lies in the file";
        enemy_a_type_record t;
        std::memcpy(&t, event_words_at(address, spawn_record_words + enemy_a_type_data / 4) + spawn_record_words, sizeof t);
        EXPECT_EQ(t.model_type, u8(enemy_a_model_type));
        EXPECT_EQ(t.initial_state, c.initial_state);

        // The arena: the enemy starts inside every edge; the defeat place lies inside too, near
        // the back edge (2-3), which it backs up to before it falls; the water lies behind that
        // edge, its surface below the bank and above where the body sinks to.
        const f32 start[2] = { r.position[0], r.position[2] };
        const f32 defeat[2] = { c.defeat[0], c.defeat[2] };
        const f32 behind[2] = { water.position[0], water.position[2] };
        for (int e = 0; e < 3; ++e) {
            SCOPED_TRACE(e);
            EXPECT_GT(side_of(t.corner_xz[e], t.corner_xz[e + 1], start), 0.0f);
            EXPECT_GT(side_of(t.corner_xz[e], t.corner_xz[e + 1], defeat), 0.0f);
        }
        const f32 back = distance_to_line(t.corner_xz[1], t.corner_xz[2], defeat);
        EXPECT_GT(back, c.back_min);
        EXPECT_LT(back, c.back_max);
        EXPECT_LT(side_of(t.corner_xz[1], t.corner_xz[2], behind), 0.0f) << "the water lies behind the back edge";
        EXPECT_LT(water.position[1], ground_y);
        EXPECT_GT(water.position[1], ground_y - 3.0f);
        EXPECT_FLOAT_EQ(c.defeat[1], ground_y) << "the defeat place stands on the bank";
        // The axis points from the back edge toward the camera.
        const f32 mid_back[2] = { 0.5f * (t.corner_xz[1][0] + t.corner_xz[2][0]), 0.5f * (t.corner_xz[1][1] + t.corner_xz[2][1]) };
        EXPECT_GT(t.arena_axis[0] * (start[0] - mid_back[0]) + t.arena_axis[2] * (start[1] - mid_back[1]), 0.0f);

        // The flags in order: shown, fighting, defeated; then the enemy count and the end path.
        const size_t shown = find(cs, 69, enemy_at, 9);
        const size_t fight = find(cs, 69, shown, 10);
        const size_t defeated = find(cs, 69, fight, 17);
        const size_t gone = find(cs, 67, defeated, 0);
        ASSERT_LT(gone, cs.size()) << "flags 9, 10, 17, then no enemy left";
        size_t path = cs.size();
        for (size_t i = find(cs, 48, gone); i < cs.size(); i = find(cs, 48, i + 1))
            if (cs[i].size() == 6 && cs[i][1] == 0x40) path = i;
        ASSERT_LT(path, cs.size()) << "a camera path after the defeat";
        EXPECT_EQ(cs[path][4], u32(t.end_path_id));
        EXPECT_LE(cs[path][2], u32(t.end_path_frame));
        EXPECT_GE(cs[path][3], u32(t.end_path_frame)) << "the path passes the frame that takes the body away";
        ASSERT_GE(t.end_path_id, 0);
        EXPECT_GT(frame_mark_table[t.end_path_id], t.end_path_frame);
        const size_t tally = find(cs, 11, find(cs, 64, path));
        EXPECT_EQ(tally < cs.size(), c.tally);
        if (tally < cs.size()) EXPECT_EQ(record_at(cs[tally][1]).type, 0x61u);
        EXPECT_EQ(cs.back()[0], 79u);
    }
}

// The second encounter: the script calls the hidden enemy out with flag 95 before it waits for
// it to show itself, and after its first dive plays the withdrawal's view (path 122, past the
// frame 95 at which the enemy wades off) on flag 11 and the return's (path 123, past frame 100)
// on flag 12, each before the defeat.
TEST_F(Stage1Boss, TheMarshCallsTheEnemyOutAndPlaysTheWithdrawalsViews) {
    load_stage(1);
    for (u32 area : { 37u, 41u }) {
        SCOPED_TRACE(area);
        const std::vector<Command> cs = commands_of(event_script_address(1, area, 1));
        const size_t called = find(cs, 72, find(cs, 12), 95);
        ASSERT_LT(called, cs.size());
        EXPECT_LT(called, find(cs, 69, 0, 9));
        const size_t wades = find(cs, 69, called, 11);
        const size_t past = find(cs, 69, wades, 12);
        ASSERT_LT(past, find(cs, 69, 0, 17));
        struct Leg { size_t from; u32 path; s32 frame; };
        for (const Leg& leg : { Leg{ wades, 122, 95 }, Leg{ past, 123, 100 } }) {
            const size_t at = find(cs, 48, leg.from);
            ASSERT_LT(at, cs.size());
            ASSERT_EQ(cs[at].size(), 6u);
            EXPECT_EQ(cs[at][4], leg.path);
            EXPECT_GT(s32(cs[at][3]), leg.frame) << "the path passes the enemy's frame";
            EXPECT_GT(frame_mark_table[leg.path], leg.frame);
        }
    }
    // The fly-bys the enemy drives itself last its 161 frames.
    for (u32 id : { 124u, 125u }) EXPECT_GE(frame_mark_table[id], 161) << id;
}

// The cut-scene that the enemy's first appearance starts flies path 117 for its 300 frames.
TEST(Stage1BossPaths, TheCutscenePathLastsTheShow) {
    EXPECT_EQ(wqcontent::kLakeCutscenePath, 117u);
    EXPECT_GE(frame_mark_table[wqcontent::kLakeCutscenePath], 300);
    EXPECT_EQ(path_file_of(117), path_file_of(wqcontent::kLakeFightPath)) << "stage 1's own file";
}

} // namespace
