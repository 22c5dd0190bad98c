// Word grades, typing speed, level points, the lock flash and the item banners, run as tasks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "framework_services.h"
#include "game_state.h"
#include "stage_services.h"
#include "task_tree.h"
#include "panel_frame.h"
#include "typing_grade.h"
#include "typing_score.h"
#include "word_deck.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "wq_kernel.h"
#include "src/task_heap_environment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// What the stand-ins were asked to draw and play.
struct Call {
    std::string name;
    std::vector<f64> args;
};
std::vector<Call> g_calls;
void record_call(const char* name, const f64* args, u32 count) { g_calls.push_back({ name, std::vector<f64>(args, args + count) }); }

void run_frame() {
    task_run_tree(task_get_root());
    task_free_ended();
}

bool ended_flag = false;
void actor_update(task_header*) {}
void target_update(task_header*) {
    if (ended_flag) task_end_current();
}

// An actor task with a word-target child, as the spawn code makes them.
struct Scene {
    actor* a = nullptr;
    word_target* t = nullptr;

    Scene(const word_entry& w, u32 frames) {
        task_free_all();
        task_start_tree(nullptr);
        std::memset(g_players, 0, sizeof g_players);
        std::memset(g_user_data, 0, sizeof g_user_data);
        g_user_data[user_data_difficulty] = 2;
        g_scene = scene_stage_play;
        g_scene_state = 1;
        g_game_mode = 0;
        g_stage = 1;
        g_area = 0;
        g_typing_level = 5;
        grade_speed_reset_stage();
        ended_flag = false;
        a = reinterpret_cast<actor*>(task_create(actor_update, sizeof(actor)));
        task_clear_work(&a->task);
        a->task.owner = actor_tag_word_target;
        a->target_index = 0;
        t = reinterpret_cast<word_target*>(task_create_child(target_update, sizeof(word_target), &a->task));
        task_clear_work(&t->task);
        typing_prompt_reset(&t->prompt);
        typing_prompt_set_word(&t->prompt, w.text, w.reading);
        t->word_value = w.value;
        t->frames[0] = u16(frames);
        t->panel_width = 6;
        t->one = 1.0f;
        t->panel_alpha = 0.45f;
        t->panel_position[2] = -40;
        g_calls.clear();
        g_standin_call_hook = record_call;
        model_bank_set_draw_watch_for_test([](const char* name, u32 id, f32 alpha) {
            const f64 args[2] = { f64(id), f64(alpha) };
            record_call(name, args, 2);
        });
    }
    ~Scene() {
        g_standin_call_hook = nullptr;
        model_bank_set_draw_watch_for_test(nullptr);
        task_free_all();
    }
};

TEST(GradeFigures, SpeedAndGradeByTimeAndValue) {
    struct Case { u32 value, frames; s32 speed, grade; };
    const Case cases[] = {
        { 100, 119, 100, grade_s },   // speed 101 limited to 100
        { 100, 149, 71, grade_s },    // 149 x 0.8 = 119.2
        { 100, 150, 70, grade_a },    // 120
        { 61, 150, 10, grade_b },     // 245.9 x 0.8 = 196.7; speed -26 limited to 10
        { 60, 150, 10, grade_c },     // 250: no reduction at 60
        { 19, 30, 62, grade_a },      // 157.9 x 1.1 = 173.7
        { 20, 30, 70, grade_a },      // 150: no increase at 20
        { 40, 300, 10, grade_e },
        { 0, 0, 10, grade_e },        // no value: the slowest grade
        { 0, 1800, 10, grade_e },
        { 1, 65535, 10, grade_e },
    };
    for (const Case& c : cases) {
        const grade_figures f = grade_word_figures(c.frames, c.value);
        EXPECT_EQ(f.speed, c.speed) << c.value << " in " << c.frames;
        EXPECT_EQ(f.grade, c.grade) << c.value << " in " << c.frames;
    }
}

TEST(GradeLevel, PointsRaiseTheLevelAtOneHundred) {
    struct Case { std::vector<s32> grades; s16 level_gain; u8 points_after; };
    const Case cases[] = {
        { { 0, 0 }, 1, 0 },           // two S grades
        { { 1, 1, 2 }, 1, 0 },        // 40 + 40 + 30 = 110
        { { 2, 2, 2 }, 0, 90 },
        { { 5, 5, 5, 5, 5 }, 1, 0 },
        { { 6, 0 }, 0, 50 },          // no grade, no points
        { { 9, -1 }, 0, 0 },          // outside the table
    };
    for (const Case& c : cases) {
        g_typing_level = 3;
        g_level_points = 0;
        for (s32 g : c.grades) grade_level_points(g);
        EXPECT_EQ(g_typing_level, 3 + c.level_gain);
        EXPECT_EQ(g_level_points, c.points_after);
    }
}

TEST(GradeSpeed, ValueAndRankOfTheRunTotals) {
    struct Case { u32 time, count; s32 value, rank; };
    const Case cases[] = {
        { 36000, 4700, 1000, 0 }, { 36000, 3000, 638, 1 }, { 72000, 3290, 350, 2 },
        { 36000, 1316, 280, 3 },  { 36000, 1000, 212, 4 }, { 0, 500, 0, 4 }, { 1, 0x7FFFFFFF, 0x7FFFFFFF, 0 },
    };
    for (const Case& c : cases) {
        g_players[1].typing_time = c.time;
        g_players[1].typed_count = c.count;
        EXPECT_EQ(grade_speed_rank(1), c.rank) << c.time << " " << c.count;
        EXPECT_EQ(grade_speed_value(1), c.value);
    }
}

TEST(GradedWord, GradesScoresBurstsAndClearsAfterItsDisplay) {
    const word_entry& w = minigame_word_deck[1];   // りんご, RINNGO
    Scene s(w, 40);
    ASSERT_NE(grade_result_create(s.t, grade_kind_word, 0), nullptr);
    EXPECT_EQ(s.a->last_shooter, 0);
    EXPECT_TRUE(s.t->flags & target_flag_finished);
    run_frame();   // a child waits one walk
    EXPECT_EQ(g_players[0].points[0], 0);
    run_frame();
    const grade_figures f = grade_word_figures(40, w.value);
    EXPECT_EQ(g_players[0].points[0], score_word_base_points(w.value));
    EXPECT_EQ(g_players[0].awards[f.grade + 1], 1);
    EXPECT_EQ(g_stage_typing_time[0], 40);
    EXPECT_EQ(g_stage_typed_count[0], s.t->prompt.text_length - 1);
    u32 pieces = 0;   // the burst's pieces, models 3420..3424 (the panel draws its own glyphs)
    for (const Call& c : g_calls) pieces += c.name == "model_draw_alpha" && c.args[0] >= 3420 && c.args[0] <= 3424;
    EXPECT_EQ(pieces, 0u);   // made this frame, drawn from the next
    for (u32 frame = 1; frame < 90; ++frame) run_frame();   // frames 1..89
    for (const Call& c : g_calls) pieces += c.name == "model_draw_alpha" && c.args[0] >= 3420 && c.args[0] <= 3424;
    EXPECT_EQ(pieces, 4u * 6u * 60u);   // four rows of six columns, 60 frames each
    EXPECT_TRUE(s.t->flags & target_flag_finished);
    EXPECT_EQ(s.t->prompt.caption, w.text);
    run_frame();
    EXPECT_FALSE(s.t->flags & target_flag_finished);
    EXPECT_EQ(s.t->prompt.caption, typing_prompt_empty.caption);
}

// Where each drawn model stood (the matrix's translation) and how it was scaled along x.
struct Placed {
    u32 model;
    f32 x, y, scale_x;
};
std::vector<Placed> g_placed;
void record_placed(const char*, u32 id, f32) {
    f32 m[16];
    matrix_get(m);
    g_placed.push_back({ id, m[12], m[13], std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]) });
}

// The panel's alpha (0.45 idle, 0.85 while typed) is what the layout draws it with; its size
// is the placement's scale, 1.0 and the depth's clamp. A burst and a lock flash look the same
// whichever alpha the panel had in its last frame.
TEST(PanelAlpha, NeitherTheBurstNorTheLockFlashTakesItsSizeFromTheAlpha) {
    for (const f32 alpha : { 0.45f, 0.85f }) {
        Scene s(minigame_word_deck[1], 40);
        s.t->panel_alpha = alpha;
        grade_result_create(s.t, grade_kind_word, 0);
        run_frame();
        run_frame();   // graded: the pieces are made
        g_placed.clear();
        model_bank_set_draw_watch_for_test(record_placed);
        run_frame();   // the pieces' first drawn frame
        std::vector<f32> top_row;   // row r = 1: y = 0.75 x size, plus its first step
        for (const Placed& p : g_placed)
            if (p.model >= 3420 && p.model <= 3424 && p.y > 0.5f) top_row.push_back(p.x);
        ASSERT_EQ(top_row.size(), 6u) << alpha;
        std::sort(top_row.begin(), top_row.end());
        // Columns 0.75 x 0.95 apart at the panel's depth of 40 (no clamp), plus the spread of
        // their velocities, 0.05 a column.
        for (size_t i = 1; i < top_row.size(); ++i)
            EXPECT_NEAR(top_row[i] - top_row[i - 1], 0.75f * 0.95f + 0.05f, 1e-4f) << alpha;
    }
    for (const f32 alpha : { 0.45f, 0.85f }) {
        Scene s(minigame_word_deck[2], 0);
        s.t->panel_alpha = alpha;
        s.t->panel_width = 6;
        grade_result_create(s.t, grade_kind_lock, 0);
        run_frame();   // the skipped walk
        g_placed.clear();
        model_bank_set_draw_watch_for_test(record_placed);
        run_frame();   // frame 0: one ghost at scale 2.0
        std::vector<f32> corners;   // the top-left frame corner: a quarter of a tenth of the scale
        for (const Placed& p : g_placed)
            if (p.model == 4806) corners.push_back(p.scale_x);
        ASSERT_EQ(corners.size(), 1u) << alpha;
        EXPECT_NEAR(corners[0], 0.1f * 0.25f * 2.0f, 1e-4f) << alpha;
    }
}

// A word graded in a fight counts its typing in the fight's own figures too.
TEST(GradedWord, AWordOfAFightCountsInTheFightsFigures) {
    const word_entry& w = minigame_word_deck[1];
    Scene s(w, 40);
    g_event_value = 2;
    grade_result_create(s.t, grade_kind_word, 0);
    run_frame();
    run_frame();
    g_event_value = 0;
    const typing_figures& fight = g_players[0].stage_situations[typing_situation_fight];
    EXPECT_EQ(fight.typing_frames, 40u);
    EXPECT_EQ(fight.typed_keys, u32(s.t->prompt.text_length - 1));
    EXPECT_EQ(g_stage_typing_time[0], 40) << "and in the stage's";
}

// The lock flash's copies are ghosts: frame, letters and glyphs of each copy take its fade,
// so the shrinking copies never read as the word written several times over.
struct Faded {
    u32 model;
    f32 alpha;
};
std::vector<Faded> g_faded;
void record_faded(const char*, u32 id, f32 alpha) { g_faded.push_back({ id, alpha }); }

TEST(LockFlash, CopiesAreDrawnWithTheirFade) {
    Scene s(minigame_word_deck[2], 0);
    s.t->panel_width = 6;
    grade_result_create(s.t, grade_kind_lock, 0);
    for (u32 frame = 0; frame < 5; ++frame) run_frame();   // the skipped walk, frames 0..3
    g_faded.clear();
    model_bank_set_draw_watch_for_test(record_faded);
    run_frame();   // frame 4: copies 0 and 3, fades 0 and 0.15
    model_bank_set_draw_watch_for_test(nullptr);
    std::vector<f32> corners, letters;
    for (const Faded& f : g_faded) {
        if (f.model == 4806) corners.push_back(f.alpha);
        else if (f.model >= 7091 && f.model <= 7532) letters.push_back(f.alpha);
    }
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_FLOAT_EQ(corners[0], 0.0f);
    EXPECT_FLOAT_EQ(corners[1], 0.15f);
    ASSERT_FALSE(letters.empty());
    for (const f32 a : letters) EXPECT_LE(a, 0.15f + 1e-6f);
    EXPECT_FLOAT_EQ(g_panel_fade, 1.0f);   // the panel itself is drawn whole again
}

TEST(GradedWord, ZeroValueShortWordsAndWordsWithoutPoints) {
    struct Case { u16 value; const char* text; u16 reading[3]; u32 word_class; s32 grade; u16 base; };
    const Case cases[] = {
        { 0, "\x82\xa0\x82\xa2", { 123, 144, 0 }, 0, grade_e, 10 },          // value 0: speed 10, grade E
        { 0, "\x81\x75", { 288, 0, 0 }, 0, grade_none, 10 },                 // 「: one character
        { 40, "\x82\xa0\x82\xa2", { 123, 144, 0 }, word_class_short_word, grade_none, 10 },
        { 40, "\x82\xa0\x82\xa2", { 123, 144, 0 }, word_class_no_points, grade_s, 0 },
    };
    for (const Case& c : cases) {
        word_entry w = { c.value, 0, c.text, { c.reading[0], c.reading[1], c.reading[2] } };
        Scene s(w, 30);
        s.a->word_class = c.word_class;
        grade_result_create(s.t, grade_kind_word, 1);
        run_frame();
        run_frame();
        EXPECT_EQ(g_players[1].points[0], c.base) << c.text;
        const u16 bonus_kind = u16(c.grade + 1);
        if (bonus_kind <= 6 && !(c.word_class & word_class_no_points)) {
            EXPECT_EQ(g_players[1].awards[bonus_kind], 1);
        }
        EXPECT_EQ(g_players[1].awards[0], (c.grade < 6 && !(c.word_class & word_class_no_points)) ? 1 : 0) << c.text;
    }
}

TEST(LockFlash, LastsSixteenFramesAndEndsWithItsTarget) {
    Scene s(minigame_word_deck[2], 0);
    grade_result_create(s.t, grade_kind_lock, 0);
    EXPECT_TRUE(s.t->flags & target_flag_lock_effect);
    u32 frames = 0;
    while ((s.t->flags & target_flag_lock_effect) && frames < 40) {
        run_frame();
        ++frames;
    }
    EXPECT_EQ(frames, 1u + 16u + 1u);   // the skipped walk, 16 drawn frames, the ending walk

    // A grade clears it at once.
    grade_result_create(s.t, grade_kind_lock, 0);
    run_frame();
    run_frame();
    s.t->flags |= target_flag_finished;
    run_frame();
    EXPECT_FALSE(s.t->flags & target_flag_lock_effect);

    // The target ends: the flash goes with it, and nothing reads the freed target.
    grade_result_create(s.t, grade_kind_lock, 0);
    grade_result_create(s.t, grade_kind_word, 0);
    run_frame();
    ended_flag = true;
    run_frame();
    run_frame();
    run_frame();
    EXPECT_EQ(grade_result_create(s.t, 1, 0), nullptr);   // kinds without an update make nothing
}

TEST(Banners, ShowOneAfterAnotherAcrossTheTicketWrap) {
    Scene s(minigame_word_deck[2], 0);
    g_banner_next_ticket = 254;
    g_banner_serving = 254;
    actor item{};
    item.flags = actor_hit_player1;
    for (s8 kind : { 1, 2, 3, 4 }) {
        item.banner_kind = kind;
        hud_banner_queue(&item);
    }
    item.banner_kind = 22;
    hud_banner_queue(&item);   // no such banner
    item.banner_kind = -1;
    hud_banner_queue(&item);
    EXPECT_EQ(g_banner_next_ticket, 2);
    std::vector<u32> shown;
    u32 label_frames = 0;
    for (u32 frame = 0; frame < 4 * 121 + 5; ++frame) {
        g_calls.clear();
        run_frame();
        for (const Call& c : g_calls) {
            if (c.name != "sprite_draw") continue;
            const u32 picture = u32(c.args[0]);
            if (picture == 3455) ++label_frames;
            else if (picture != 3454 && (shown.empty() || shown.back() != picture)) shown.push_back(picture);
        }
    }
    EXPECT_EQ(shown, (std::vector<u32>{ 3932, 3438, 4071, 3426 }));
    EXPECT_EQ(label_frames, 4u * 121u);
    EXPECT_EQ(g_banner_serving, 2);

    // Demo play queues no banner; a high banner is queued in every scene, without labels.
    g_scene = scene_demo_play;
    item.banner_kind = 5;
    hud_banner_queue(&item);
    hud_banner_queue_player(0);
    EXPECT_EQ(g_banner_next_ticket, 2);
    hud_banner_queue_high(&item);
    EXPECT_EQ(g_banner_next_ticket, 3);
    g_calls.clear();
    run_frame();
    bool high = false;
    for (const Call& c : g_calls) high |= c.name == "sprite_draw" && c.args[0] == 3998 && c.args[2] == 240;
    EXPECT_TRUE(high);
}

TEST(LevelOverride, RestoresTheLevelAfterItsWaves) {
    g_level_override_count = 2;
    g_level_override_level = 4;
    g_typing_level = 11;
    g_stage_mode_flags = 0xFFFF;
    typing_level_override_tick();
    EXPECT_EQ(g_typing_level, 11);
    typing_level_override_tick();
    EXPECT_EQ(g_typing_level, 4);
    EXPECT_EQ(g_stage_mode_flags, 0xE6u);
    typing_level_override_tick();
    EXPECT_EQ(g_level_override_count, 0u);
    g_stage_mode_flags = 0;
}

} // namespace
