// The three versus modes played headless from the mode select over the pack the build wrote:
// each mode's screen in its stage 0 area, an opponent confirmed, the match started on stage
// 0's first area with player 1 as the computer, the stage run to its end and the mode's screen
// made again; and Escape from a screen back to the mode select.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "actor_record.h"
#include "actor_services.h"
#include "app_shell.h"
#include "clone_list.h"
#include "clone_typist.h"
#include "event_script.h"
#include "frontend_services.h"
#include "game_runner.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "menu_mode_lists.h"
#include "menu_mode_select.h"
#include "menu_pictures.h"
#include "player_records.h"
#include "stage_play.h"
#include "stage_services.h"
#include "tally_pictures.h"
#include "task_tree.h"
#include "typist_roster.h"
#include "user_data.h"
#include "versus_controller.h"
#include "versus_figure_content.h"
#include "versus_screen.h"
#include "../framework/model_lookups.h"

namespace {

using model_lookups::tree_models;

using game_runner::Runner;

constexpr u32 kZombieType = 0x30;

// The stage's zombies fall by themselves: the run reaches its end without typing.
constexpr u32 kCountedIn = 0x1;
void falling_zombie(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    if (!(a->aux_flags & kCountedIn)) {
        a->aux_flags |= kCountedIn;
        ++g_enemy_count;
        ++g_enemy_count_b;
        a->timer = 120;
        return;
    }
    if (--a->timer > 0) return;
    --g_enemy_count;
    --g_enemy_count_b;
    task_end_current();
}

// The versus controller of the running stage (the typist model's actor with a work block),
// or null.
actor* find_controller(task_header* list) {
    for (task_header* t = list; t; t = t->next) {
        if (!t->alive) continue;
        actor* a = reinterpret_cast<actor*>(t);
        // The typist model is kind 57, which game mode 7 draws as 86.
        const bool typist = a->model.model_type == vs_model_kind || a->model.model_type == 86;
        if (t->update && typist && a->class_block) return a;
        if (actor* found = find_controller(t->first_pre)) return found;
        if (actor* found = find_controller(t->first_child)) return found;
    }
    return nullptr;
}
actor* controller() { return find_controller(task_get_root()->first_pre); }
bool on_screen() { return controller() != nullptr && g_area == u32(vs_screen_area(g_game_mode)); }

struct ModeCase {
    u8 code;
    u32 list;
    u32 game_mode;
    u16 area;
};
const ModeCase kModes[] = {
    { menu_code_kids, menu_list_attack, 12, vs_area_clone },
    { menu_code_typing_masters, menu_list_attack, 6, vs_area_typist },
    { menu_code_vs_characters, menu_list_original, 7, vs_area_chara },
};

// Boots to the mode select with the cursor on the mode's entry.
void to_entry(Runner& r, const ModeCase& c) {
    ASSERT_TRUE(r.start(31));
    ASSERT_TRUE(r.boot_to_mode_select());
    g_mode_select_last_code = c.code;
    scene_goto(scene_mode_select);
    r.run(2);
    ASSERT_EQ(menu_list_code_at(*menu_mode_task_work()->list, g_menu_mode_cursor), c.code);
}

// From the mode's entry onto its screen.
void open_screen(Runner& r, const ModeCase& c) {
    to_entry(r, c);
    if (::testing::Test::HasFatalFailure()) return;
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return on_screen(); }, 300)) << "no screen; stage " << g_stage << " area " << g_area;
}

// The clone mode needs a valid entry to confirm, the typists a slot with a speed: the modules
// that fill them give the screen its list; here one entry stands in for them.
void give_an_opponent(const ModeCase& c) {
    if (c.game_mode == 12) {
        g_clone_list_count = 1;
        g_clone_list[0] = clone_list_entry{};
        g_clone_list[0].valid = 1;
        g_clone_list[0].overall_grade = clone_grade_b;
    } else if (c.game_mode == 6) {
        g_typist_params[0][typist_speed_low] = 600;
    }
}

TEST(VersusModesRun, EachModeItsScreenTheMatchOnStage0AndBackToTheScreen) {
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(int(c.game_mode));
        Runner r;
        open_screen(r, c);
        if (HasFatalFailure()) return;
        EXPECT_EQ(g_game_mode, c.game_mode);
        EXPECT_EQ(g_stage, 0u);
        EXPECT_EQ(g_area, c.area);
        EXPECT_EQ(g_players[0].state, 5) << "the human joined from the mode select";
        r.run(20);
        ASSERT_TRUE(on_screen());
        EXPECT_EQ(g_enemy_count, 1u) << "the screen holds the script";

        // The list's module would have built it at set-up; the stand-in leaves it empty.
        give_an_opponent(c);
        if (c.game_mode == 6) {
            // The typists: the first slot is remembered at 0; a locked slot takes no confirm.
            g_typist_params[0][typist_speed_low] = 0;
            r.press(r.frame(), game_runner::scan_enter);
            r.run(3);
            ASSERT_TRUE(on_screen()) << "a typist without a speed cannot be chosen";
            give_an_opponent(c);
        }
        r.press(r.frame(), game_runner::scan_enter);
        ASSERT_TRUE(r.run_until([] { return g_area == 0; }, 10)) << "the script did not move to stage 0's start";
        EXPECT_EQ(g_enemy_count, 0u) << "the controller no longer holds the script";
        EXPECT_EQ(g_script_ptr, event_script_address(0, 0, 0));
        // The match start: player 1 becomes the computer (state 10, which joins it as a typist
        // once the view is ready) and the controller goes on as the match's driver.
        r.step();
        EXPECT_EQ(g_players[1].state, 10);
        actor* a = controller();
        ASSERT_NE(a, nullptr) << "the controller drives the match";
        const versus_work* w = versus_work_of(*a);
        EXPECT_EQ(w->computer, 1);
        EXPECT_EQ(g_opponent_ids[4], 1u);
        EXPECT_EQ(g_opponent_ids[6], u32(w->selection));
        EXPECT_EQ(g_players[0].state, 5);

        // The stage to its end: the story's stage select passed, the zombies fall, the tally's
        // screens step on with Enter.
        g_object_type_handlers[kZombieType] = falling_zombie;
        r.watch("area", [] { return s64(g_area); });
        r.watch("state", [] { return s64(g_scene_state); });
        r.watch("section", [] { return s64(g_script_section); });
        r.watch("p0", [] { return s64(g_players[0].state); });
        r.watch("p1", [] { return s64(g_players[1].state); });
        for (u32 f = r.frame() + 60; f < r.frame() + 6000; f += 60) r.press(f, game_runner::scan_enter);
        // The tally over the stage names the winner and lays a panel behind its figures.
        bool winner_named = false, figures_backed = false;
        ASSERT_TRUE(r.run_until(
            [&] {
                bool digits = false, backing = false;
                for (const auto& call : r.last_calls()) {
                    if (call.second.empty()) continue;
                    const u32 picture = u32(call.second[0]);
                    if (call.first == "sprite_draw_params" && (picture == picture_tally_win_mark0 || picture == picture_tally_win_mark0 + 1))
                        winner_named = true;
                    if (call.first == "sprite_draw_params" && picture >= picture_tally_digit0 && picture < picture_tally_digit0 + 10)
                        digits = true;
                    if (call.first == "sprite_draw_uv" && picture == picture_menu_panel && call.second.size() > 3 && call.second[3] > 1.0)
                        backing = true;
                }
                figures_backed = figures_backed || (digits && backing);
                return g_stage_end == 1;
            },
            6000))
            << "the stage never ended; area " << g_area << " section " << g_script_section << "\n" << [&] {
                   std::string out;
                   std::vector<s64> last;
                   for (const auto& rec : r.records()) {
                       if (rec.counters.empty() || rec.counters == last) continue;
                       last = rec.counters;
                       out += std::to_string(rec.frame) + ":";
                       for (s64 v : rec.counters) out += " " + std::to_string(v);
                       out += "\n";
                   }
                   return out;
               }();
        EXPECT_TRUE(winner_named) << "the tally's marks name the winner";
        EXPECT_TRUE(figures_backed) << "the tally's figures stand on a panel, behind them";
        ASSERT_TRUE(r.run_until([] { return on_screen(); }, 600))
            << "not back on the screen; state " << g_scene_state << " area " << g_area;
        EXPECT_EQ(g_game_mode, c.game_mode);
        EXPECT_EQ(g_run_stage_count, 1u) << "the run ended at stage 0";
        r.stop();
    }
}

// The ten typists against the real stage 0: the human types nothing, the roster's first typist
// (chosen as the screen remembers it) locks the zombies' words and types them down, and the
// stage plays to its end and the screen comes back.
TEST(VersusModesRun, TheComputerTypistPlaysStage0ToItsEnd) {
    const ModeCase& c = kModes[1];
    Runner r;
    open_screen(r, c);
    if (HasFatalFailure()) return;
    r.run(20);
    ASSERT_TRUE(on_screen());
    ASSERT_EQ(versus_work_of(*controller())->selection, 0);
    ASSERT_GT(g_typist_params[0][typist_speed_low], 0u) << "the roster gives the first typist a speed";
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_area == 0; }, 10)) << "the match did not start";
    const u32 human_keys = g_players[0].run_keys;

    // The tally's screens step on with Enter (no letter: the human still types nothing).
    for (u32 f = r.frame() + 60; f < r.frame() + 30000; f += 60) r.press(f, game_runner::scan_enter);
    // Words the computer finished, over the counter's resets between areas.
    u32 computer_words = 0, seen = g_players[1].words_finished;
    const bool ended = r.run_until(
        [&] {
            const u32 now = g_players[1].words_finished;
            if (now > seen) computer_words += now - seen;
            seen = now;
            return g_stage_end == 1;
        },
        30000);
    ASSERT_TRUE(ended) << "the stage never ended; area " << g_area << " enemies " << g_enemy_count
                       << "; the computer finished " << computer_words << " words";
    // Nothing else fells stage 0's zombies: the stage ended because the computer typed them down
    // (the counter counts the graded words, so not the shortest).
    EXPECT_GE(computer_words, 3u) << "the computer typed words in each of the stage's three areas";
    EXPECT_EQ(g_players[0].run_keys, human_keys) << "the human typed nothing";
    EXPECT_EQ(g_players[0].lives, g_players[1].lives) << "lives are pinned during a match";
    EXPECT_TRUE(r.run_until([] { return on_screen(); }, 600)) << "not back on the screen";
    // The match's avatars (the computer in its typist's figure) found every group and motion set
    // they asked for.
    const std::vector<std::string> missing = r.lines_with("has no entry");
    EXPECT_TRUE(missing.empty()) << missing.front();
}

// The characters: only those the saved progress unlocks (the roster's count at set-up) can be
// chosen; a locked one's card takes no confirm.
TEST(VersusModesRun, TheCharacterScreenRefusesALockedCharacter) {
    const ModeCase& c = kModes[2];
    Runner r;
    open_screen(r, c);
    if (HasFatalFailure()) return;
    EXPECT_EQ(chara_screen_unlocked(), s32(chara_shown_count()));
    ASSERT_EQ(chara_screen_unlocked(), 1) << "at first only the first character";
    r.run(5);
    r.press(r.frame(), game_runner::scan_right);
    r.run(15);
    ASSERT_EQ(versus_work_of(*controller())->selection, 1);
    r.press(r.frame(), game_runner::scan_enter);
    r.run(5);
    EXPECT_TRUE(on_screen()) << "the second character is locked";
    r.press(r.frame(), game_runner::scan_left);
    r.run(15);
    r.press(r.frame(), game_runner::scan_enter);
    EXPECT_TRUE(r.run_until([] { return g_area == 0; }, 5)) << "the first character plays";
    r.stop();
}

// Delete asks before a clone's file goes, and only for an entry that holds a clone.
TEST(VersusModesRun, TheCloneScreenAsksBeforeDeletingAClone) {
    constexpr u32 scan_delete = 0xD3;
    const ModeCase& c = kModes[0];
    Runner r;
    open_screen(r, c);
    if (HasFatalFailure()) return;
    r.run(5);
    r.press(r.frame(), scan_delete);
    r.run(3);
    EXPECT_EQ(g_dialog_yes_no.pending, 0u) << "an empty entry: nothing to delete";
    give_an_opponent(c);
    r.press(r.frame(), scan_delete);
    r.run(3);
    ASSERT_EQ(g_dialog_yes_no.pending, 1u);
    EXPECT_STREQ(g_dialog_yes_no.caption, "\x8a\x6d\x94\x46");   // 確認
    EXPECT_EQ(std::string(g_dialog_yes_no.text).substr(0, 10), "\x83\x4e\x83\x8d\x81\x5b\x83\x93\x83\x66");   // クローンデ
    dialog_finish_yes_no(7);   // No
    r.run(3);
    EXPECT_TRUE(on_screen());
    r.stop();
}

TEST(VersusModesRun, EscapeLeavesEachScreenForTheModeSelect) {
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(int(c.game_mode));
        Runner r;
        open_screen(r, c);
        if (HasFatalFailure()) return;
        r.run(10);
        r.press(r.frame(), game_runner::scan_escape);
        ASSERT_TRUE(r.run_until([] { return g_scene == scene_mode_select; }, 60)) << "scene " << g_scene;
        r.run(3);
        EXPECT_NE(menu_mode_task_work(), nullptr) << "the mode select runs";
        r.stop();
    }
}

// The typist host beside the cards: on each screen its fifteen parts are drawn every frame, its
// head up in the left half of the picture, the rest of it lower down. The model's origin in view
// space is the translation of the matrix it is drawn with; the screen keeps 320 by 240 pixels
// either side of its centre.
struct host_seen {
    std::set<u32> tree, parts;   // the models of the host's tree (its face on bone 5 among them)
    u32 head_draws = 0, head_on_left = 0;
    f32 head_y = 0, body_y = 0;
};
host_seen g_host;
void host_watch(const char*, u32 model, f32) {
    const versus_figure_def& host = versus_figures[versus_host];
    if (!g_host.tree.count(model)) return;
    g_host.parts.insert(model);
    f32 m[16];
    matrix_get(m);
    if (m[14] >= 0.0f) return;
    const f32 sx = -m[12] * g_focal_scale / m[14], sy = -m[13] * g_focal_scale / m[14];
    if (model == host.first_model + 1) {
        ++g_host.head_draws;
        if (sx < -40.0f && sx > -320.0f && std::fabs(sy) < 240.0f) ++g_host.head_on_left;
        g_host.head_y = sy;
    } else if (model == host.first_model) {
        g_host.body_y = sy;
    }
}

// The computer's typist in its own figure: while the bars hold the stage still before the first
// fight, every part of the computer's avatar is drawn, in the picture's right half.
struct opponent_seen {
    std::set<u32> tree, parts;
    u32 draws = 0, on_right = 0;
};
opponent_seen g_opponent;
void opponent_watch(const char*, u32 model, f32) {
    if (!g_opponent.tree.count(model)) return;
    g_opponent.parts.insert(model);
    ++g_opponent.draws;
    f32 m[16];
    matrix_get(m);
    if (m[14] >= 0.0f) return;
    const f32 sx = -m[12] * g_focal_scale / m[14], sy = -m[13] * g_focal_scale / m[14];
    if (sx > 40.0f && sx < 320.0f && std::fabs(sy) < 240.0f) ++g_opponent.on_right;
}

TEST(VersusModesRun, TheComputersTypistIsShownBeforeTheFirstFight) {
    // The clone, the ten typists and the five characters (whose mode draws kinds 57 and 58 as
    // 86 and 87) show theirs.
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(int(c.game_mode));
        Runner r;
        open_screen(r, c);
        if (HasFatalFailure()) return;
        r.run(20);
        give_an_opponent(c);
        r.press(r.frame(), game_runner::scan_enter);
        ASSERT_TRUE(r.run_until([] { return g_area == 0; }, 10)) << "the match did not start";
        r.step();
        ASSERT_NE(controller(), nullptr);
        const s32 computer = versus_work_of(*controller())->computer;
        ASSERT_TRUE(computer == 0 || computer == 1);
        const actor* figure = g_players[computer].avatar;
        ASSERT_NE(figure, nullptr);
        const s16 kind = figure->model.model_type;
        ASSERT_TRUE(kind >= 0 && kind < s16(std::size(g_bone_tree_table)));
        g_opponent = {};
        tree_models(g_bone_tree_table[kind], g_opponent.tree, 0);
        ASSERT_GT(g_opponent.tree.size(), 0u) << "kind " << kind << " has no figure";
        // Past the story's stage select, to the first frame the bars hold the stage still.
        // The select's last Enter brings the stage's wipe (scenery hidden); an Enter after it
        // would start the fight at once.
        bool wipe = false;
        for (u32 i = 0; i < 10 && !wipe; ++i) {
            r.press(r.frame() + 1, game_runner::scan_enter);
            wipe = r.run_until([] { return (g_stage_flags & 0x20) != 0; }, 60);
        }
        ASSERT_TRUE(wipe) << "the stage select never ended";
        ASSERT_TRUE(r.run_until([] { return (g_stage_flags & 0x30) == 0 && !g_shot_allowed; }, 300)) << "no opening";
        model_bank_set_draw_watch_for_test(opponent_watch);
        r.run(20);
        model_bank_set_draw_watch_for_test(nullptr);
        EXPECT_EQ(g_opponent.parts, g_opponent.tree) << "every part of kind " << kind << " drawn";
        EXPECT_GE(g_opponent.draws, 2 * g_opponent.tree.size()) << "more than one frame";
        EXPECT_EQ(g_opponent.on_right, g_opponent.draws) << "in the picture's right half";
        // Once the fight is on, the figure stands over nothing that takes keys: it is gone.
        r.press(r.frame() + 1, game_runner::scan_enter);
        ASSERT_TRUE(r.run_until([] { return g_shot_allowed != 0; }, 120)) << "the fight never started";
        g_opponent.draws = 0;
        model_bank_set_draw_watch_for_test(opponent_watch);
        r.run(20);
        model_bank_set_draw_watch_for_test(nullptr);
        EXPECT_EQ(g_opponent.draws, 0u) << "drawn during the fight";
        r.stop();
    }
}

TEST(VersusModesRun, TheTypistHostStandsBesideTheCardsOnEachScreen) {
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(int(c.game_mode));
        Runner r;
        open_screen(r, c);
        if (HasFatalFailure()) return;
        g_host = {};
        tree_models(g_bone_tree_table[versus_figures[versus_host].kind], g_host.tree, 0);
        model_bank_set_draw_watch_for_test(host_watch);
        r.run(30);
        model_bank_set_draw_watch_for_test(nullptr);
        EXPECT_EQ(g_host.parts.size(), versus_figure_part_count) << "every part drawn";
        EXPECT_GE(g_host.head_draws, 29u) << "every frame";
        EXPECT_EQ(g_host.head_on_left, g_host.head_draws) << "in the picture's left half";
        EXPECT_GT(g_host.head_y, g_host.body_y) << "upright: the head above the body";
        r.stop();
    }
}

} // namespace
