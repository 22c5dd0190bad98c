// Story stage 1's boss area as the data pack holds it: the second fight leads to area 35, where
// the enemy's constructor keeps the boss record; the area sets up the lake bank's ground and the
// enemy's models and motions, places the water and the enemy with type data whose arena holds
// the first defeat place near its back edge with the water behind, waits on the enemy's flags in
// order, turns the view down to the water on the path that takes the body away, and ends the
// stage with the tally.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../../tools/content/lake_arena_content.h"
#include "../../../tools/content/stage_scripts/stage_01_boss_paths.h"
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

TEST_F(Stage1Boss, TheSecondFightLeadsToTheBossAreaWhichEndsTheStage) {
    load_stage(1);
    EXPECT_EQ(area_transition_next(1, 2, 0, 0), 35u);
    EXPECT_NE(event_script_address(1, 35, 0), 0u);
    EXPECT_NE(event_script_address(1, 35, 1), 0u);
    EXPECT_EQ(event_script_address(1, area_transition_next(1, 35, 0, 0), 1), 0u) << "nothing after the boss";
    // Areas 3 to 34 are never entered: no run resumes the stage there (stage 0's end hands on
    // area 17), and one entered at section 0 passes straight on.
    for (u32 area = 3; area < 35; ++area) {
        EXPECT_EQ(event_script_address(1, area, 1), 0u) << area;
        const std::vector<Command> cs = commands_of(event_script_address(1, area, 0));
        ASSERT_EQ(cs.size(), 1u) << area;
        EXPECT_EQ(cs[0][0], 79u) << area;
    }
}

TEST_F(Stage1Boss, TheAreaPlacesTheEnemyInItsArenaAndEndsWithTheTally) {
    load_stage(1);
    const std::vector<Command> cs = commands_of(event_script_address(1, 35, 1));
    ASSERT_FALSE(cs.empty());
    EXPECT_EQ(cs.front()[0], 77u) << "the area starts first";
    const size_t run = find(cs, 88);
    ASSERT_LT(run, cs.size());
    EXPECT_LT(find(cs, 82, 0, enemy_a_group), run) << "the enemy's models load before the fight";
    EXPECT_LT(find(cs, 86, 0, enemy_a_motion_set), run) << "and its motions";
    EXPECT_LT(find(cs, 84, 0, enemy_a_picture_group), run) << "and its pictures (the select loads no stage's)";
    EXPECT_LT(find(cs, 41, run, scenery_stage0_lake), cs.size()) << "the lake's scenery";
    const size_t ground = find(cs, 26);
    ASSERT_LT(ground, cs.size());
    const u32* height = event_words_at(cs[ground][1], 1);
    ASSERT_NE(height, nullptr);
    f32 ground_y;
    std::memcpy(&ground_y, height, 4);

    // The water's surface (type 0x16 at its own height) a little below the bank, then the enemy.
    const size_t water_at = find(cs, 11, run);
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
    EXPECT_EQ(t.initial_state, 0u) << "the first encounter";

    // The arena: the enemy starts inside every edge; the first defeat place lies inside too,
    // within a few steps of the back edge (2-3), which it backs up to before it falls; the water
    // lies behind that edge, its surface below the bank and above where the chest sinks to.
    const f32 start[2] = { r.position[0], r.position[2] };
    const f32 defeat[2] = { wqcontent::kLakeDefeat[0], wqcontent::kLakeDefeat[2] };
    const f32 behind[2] = { water.position[0], water.position[2] };
    for (int e = 0; e < 3; ++e) {
        SCOPED_TRACE(e);
        EXPECT_GT(side_of(t.corner_xz[e], t.corner_xz[e + 1], start), 0.0f);
        EXPECT_GT(side_of(t.corner_xz[e], t.corner_xz[e + 1], defeat), 0.0f);
    }
    const f32 back = distance_to_line(t.corner_xz[1], t.corner_xz[2], defeat);
    EXPECT_GT(back, 10.0f) << "it walks back to the edge";
    EXPECT_LT(back, 20.0f);
    EXPECT_LT(side_of(t.corner_xz[1], t.corner_xz[2], behind), 0.0f) << "the water lies behind the back edge";
    EXPECT_LT(water.position[1], ground_y);
    EXPECT_GT(water.position[1], ground_y - 3.0f);
    EXPECT_FLOAT_EQ(wqcontent::kLakeDefeat[1], ground_y) << "the defeat place stands on the bank";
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
    const size_t waits = find(cs, 64, path);
    const size_t tally = find(cs, 11, waits);
    ASSERT_LT(tally, cs.size());
    EXPECT_EQ(record_at(cs[tally][1]).type, 0x61u);
    EXPECT_EQ(find(cs, 11, tally + 1), cs.size()) << "the tally is the last spawn";
    EXPECT_EQ(cs.back()[0], 79u);
}

// The cut-scene that the enemy's first appearance starts flies path 117 for its 300 frames.
TEST(Stage1BossPaths, TheCutscenePathLastsTheShow) {
    EXPECT_EQ(wqcontent::kLakeCutscenePath, 117u);
    EXPECT_GE(frame_mark_table[wqcontent::kLakeCutscenePath], 300);
    EXPECT_EQ(path_file_of(117), path_file_of(wqcontent::kLakeFightPath)) << "stage 1's own file";
}

} // namespace
