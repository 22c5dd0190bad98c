// The pouncing critter: its command list (bounded, bad commands end it), its own decisions by
// distance, its victims, the pulse, and its two ends with the counts each leaves once. The
// camera sits at the origin looking along -z; motions not in the bank have 0 frames.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "actor_ref.h"
#include "camera_slots.h"
#include "game_state.h"
#include "player_records.h"
#include "pouncing_critter.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_records.h"
#include "word_timeout.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class Critter : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        std::memset(g_players, 0, sizeof g_players);
        for (auto& p : g_players) {
            p.lives = 3;
            p.state = player_state_playing;
        }
        g_view_kind = 2;
        g_player_count = 1;
        g_typist_count = 1;
        g_active_player = 0;
        g_enemy_count = g_enemy_count_b = 0;
        g_player_targeted[0] = g_player_targeted[1] = 0;
        g_ground_height = 0.0f;
        g_camera_path_id = 3;
        g_camera_path_frame = 0;
        std::memset(g_view_pos, 0, sizeof g_view_pos);
        g_focal_scale = 640.0f;
    }

    // The type data: waits on path 3 until frame 10, then the commands given.
    actor* spawn(f32 distance, std::vector<s16> commands) {
        data_ = { 71, 357, 3, 10, 0x1000 };
        data_.insert(data_.end(), commands.begin(), commands.end());
        actor* a = reinterpret_cast<actor*>(task_create(critter_init, sizeof(actor)));
        EXPECT_NE(a, nullptr);
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->target_index = -1;
        a->focus_index = 255;
        a->pos[2] = -distance;
        a->hp = a->hp_initial = 1;
        a->spawn_data = reinterpret_cast<const u8*>(data_.data());
        a->spawn_data_size = u32(data_.size() * sizeof(s16));
        walk();
        return a;
    }
    static void walk() { task_run_tree(task_get_root()); }
    static critter_block& block(actor* a) { return *critter_block_of(a); }

    std::vector<s16> data_;
};

TEST_F(Critter, ThePulseRisesAndFallsOverFiftyNineFrames) {
    critter_block b{};
    b.critter_flags = critter_pulsing;
    std::vector<s16> values;
    u32 last_frames = 0;
    for (s32 f = 0; f < 2 * critter_pulse_period; ++f) {
        critter_pulse_step(b);
        values.push_back(b.pulse_value);
        if (b.critter_flags & critter_pulse_last) ++last_frames;
    }
    // Counts 1..58 then 0 (the last frame), twice.
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[28], 29);
    EXPECT_EQ(values[29], 28);
    EXPECT_EQ(values[57], 0);   // count 58: the last frame
    EXPECT_EQ(values[58], 0);   // count 59 wraps to 0
    EXPECT_EQ(values[59 + 28], 29);
    EXPECT_EQ(last_frames, 2u);
    for (s16 v : values) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 29);
    }
}

TEST_F(Critter, AfterAnEmptyListItDecidesByDistance) {
    struct Case {
        f32 distance;
        u8 state;
    };
    // Past the first wait, from the wait state: a crawl, turned into a look below 53 and a
    // near crawl below 76.
    const Case cases[] = { { 52.9f, critter_look_at_eye }, { 53.0f, critter_crawl_near },
                           { 75.9f, critter_crawl_near }, { 76.0f, critter_crawl }, { 200.0f, critter_crawl } };
    for (const Case& c : cases) {
        g_camera_path_frame = 0;
        actor* a = spawn(c.distance, { -1 });
        walk();
        EXPECT_EQ(block(a).critter_state, critter_wait) << c.distance;
        g_camera_path_frame = 10;
        walk();   // the wait is over
        walk();   // the decision
        EXPECT_EQ(block(a).critter_state, c.state) << c.distance;
        task_free_all();
        task_start_tree(nullptr);
    }
}

TEST_F(Critter, CommandsOutsideTheTableEndItsList) {
    struct Case {
        std::vector<s16> list;
        u8 first;       // state after the first wait
        u32 offset;     // command offset after it
    };
    const Case cases[] = {
        { { 4, -1 }, critter_look, 12 },                       // a state by number
        { { 3, 0x4000, -1 }, critter_crawl_turned, 14 },      // a turn
        { { 0, 3, 50, 360, -1 }, critter_wait, 18 },           // a second wait
        { { 9, 4, -1 }, critter_crawl, 10 },                   // 9 ends the list: it decides alone
        { { 0x7f, -1 }, critter_crawl, 10 },
        { { 0, 3 }, critter_crawl, 10 },                       // a wait cut short by the data's end
        { {}, critter_crawl, 10 },                             // no end mark
    };
    for (const Case& c : cases) {
        actor* a = spawn(200.0f, c.list);
        g_camera_path_frame = 10;
        walk();
        walk();
        EXPECT_EQ(block(a).critter_state, c.first) << c.list.size();
        EXPECT_EQ(block(a).command_offset, c.offset) << c.list.size();
        task_free_all();
        task_start_tree(nullptr);
        g_camera_path_frame = 0;
    }
}

TEST_F(Critter, APounceTakesOnlyAnUntargetedPlayerZeroOrOne) {
    struct Case {
        s16 players;
        s32 active;
        u32 targeted0, targeted1;
        u8 state;
        s8 victim;
    };
    const Case cases[] = {
        { 1, 0, 0, 0, critter_pounce, 0 }, { 1, 1, 0, 0, critter_pounce, 1 },
        { 1, 2, 0, 0, critter_call, -1 },  { 1, -1, 0, 0, critter_call, -1 },
        { 1, 0, 1, 0, critter_call, -1 },  { 2, 2, 1, 0, critter_pounce, 1 },
        { 2, 2, 0, 1, critter_pounce, 0 }, { 2, 2, 1, 1, critter_call, -1 },
        { 3, 2, 0, 0, critter_call, -1 },
    };
    g_word_timeout = 0;
    for (const Case& c : cases) {
        g_player_count = c.players;
        g_active_player = c.active;
        g_player_targeted[0] = c.targeted0;
        g_player_targeted[1] = c.targeted1;
        actor* a = spawn(40.0f, { -1 });
        g_camera_path_frame = 10;
        walk();
        walk();
        EXPECT_EQ(block(a).critter_state, c.state) << c.players << " " << c.active << c.targeted0 << c.targeted1;
        EXPECT_EQ(a->victim, c.victim) << c.players << " " << c.active;
        if (c.victim >= 0) EXPECT_EQ(g_player_targeted[c.victim], 1u);
        task_free_all();
        task_start_tree(nullptr);
        g_camera_path_frame = 0;
    }
}

TEST_F(Critter, EachEndLeavesBothCountsOnce) {
    // Killed by its word in its first frame of waiting, and a pounce that lands and drops away.
    for (u32 way = 0; way < 2; ++way) {
        g_enemy_count = g_enemy_count_b = 5;
        g_word_timeout = 0;
        actor* a = spawn(way == 0 ? 200.0f : 40.0f, { -1 });
        EXPECT_EQ(g_enemy_count, 6u);
        const actor_ref ref = actor_ref_to(a);
        if (way == 0) {
            a->flags |= actor_hit_this_frame | actor_hit_player1;
            walk();
            EXPECT_EQ(block(a).critter_state, critter_die);
            EXPECT_EQ(a->hp, 0);
            EXPECT_EQ(g_players[1].prop_shots, 1);
        } else {
            g_camera_path_frame = 10;
        }
        for (s32 f = 0; f < 600 && actor_ref_get(ref); ++f) walk();
        EXPECT_EQ(actor_ref_get(ref), nullptr) << way;
        EXPECT_EQ(g_enemy_count, 5u) << way;
        EXPECT_EQ(g_enemy_count_b, 5u) << way;
        EXPECT_EQ(g_player_targeted[0], 0u) << way;
        EXPECT_EQ(g_players[0].lives, way == 0 ? 3 : 2) << way;
        task_free_all();
        task_start_tree(nullptr);
        g_camera_path_frame = 0;
    }
}

} // namespace
