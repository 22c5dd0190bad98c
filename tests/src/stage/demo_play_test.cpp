// The demo and attract scenes' pieces that need no running game: the demo timer's count, the
// row a bad row number falls back to, and the scripts the data pack holds for them. Each demo
// row's area starts itself once (the demo's one seeding) and then loops its waves without ever
// leaving, the gate's stretch behind a wait for flag 19; each attract stage runs one area whose
// flight ends its area list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../../../tools/content/attract_paths.h"
#include "../../../tools/content/corridor_content.h"
#include "../../../tools/content/stage_scripts/stage_00_demo.h"
#include "packed_scripts_fixture.h"
#include "area_transitions.h"
#include "camera_paths.h"
#include "demo_play.h"
#include "event_commands.h"
#include "event_records.h"
#include "event_script.h"
#include "event_tables.h"
#include "event_validator.h"
#include "game_state.h"
#include "model_bank_tables.h"
#include "spawn_actor.h"
#include "stage_services.h"
#include "zombie_content.h"

namespace {

using namespace packed_scripts;

constexpr u32 op_wait_camera = 64, op_wait_enemies = 67, op_wait_flag = 69, op_area_start = 77, op_halt = 78,
              op_next_section = 79, op_mark = 112, op_return_to_mark = 113, op_spawn = 11, op_camera = 48,
              op_letterbox = 31, op_model_group = 82, op_motion_set = 86, op_run_loads = 88;

// ---- The timer

TEST(DemoTimer, TheDemoStopsThreeFramesBeforeItsTimeRunsOut) {
    struct Case {
        s32 time;
        u32 frames;   // timer updates until the demo stops
    };
    const Case cases[] = { { 1536, 1533 }, { 100, 97 }, { 4, 1 }, { 3, 1 }, { 0, 1 } };
    for (const Case& c : cases) {
        g_demo_time_left = c.time;
        g_demo_running = 1;
        u32 n = 0;
        while (g_demo_running && n < 5000) {
            demo_timer_update(nullptr);
            ++n;
        }
        EXPECT_EQ(n, c.frames) << c.time;
    }
}

TEST(DemoTable, ThreeRowsThenTheEndRowAndABadRowNumberReadsRow0) {
    EXPECT_EQ(demo_play_table[demo_row_count].stage, demo_row_end);
    for (u32 row = 0; row < demo_row_count; ++row) {
        EXPECT_NE(demo_play_table[row].stage, demo_row_end) << row;
        EXPECT_EQ(demo_play_table[row].frames, 1536u) << row;
        EXPECT_EQ(demo_play_table[row].music_cue >> 28, 1u) << "a music cue, row " << row;
    }
    const s32 kept = g_demo_row;
    for (s32 bad : { -1, 3, 4, 1000 }) {
        g_demo_row = bad;
        EXPECT_EQ(&demo_row_current(), &demo_play_table[0]) << bad;
    }
    g_demo_row = 2;
    EXPECT_EQ(&demo_row_current(), &demo_play_table[2]);
    g_demo_row = kept;
}

// ---- The scripts in the pack

u32 count(const std::vector<Command>& cs, u32 opcode) {
    u32 n = 0;
    for (const Command& c : cs) n += c[0] == opcode ? 1 : 0;
    return n;
}

std::vector<const spawn_record*> spawned(const Command& list) {
    std::vector<const spawn_record*> out;
    EXPECT_EQ(list.back(), event_list_end);
    for (size_t i = 1; i + 1 < list.size(); ++i) out.push_back(&record_at(list[i]));
    return out;
}

using DemoScripts = PackedEventTables;

TEST_F(DemoScripts, EachRowStartsItsAreaOnceThenLoopsWavesOfZombiesAheadOfTheEye) {
    for (u32 row = 0; row < demo_row_count; ++row) {
        SCOPED_TRACE(row);
        const demo_row& d = demo_play_table[row];
        ASSERT_NO_FATAL_FAILURE(load_stage(d.stage));

        // Section 0, where the demo enters: the one area start, the loads, then section 1.
        const std::vector<Command> setup = commands_of(event_script_address(d.stage, d.area, 0));
        ASSERT_FALSE(setup.empty());
        EXPECT_EQ(setup.front()[0], op_area_start);
        EXPECT_LT(find(setup, op_model_group, 0, zombie_group), find(setup, op_run_loads));
        EXPECT_LT(find(setup, op_motion_set, 0, motion_set_zombie), find(setup, op_run_loads));
        EXPECT_EQ(setup.back()[0], op_next_section);

        // Section 1: the gate's row waits for flag 19 first, the others never wait on a flag;
        // no second area start (the generator is seeded once); the waves loop back to the mark.
        const std::vector<Command> play = commands_of(event_script_address(d.stage, d.area, 1));
        ASSERT_FALSE(play.empty());
        EXPECT_EQ(count(play, op_wait_flag), row == 2 ? 1u : 0u);
        if (row == 2) {
            EXPECT_EQ(play.front(), (Command{ op_wait_flag, wqcontent::demo::kFlagWaitedAt }));
        }
        EXPECT_EQ(count(play, op_area_start), 0u);
        EXPECT_EQ(play.back()[0], op_return_to_mark) << "the waves never run out";
        const size_t camera = find(play, op_camera);
        const size_t mark = find(play, op_mark);
        ASSERT_LT(camera, mark);
        EXPECT_LT(find(play, op_letterbox, 0, 1), mark) << "the bars leave before the waves";
        const Command& eye = play[camera];
        ASSERT_EQ(eye.size(), 6u);
        EXPECT_EQ(eye[2], eye[3]) << "the eye held on its stretch";
        EXPECT_EQ(eye[4], wqcontent::demo::corridorPathId());
        const f32 eye_z = flight_eye_z(f32(eye[2]));

        u32 waves = 0;
        for (size_t at = find(play, op_spawn, mark); at < play.size(); at = find(play, op_spawn, at + 1)) {
            ++waves;
            EXPECT_LT(find(play, op_wait_enemies, at, 0), find(play, op_spawn, at + 1)) << "each wave is waited for";
            for (const spawn_record* z : spawned(play[at])) {
                EXPECT_EQ(z->type, 0x30u);
                const f32 ahead = eye_z - z->position[2];
                EXPECT_TRUE(ahead >= 60.0f && ahead <= 95.0f) << ahead;
                EXPECT_LT(std::fabs(z->position[0]), wqcontent::kCorridorHalfWidth);
                EXPECT_GT(-z->position[2], 0.0f);
                EXPECT_LT(-z->position[2], wqcontent::kCorridorLength);
            }
        }
        EXPECT_GE(waves, 2u);
    }
}

TEST_F(DemoScripts, EachAttractStageFliesItsPathAmongZombiesAndItsAreaListEndsThere) {
    struct Case {
        u32 stage;
        u32 path_file;
        f32 frames;
    };
    const Case cases[] = { { 14, wqcontent::kAttractPathFile, wqcontent::kAttractFlightFrames },
                           { 15, wqcontent::kAttract2PathFile, wqcontent::kAttract2FlightFrames } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        ASSERT_NO_FATAL_FAILURE(load_stage(c.stage));
        // A stage other than 0 starts at section 1; section 0 is never entered.
        EXPECT_EQ(commands_of(event_script_address(c.stage, 0, 0)).back()[0], op_halt);
        const std::vector<Command> cs = commands_of(event_script_address(c.stage, 0, 1));
        ASSERT_FALSE(cs.empty());
        const size_t start = find(cs, op_area_start);
        const size_t spawn = find(cs, op_spawn, start);
        const size_t flight = find(cs, op_camera, spawn);
        const size_t wait = find(cs, op_wait_camera, flight);
        ASSERT_LT(wait, cs.size()) << "area start, zombies, the flight, the wait for it";
        EXPECT_EQ(cs[flight], (Command{ op_camera, 4 * 16, 0, u32(c.frames), path_first_id(c.path_file), 0 }));
        EXPECT_EQ(cs.back()[0], op_next_section);
        u32 zombies = 0;
        for (size_t at = spawn; at < flight; at = find(cs, op_spawn, at + 1)) zombies += u32(spawned(cs[at]).size());
        EXPECT_GE(zombies, 5u);
        // Leaving area 0 finds no next area: the stage, and the scene, end.
        EXPECT_EQ(event_script_address(c.stage, 0, 2), 0u);
        EXPECT_EQ(event_script_address(c.stage, area_transition_next(c.stage, 0, 0, 0), 1), 0u);
    }
}

} // namespace
