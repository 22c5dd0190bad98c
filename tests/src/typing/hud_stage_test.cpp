// The stage HUD task and the stage start of the word layer: what each game mode and area shows,
// the items of game mode 1 in and out of the play phase, and what the stage start prepares.
#include "typing_play_fixture.h"

#include <algorithm>

#include "frontend_services.h"
#include "hud_meter.h"
#include "hud_stage.h"
#include "model_bank.h"
#include "panel_layout.h"
#include "resource_queue.h"
#include "typing_items.h"

using namespace play_test;

namespace {

// Runs the stage HUD task and the stage start against globals set by hand, and checks what they
// draw, count down and queue. Sprite draws are read from g_calls, model draws from g_models
// through a watch that the Stage fixture installs, and sound archive requests from g_archives
// through a replaced queue handler. These records grow until cleared, so a check that something is
// absent, or still shown, depends on when the last clear was.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

std::vector<u32> g_models;
// Keeps only alpha model draws; the watch's other draw names are ignored.
void record_model(const char* name, u32 model, f32) {
    if (std::string(name) == "model_draw_alpha") g_models.push_back(model);
}
std::vector<u32> g_archives;
// Reports the job as done without opening anything, so the queue can move on to the next one.
s32 record_archive(res_job& job) {
    g_archives.push_back(job.argument);
    return res_job_done;
}
// True if the model was drawn in any frame since g_models was last cleared.
bool drawn(u32 model) { return std::find(g_models.begin(), g_models.end(), model) != g_models.end(); }

struct Stage : Play {
    // Runs after Play's own setup and clears the meters, items and queue, which are globals that
    // outlive a test.
    Stage() {
        model_bank_set_draw_watch_for_test(record_model);
        g_models.clear();
        res_queue_reset();
        for (u32 p = 0; p < 2; ++p) hud_meter_reset(p);
        g_item_flags = 0;
        g_item_timer = 0;
    }
    ~Stage() {
        // The watch is global too, so it is removed before the next test can draw.
        model_bank_set_draw_watch_for_test(nullptr);
        res_queue_reset();
        g_password_word_flag = 0;
    }
};

TEST(HudStage, EachModeAndAreaShowsItsMeters) {
    constexpr u32 counter = hud_shows_combo_counter, gauge = hud_shows_combo_gauge, label = hud_shows_points_label,
                  points = hud_shows_points_gauge, streak = hud_shows_streak_gauge;
    struct Case { u32 mode; u32 area; u32 shown; };
    const Case cases[] = {
        { 3, 15, counter | gauge }, { 3, 13, counter }, { 3, 14, 0 }, { 3, 1, 0 },
        { 5, 0, counter }, { 6, 7, counter },
        { 8, 1, label | points }, { 8, 3, counter | streak }, { 8, 2, 0 },
        { 9, 9, points }, { 9, 1, 0 }, { 10, 27, points }, { 10, 1, 0 },
        { 0, 5, counter | gauge }, { 1, 0, counter | gauge }, { 2, 0, counter | gauge }, { 4, 3, counter | gauge },
        { 7, 0, counter | gauge }, { 11, 0, counter | gauge }, { 12, 0, counter | gauge },
        { 13, 0, 0 }, { 0xFFFFFFFF, 0, 0 },
    };
    // The choice depends on mode and area alone, so it is checked before any stage exists.
    for (const Case& c : cases) EXPECT_EQ(hud_stage_elements(c.mode, c.area), c.shown) << c.mode << "/" << c.area;

    // Drawn for the players in states 4 and 5 only, in scenes 5, 6 and 9 only.
    Stage stage;
    // Mode 8 in area 1 shows the points label, whose picture 2100 is drawn once per shown player
    // and so counts the players.
    g_game_mode = 8;
    g_area = 1;
    g_players[0].state = player_state_playing;
    g_players[1].state = player_state_not_playing;
    task_create(hud_stage_run, sizeof(task_header));
    g_calls.clear();
    stage.frame();
    EXPECT_EQ(count_calls("sprite_draw", 2100), 1u) << "player 0's points label";
    EXPECT_TRUE(drawn(7308));
    g_players[1].state = player_state_continue;
    g_calls.clear();
    stage.frame();
    EXPECT_EQ(count_calls("sprite_draw", 2100), 2u);
    g_scene = scene_title;
    g_calls.clear();
    // Without this the models of the earlier frames would still be listed and the empty check
    // below would fail.
    g_models.clear();
    stage.frame();
    EXPECT_EQ(count_calls("sprite_draw", 2100), 0u);
    EXPECT_TRUE(g_models.empty());
}

TEST(HudStage, InAScriptedSequenceOfMode1NothingShowsButTheItemTimerRuns) {
    Stage stage;
    g_game_mode = 1;
    g_active_player = 0;
    g_players[0].state = player_state_playing;
    // One filled slot of four, so a frame in the play phase draws four slot frames but three empty
    // markers.
    g_players[0].item_slots[0] = 19;
    g_item_flags = item_flag_colour;
    g_item_timer = 100;
    task_create(hud_stage_run, sizeof(task_header));

    g_stage_phase = 1;
    for (u32 f = 0; f < 10; ++f) stage.frame();
    EXPECT_EQ(g_item_timer, 90) << "the item timer runs";
    // g_models has gathered all ten frames, so this covers each of them.
    EXPECT_FALSE(drawn(7308)) << "no meter";
    EXPECT_FALSE(drawn(7121)) << "no item slot";

    g_stage_phase = 2;
    stage.frame();
    EXPECT_EQ(g_item_timer, 89);
    EXPECT_TRUE(drawn(7308));
    EXPECT_EQ(std::count(g_models.begin(), g_models.end(), 7121u), 4) << "four slot frames";
    EXPECT_EQ(std::count(g_models.begin(), g_models.end(), 7109u), 3) << "three empty slots";

    // Shots not allowed: the slots still show, the timer waits.
    g_shot_allowed = 0;
    // The frame before drew the slots as well; without the clear, the check for 7121 would pass on
    // old draws.
    g_models.clear();
    stage.frame();
    EXPECT_EQ(g_item_timer, 89);
    EXPECT_TRUE(drawn(7121));
    // Stage flags 0x18 hide everything and stop the items.
    g_shot_allowed = 1;
    // One bit of the 0x18 mask is enough to hide everything.
    g_stage_flags = 0x10;
    g_models.clear();
    stage.frame();
    g_stage_flags = 0;
    EXPECT_EQ(g_item_timer, 89);
    EXPECT_TRUE(g_models.empty());
    // On the continue screen the slots show and the items wait.
    g_players[0].state = player_state_continue;
    stage.frame();
    EXPECT_EQ(g_item_timer, 89);
    EXPECT_TRUE(drawn(7121));
}

TEST(HudStage, TheStageStartPreparesTheWordLayerByModeAndDifficulty) {
    // A set password flag overrides the difficulty: mode 0 at difficulty 0 gives 0.06 without it
    // and 0.2 with it. Mode 5 at the same difficulty keeps 0.1.
    struct Case { u32 mode; u8 difficulty; u32 password; f32 factor; std::vector<u32> archives; };
    const Case cases[] = {
        { 0, 0, 0, 0.06f, { 0, 1, 3, 4, 6 } },
        { 1, 1, 0, 0.08f, { 0, 1, 3, 4, 6 } },
        { 11, 4, 0, 0.1f, { 0, 1, 3, 4, 6 } },
        { 11, 200, 0, 0.1f, { 0, 1, 3, 4, 6 } },   // a damaged difficulty keeps the plain factor
        { 5, 0, 0, 0.1f, { 0, 1, 3, 4, 6 } },
        { 3, 0, 0, 0.1f, { 0 } },
        { 10, 0, 1, 0.2f, { 0 } },
        { 0, 0, 1, 0.2f, { 0, 1, 3, 4, 6 } },
        { 9, 2, 0, 0.1f, {} },
    };
    for (const Case& c : cases) {
        Stage stage;
        // Puts an actor in the target table, so that the check for an empty table has something to
        // prove. The queue count and the disabled typing below are set for the same reason.
        actor* a = stage.spawn();
        ASSERT_NE(g_target_table[a->target_index], nullptr);
        g_game_mode = c.mode;
        g_user_data[user_data_difficulty] = c.difficulty;
        g_password_word_flag = c.password;
        g_panel_queue.count = 3;
        typing_player_set_enabled(0, 0);
        g_archives.clear();
        // Must be in place before the queue runs, or the real archive handler would take the jobs.
        res_queue_set_handler_for_test(res_job_sound_archive_open_type, record_archive);
        target_stage_prepare();
        // Archives are recorded as their jobs run, so the queue is drained before the list is
        // compared and the real handler put back.
        res_wait_all();
        res_queue_set_handler_for_test(res_job_sound_archive_open_type, res_job_sound_archive_open);
        EXPECT_FLOAT_EQ(g_word_value_factor, c.factor) << c.mode << "," << u32(c.difficulty);
        EXPECT_EQ(g_archives, c.archives) << c.mode;
        for (actor* e : g_target_table) EXPECT_EQ(e, nullptr);
        EXPECT_EQ(g_panel_queue.count, 0);
        EXPECT_EQ(g_typing_player_flags[0] & typing_flag_input_off, 0u) << "typing enabled";
    }
}

} // namespace
