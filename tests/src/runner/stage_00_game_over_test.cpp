// Stage 0 lost, headless: every word left untyped, the zombies strike until no life is left, and the result panels offer the lone player the best-players list. The
// name typed there (romaji through the kana line) is the one the list keeps, on top, with the
// run's score, and the user data is saved with it. Then the game-over scene shows the player's
// figure, and nothing the run asked for lacked its entry in the tables. Every picture of the
// way (the continue countdown, the result panels, the game-over scene) shows from a loaded group.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "frontend_services.h"
#include "game_runner.h"
#include "actor_services.h"
#include "continue_pictures.h"
#include "figure_faces_content.h"
#include "game_over_pictures.h"
#include "game_state.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "picture_watch.h"
#include "player_figure_content.h"
#include "player_records.h"
#include "post_game_show.h"
#include "rank_evaluation.h"
#include "stage_play.h"
#include "typing_records.h"
#include "user_data.h"
#include "../framework/model_lookups.h"

namespace {

using model_lookups::tree_models;

using game_runner::Runner;

// たろう in Shift-JIS: what "tarou" types in the name line.
constexpr char kTarou[] = "\x82\xbd\x82\xeb\x82\xa4";

std::set<u32> g_drawn;   // loaded models the bank was asked to draw

const player_evaluation& best_player_row(u32 row) {
    return *reinterpret_cast<const player_evaluation*>(g_user_data + rank_players_offset + row * rank_player_row_size);
}

TEST(Stage0GameOver, TheNameTypedAfterTheLastLifeTopsTheBestPlayersList) {
    Runner r;
    ASSERT_TRUE(r.start(21));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_play());
    picture_watch::Watch pictures;

    // No key typed: the zombies strike until the player is out; with the one credit taken there
    // is no continue.
    ASSERT_TRUE(r.run_until([] { return g_players[0].lives == 0; }, 20000)) << "the zombies never struck";
    ASSERT_TRUE(r.run_until([] { return g_post_game_show.entry_state == post_game_entry_typing; }, 6000))
        << "no name entry; scene " << g_scene << " state " << g_scene_state << " phase " << g_post_game_show.phase;
    const s32 row = g_post_game_show.entry_row;
    EXPECT_EQ(row, 0) << "a first run on a new save tops the list";
    const s32 score = g_player_evaluations[0].score;

    const u32 typed = r.type("tarou", r.frame() + 2, 4);
    r.press(typed + 4, game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_game_over; }, 3000))
        << "the show never ended; phase " << g_post_game_show.phase << ", entry " << g_post_game_show.entry_state;

    ASSERT_GE(row, 0);
    const player_evaluation& kept = best_player_row(u32(row));
    EXPECT_STREQ(kept.name, kTarou);
    EXPECT_EQ(kept.score, score);
    EXPECT_EQ(r.lines_with("post-game: best-players row 0: \"" + std::string(kTarou) + "\"").size(), 1u);
    EXPECT_FALSE(r.lines_with("\" written").empty())
        << "the list was not saved";

    // The game-over scene: the player's figure (kind 57) kneels there, every part loaded and drawn,
    // the face bone showing the startled face rather than the calm one.
    g_drawn.clear();
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) {
        if (model_slot_loaded(id)) g_drawn.insert(id);
    });
    // Every part drawn there lies in front of the eye and inside the view: the scene has a
    // camera of its own, not the bare world at the figure's feet.
    u32 parts_seen = 0, parts_out = 0;
    std::string first_out;
    s32 last_pose = -1;   // the figure's motion frame on the scene's last frame
    for (u32 i = 0; i < 400 && g_scene == scene_game_over; ++i) {
        r.run_until([] { return true; }, 1);
        if (g_scene_state != 5) continue;
        if (g_players[0].avatar) last_pose = g_players[0].avatar->model.motion_frame;
        for (const std::string& line : r.last_draws()) {
            f32 x = 0, y = 0, z = 0;
            if (std::sscanf(line.c_str(), " load_matrix(%f,%f,%f)", &x, &y, &z) != 3) continue;
            ++parts_seen;
            if (z < -20.0f && std::fabs(x) < -z && std::fabs(y) < -z) continue;
            if (!parts_out++) first_out = line;
        }
    }
    model_bank_set_draw_watch_for_test(nullptr);
    EXPECT_GT(parts_seen, 0u) << "no part was placed at game over";
    EXPECT_EQ(parts_out, 0u) << "parts outside the view, the first: " << first_out;
    // The figure ends on its knees: the motion holds its last frame rather than wrapping to the
    // standing frame 0.
    EXPECT_EQ(last_pose, motion_frame_count(player_motion_game_over));
    std::set<u32> figure;
    tree_models(g_bone_tree_table[57], figure, 0);
    ASSERT_EQ(figure.size(), 15u);
    const figure_face_def& face = *figure_face_of(57);
    ASSERT_EQ(figure.erase(face.faces[0]), 1u);
    figure.insert(face.faces[1]);
    EXPECT_FALSE(g_drawn.count(face.faces[0])) << "the calm face was drawn at game over";
    for (u32 m : figure) EXPECT_TRUE(g_drawn.count(m)) << "part model " << m << " was not drawn at game over";
    EXPECT_EQ(r.lines_with("has no entry").size(), 0u) << r.lines_with("has no entry")[0];

    // The continue countdown showed its panel and every digit from 9 down, and the game-over
    // scene its words; nothing on the way was drawn from a group that was not loaded.
    EXPECT_EQ(pictures.faults(), "");
    EXPECT_TRUE(pictures.drawn(picture_continue_panel));
    for (u32 d = 0; d < 10; ++d) EXPECT_TRUE(pictures.drawn(picture_continue_digit0 + d)) << "digit " << d;
    EXPECT_TRUE(pictures.drawn(picture_game_over_words));
}

} // namespace
