/*
 * Runs a two-sided word duel as a state machine on the controller actor: set-up (0), choice of the
 * first side (1), round start (2), theme scroll (3), turn start (4), turn (5), lost turn (6),
 * valid shot (7), round end (8) and finish (9). minigame13_main_step runs one state a frame and
 * then draws; minigame13_shot, registered as the stage callback in state 0, moves a turn from 5 to
 * 7 from outside that switch. Everything shared lies in g, while the owner table ties zombies to
 * entries of the word list. The result pages run afterwards on the wins, win option and opponent
 * kind still held in g.
 */
#include "minigame13_game.h"

#include <cstring>

#include "actor_record.h"
#include "actor_registry.h"
#include "event_script.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "minigame_hub.h"
#include "minigame_hub_rules.h"
#include "minigame_services.h"
#include "minigame_word_lists.h"
#include "minigame13_board.h"
#include "glint_trail.h"
#include "glyph_ring.h"
#include "hud_display.h"
#include "duel_result_banner.h"
#include "panel_layout.h"
#include "player_avatar.h"
#include "player_records.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_services.h"
#include "stage_tally.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_records.h"
#include "typing_score.h"
#include "vs_first_turn.h"
#include "word_source.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"

minigame13_game g_minigame13 = {};

namespace {

constexpr u32 cue_round = 0x2630a9, cue_turn = 0x1230a9, cue_wrong = 0x1430a9, cue_valid = 0x3616a9;
constexpr u32 picture_turn[3] = { 0, 1, 747 };
constexpr s32 history_glyph_style = 1;
// The valid shot's trail: the side's glints from the zombie (its direction, at the history's
// depth) to the row the word is written in, from full size down to a tenth.
constexpr f32 trail_start_distance = 10.0f, trail_first_scale = 1.0f, trail_least_scale = 0.1f;
constexpr f32 trail_rise_from = 4.0f, trail_rise_to = 3.0f;
constexpr f32 marker_top = 416.0f, marker_rest = 480.0f;
constexpr s32 marker_drop_frames = 61;   // the whose-turn marker comes down over a turn's first frames

minigame13_game& g = g_minigame13;
// The history's glyph models: ids 8221 + a counter that wraps to 0 after 180, as many as the
// thirty rows of six hold.
glyph_ring g_history_glyphs = { 8221, 180, 0 };
// The theme's glyph models: ids of their own past the history's (a ring that never wraps
// within one theme of 63 characters).
constexpr s32 theme_glyph_first = 8402;
constexpr s32 theme_style_new = 2, theme_style_shown = 1;   // yellow while it scrolls in, then white
// The ring is local and starts at 0 each time, so remaking the theme in another style takes the
// same ids from 8402 on.
void make_theme_glyphs(s32 style) {
    glyph_ring ring = { theme_glyph_first, s32(minigame13_theme_glyphs) - 1, 0 };
    glyph_ring_make(ring, g.theme_glyphs, minigame13_theme_glyphs, g.theme_text, style);
}
actor* as_actor(task_header* t) { return reinterpret_cast<actor*>(t); }

template <class F>
void for_each_zombie(F f) {
    for (actor* a : g_target_table)
        if (a && target_is_word_actor(&a->task)) f(a);
}

s32 owner_of(actor* a) { return minigame_target_owner_get(a); }
// Entry 0 is the theme's own text, and minigame13_shot sets 0 on a shot zombie, so only owners
// above 0 are words in play.
bool owned(actor* a) { return owner_of(a) > 0; }
bool valid(actor* a) { return minigame13_valid(g.used, owner_of(a)) != 0; }
const char* entry_text(s32 entry) {
    const word_entry* w = minigame_word_list_get(minigame13_word_category, entry);
    return w ? w->text : nullptr;
}

// Lasts only while the controller is in state 6, since minigame13_main_step turns attackers back
// in the others; a caller must move to 6 in the same step.
void attack(actor* z, s32 side) {
    z->state = 3;
    z->step = 0;
    z->victim = s8(side);
}

// Sets the word-off bit on owned zombies, sparing `except` (null spares none) and, with
// keep_valid, those whose words are still valid. valid_shot takes the bit off again.
void others_word_off(actor* except, bool keep_valid) {
    for_each_zombie([&](actor* a) {
        if (a == except || !owned(a) || (keep_valid && valid(a))) return;
        a->word_class |= word_class_word_off;
    });
}

// Requests the release before disabling the side's typing.
void side_off(s32 side) {
    typing_player_request_release(u32(side));
    typing_player_set_enabled(u32(side), 0);
}

void round_start(actor* c) {
    word_source_choose(minigame13_word_category, -2);
    minigame_word_list_set_theme(u32(wqRand(0, 32767)));
    if (g.theme_text) {
        const char* text = entry_text(0);
        // strncpy leaves a cut text without a terminator, so the buffer is zeroed and its last
        // byte never written.
        std::memset(g.theme_text, 0, minigame13_theme_text_size);
        if (text) std::strncpy(g.theme_text, text, minigame13_theme_text_size - 1);
    }
    make_theme_glyphs(theme_style_new);
    minigame_owner_table_clear();
    // Each theme may have a different number of words, so the used table is remade every round. At
    // least one byte is asked for, and a failed allocation sets the count to 0 so that it never
    // claims bytes that are not there.
    task_free_block(g.used.bytes);
    g.used.count = minigame_word_list_count(minigame13_word_category);
    g.used.bytes = static_cast<u8*>(task_alloc(u32(g.used.count > 0 ? g.used.count : 1)));
    if (!g.used.bytes) g.used.count = 0;
    minigame13_used_reset(g.used);
    g.turn_timer = 0;
    for (u32 p = 0; p < 2; ++p) {
        typing_player_flags_clear(p);
        typing_player_set_enabled(p, 0);
        // One life each, so a single lost life ends the round in lost_turn.
        g_players[p].lives = 1;
    }
    g.words_played = 0;
    event_set_enemy_wait_limit(-1);
    const s32 length = g.theme_text ? s32(std::strlen(g.theme_text)) : 0;
    g.theme_scroll[0] = f32(40 - length) * 16.0f;
    g.theme_scroll[1] = 212.0f;
    g.theme_scroll[2] = 8.0f;
    sound_play_cue(cue_round);
    for (auto& side : g.history)
        for (s32& row : side) row = -1;
    std::memset(g.history_glyphs, 0, sizeof g.history_glyphs);
    g.time_up_shown = 0;
    // The roll runs from 0 to 100, so a chance of 0.25 passes on 0 to 24. A perfect round makes
    // the computer aim for valid words in all its turns.
    g.perfect_round = f32(wqRand(0, 32767) % 101) < 100.0f * minigame13_perfect_round_chance(g.rounds_played, g.level) ? 1 : 0;
    c->state = 3;
}

void scroll_in(actor* c) {
    g.theme_scroll[0] -= 32.0f;
    const s32 length = g.theme_text ? s32(std::strlen(g.theme_text)) : 0;
    // The length is in bytes and the size is still 8 here. Ten bytes start at 480 and must pass
    // -1280, which takes 56 frames at 32 a frame; only then is the theme remade in white and set
    // in its corner.
    if (g.theme_scroll[0] >= f32(length) * g.theme_scroll[2] * -16.0f) return;
    make_theme_glyphs(theme_style_shown);
    g.theme_scroll[0] = g.theme_scroll[1] = 0.0f;
    g.theme_scroll[2] = 1.0f;
    // After a round with a loser, and in the first one, the starting side opens; after a round
    // without a loser the turn order simply carries on.
    if (g.round_result == 0) g.side = g.starting_side;
    c->state = 4;
}

void turn_start(actor* c) {
    event_set_enemy_wait_limit(minigame13_wait_limit(g.words_played));
    typing_player_set_enabled_pair(u32(g.side), 1, g.computer);
    // Decided once for the whole turn, so the computer does not change its mind between attempts.
    if (g.side == 1 && g.computer)
        g.valid_pick = g.perfect_round || f32(wqRand(0, 32767) % 101) < 100.0f * minigame13_valid_pick_chance(g.words_played) ? 1 : 0;
    sound_play_cue(cue_turn);
    g.turn_timer = 0;
    g.turn_limit = minigame13_turn_frames(g.level, g.words_played);
    c->state = 5;
}

// Null when the side has no lock, the index is outside the table, the slot is empty or it holds
// something other than a word actor.
actor* locked_zombie(s32 side) {
    const s32 entry = target_get_player_lock(u32(side));
    if (entry < 0 || entry >= s32(target_table_size)) return nullptr;
    actor* a = g_target_table[entry];
    return a && target_is_word_actor(&a->task) ? a : nullptr;
}

void computer_turn() {
    const s32 tenth = s32(g.turn_limit / 10.0f);
    // The random part is rolled anew each frame. With a limit of 600 the bar lies between 72 and
    // 87, so the computer first acts on frame 76, 80, 84 or, at the latest, 88.
    if (!(g.turn_timer > tenth + (wqRand(0, 32767) & 15) + 12 && g.turn_timer % 4 == 0)) return;
    // With a lock held, each attempt asks for a key instead of a new target.
    if (target_get_player_lock(1) != -1) {
        typing_player_request_autokey(1);
        return;
    }
    s32 entry = -1;
    for_each_zombie([&](actor* a) {
        if (entry >= 0) return;
        // The first match in table order is taken: a valid word for a good pick, otherwise an
        // owned word that is not usable, which loses the turn.
        if (g.valid_pick ? valid(a) : owned(a) && !minigame13_usable(g.used, owner_of(a))) entry = a->target_index;
    });
    // A good pick that finds nothing waits for the next attempt, while a bad one falls back to the
    // automatic lock.
    if (entry >= 0) typing_player_request_lock_index(1, entry);
    else if (!g.valid_pick) typing_player_request_autolock(1);
}

void turn(actor* c) {
    // The lock alone decides: a word that is not usable costs the turn before it is typed out, and
    // its zombie attacks the side.
    if (actor* z = locked_zombie(g.side); z && !minigame13_usable(g.used, owner_of(z))) {
        sound_play_cue(cue_wrong);
        side_off(g.side);
        if (word_target* t = target_of_actor(z)) t->flags |= 0x8000;   // the word panel goes
        attack(z, g.side);
        others_word_off(z, false);
        c->state = 6;
        return;
    }
    if (g.turn_timer == s32(g.turn_limit / 10.0f)) sound_play_cue(cue_turn);
    if (f32(g.turn_timer) > g.turn_limit) {
        // Time up: only the zombies with valid words go for the side.
        for_each_zombie([](actor* a) {
            if (valid(a)) attack(a, g.side);
        });
        others_word_off(nullptr, true);
        // Separate bit pairs tell side 0, a second player and the computer apart; lost_turn and
        // round_start clear them.
        g.time_up_shown = g.side == 0 ? 0x3u : g.computer ? 0x30u : 0xCu;
        side_off(g.side);
        c->state = 6;
        return;
    }
    if (g.side == 1 && g.computer) computer_turn();
}

void lost_turn(actor* c) {
    // State 6 holds until the attack has taken the side's life; the round then goes to the other
    // side.
    if (g_players[g.side].lives >= 1) return;
    g.time_up_shown = 0;
    ++g.wins[1 - g.side];
    g.round_result = 0;
    c->state = 8;
}

void valid_shot(actor* c) {
    // minigame13_shot zeroes the timer, so the cue belongs to the first step after the shot.
    if (g.trail_timer == 0) {
        sound_play_cue(cue_valid);
        target_release_all_words();
    }
    // While the trail flies the words stay off and the turn does not pass. Afterwards they come
    // back and the other side is up, or the round ends without a winner once its word limit is
    // reached.
    if (g.trail_timer < glint_trail_frames) {
        others_word_off(nullptr, false);
        if (minigame13_valid_zombies() == 0) target_release_all_words();
        return;
    }
    for_each_zombie([](actor* a) {
        if (owned(a)) a->word_class &= ~u32(word_class_word_off);
    });
    ++g.words_played;
    g.side ^= 1;
    if (g.words_played < minigame13_round_words) {
        c->state = 4;
    } else {
        g.round_result = 1;
        c->state = 8;
    }
}

void round_end(actor* c) {
    event_set_enemy_wait_limit(-1);
    minigame_targets_retire_all_calm();
    // Option w asks for w + 1 wins: with 2, the third win ends the duel.
    if (g.wins[0] > g.win_option || g.wins[1] > g.win_option) {
        c->state = 9;
    } else {
        ++g.rounds_played;
        c->state = 2;
    }
}

void end(actor* c, task_header* task) {
    // The controller may hold a word target itself, which has to leave the table before the task
    // moves on.
    if (target_of_actor(c)) {
        c->word_class |= word_class_word_off;
        target_release_word(c);
        target_slot_remove(c);
        c->target_index = -1;
        c->focus_index = 255;
    }
    tally_set_extra(g.wins[0] > g.win_option ? 1 : 0, g.wins[0] <= g.win_option ? 1 : 0);
    minigame_stage_callback_set(nullptr);
    vs_first_turn_end();
    minigame_owner_table_free();
    task_free_block(g.used.bytes);
    // g outlives the duel, so freed pointers are cleared here and cannot be used or freed a second
    // time.
    g.used = {};
    task_free_block(g.theme_text);
    g.theme_text = nullptr;
    std::memset(g.theme_glyphs, 0, sizeof g.theme_glyphs);
    duel_play_groups_unload();
    minigame_round_end(c);
    task->update = minigame_runner_end_step;
}

s32 theme_glyph_count() {
    s32 n = 0;
    while (n < s32(minigame13_theme_glyphs) && g.theme_glyphs[n]) ++n;
    return n;
}

void draw(actor* c) {
    // Read after the state's step, so a state entered this frame is already drawn as such.
    const s32 state = c->state;
    if (state >= 2 && state <= 8) minigame13_theme_draw(g.theme_glyphs, g.theme_scroll);
    if (state >= 4 && state <= 7) {
        minigame13_theme_frame_draw(theme_glyph_count());
        minigame13_board_draw(g.computer, g.win_option, g.wins);
        // The row a valid shot's word is flying to stays empty until its trail lands.
        const bool flying = state == 7 && g.trail_timer < glint_trail_frames;
        minigame13_history_draw(g.history_glyphs, flying ? g.side : -1, flying ? g.words_played / 2 : -1);
        if (flying)
            glint_trail_draw(hud_model_extra_life[g.side & 1], g.trail_control, g.trail_timer, trail_first_scale, trail_least_scale);
        // From 480, y falls by 4 a frame to 412 in 17 frames, stays there until the turn's frame
        // 61 and then climbs back to 484. Leaving state 5 sends it back earlier.
        if (state == 5 && g.turn_timer < marker_drop_frames) {
            if (g.marker_y >= marker_top) g.marker_y -= 4.0f;
        } else if (g.marker_y <= marker_rest) {
            g.marker_y += 4.0f;
        }
        const u32 marker = g.side == 0 ? picture_turn[0] : g.computer ? picture_turn[2] : picture_turn[1];
        sprite_draw(marker, 192.0f, g.marker_y, -1.0f, 1.0f, 1.0f, 0xFFFFFFFFu, 0);
    }
}

} // namespace

s32 minigame13_valid_zombies() {
    s32 n = 0;
    for_each_zombie([&n](actor* a) { n += valid(a) ? 1 : 0; });
    return n;
}

void minigame13_create(task_header* task) {
    actor* a = as_actor(task);
    a->spawn_param = 1;
    minigame_hub_create(task);
    // Overwrites the pointers without freeing them, so blocks of an earlier duel must already be
    // freed by end or dropped by minigame13_forget_blocks.
    g = minigame13_game{};
    const s32 menu = minigame_menu_index_of(13);
    g.level = minigame_option_byte(menu, 1) > 2 ? 2 : minigame_option_byte(menu, 1);
    g.win_option = minigame_option_byte(menu, 5);
    // Any value but 1 makes side 1 the computer's.
    if (minigame_option_byte(menu, 0) != 1) {
        player_set_state(10, 1, g_players[1].task);
        typing_player_init(1);
        g_opponent_ids[4] = 1;
        g.computer = 1;
    }
    g_players[0].lives = g_players[1].lives = 1;
    typing_player_set_enabled(0, 0);
    typing_player_set_enabled(1, 0);
    g.controller = a;
    duel_play_groups_load();
    res_wait_all();
    vs_first_turn_begin();
    a->state = 0;
    task->update = minigame_runner_countdown_step;
}

// Frees nothing, so it fits only where the blocks' memory is already gone. Without a controller
// minigame13_shot ignores its calls.
void minigame13_forget_blocks() {
    g.used = {};
    g.theme_text = nullptr;
    g.controller = nullptr;
}

void minigame13_main_step(task_header* task) {
    actor* c = as_actor(task);
    g_current_actor = c;
    // Zombies that attack on their own are sent back to state 1. This runs before the switch, so
    // attacks begun by turn in this step survive: the controller is in state 6 by the next one.
    if (c->state != 6)
        for_each_zombie([](actor* a) {
            if (a->state == 3) a->state = 1, a->step = 0;
        });
    // Counts consecutive frames of a turn without a valid zombie; a single valid one starts it
    // over. Past the limit the round ends with no winner.
    g.no_valid = c->state == 5 && minigame13_valid_zombies() == 0 ? g.no_valid + 1 : 0;
    if (g.no_valid > minigame13_no_valid_frames) {
        for (s32 p = 0; p < 2; ++p) side_off(p);
        g.round_result = 1;
        c->state = 8;
        g.no_valid = 0;
    }
    switch (c->state) {
    case 0:
        minigame_owner_table_create();
        g.theme_text = static_cast<char*>(task_alloc(minigame13_theme_text_size));
        if (g.theme_text) std::memset(g.theme_text, 0, minigame13_theme_text_size);
        minigame_stage_callback_set(minigame13_shot);
        typing_player_set_enabled(0, 1);
        typing_player_set_enabled(1, 1);
        g.frame = g.turn_timer = 0;
        if (g.computer) g_players[1].avatar_hook = player_hit_display_start;
        g.rounds_played = 0;
        g.marker_y = marker_rest;
        c->state = 1;
        break;
    case 1:
        // Zero means the choice is still running; 1 stands for side 0, other values for side 1.
        if (const u32 side = vs_first_turn_step(g.computer)) {
            g.starting_side = side == 1 ? 0 : 1;
            g.side = g.starting_side;
            c->state = 2;
        }
        break;
    case 2: round_start(c); break;
    case 3: scroll_in(c); break;
    case 4: turn_start(c); break;
    case 5: turn(c); break;
    case 6: lost_turn(c); break;
    case 7: valid_shot(c); break;
    case 8: round_end(c); break;
    // Returns before the counters and the drawing, as end has freed the theme and handed the task
    // to another step.
    case 9: end(c, task); return;
    default: c->state = 9; break;
    }
    ++g.frame;
    // Counted after the step, so a turn started in this frame is drawn with a timer of 1.
    ++g.turn_timer;
    ++g.trail_timer;
    draw(c);
}

void minigame13_shot(actor* z) {
    // Only the first shot of a turn counts, since it moves the controller from 5 to 7 and later
    // ones stop here.
    if (!z || !g.controller || g.controller->state != 5) return;
    const s32 owner = owner_of(z);
    minigame13_used_mark(g.used, owner, entry_text);
    side_off(g.side);
    g.controller->state = 7;
    // Both sides' words of a pair share a row: words 0 and 1 go to row 0, words 2 and 3 to row 1.
    const s32 row = g.words_played / 2;
    if (row >= 0 && row < minigame13_history_rows) {
        g.history[g.side][row] = owner;
        glyph_ring_make(g_history_glyphs, g.history_glyphs[g.side][row], minigame13_history_row_size, entry_text(owner),
                        history_glyph_style);
        f32 end[3];
        // A row is centred by its length, so its glyphs must be made before the trail's end point
        // can be found.
        minigame13_history_row_point(g.side, row, minigame13_word_length(g.history_glyphs[g.side][row]), end);
        glint_trail_begin(g.trail_control, z, trail_start_distance, end, trail_rise_from, trail_rise_to);
    }
    g.trail_timer = 0;
    // Done last, because the owner is needed above; from here on the zombie no longer counts as
    // holding a word.
    minigame_target_owner_set(z, 0);
}

// The word-target code asks before it gives a word to a zombie while the theme is dealt.
u32 minigame13_target_available(s32 entry, actor* a) {
    // Counts the valid zombies and notes whether the asker is one of them, so that
    // minigame13_available can tell its own word from the others'.
    s32 k = 0;
    bool asker_holds = false;
    for_each_zombie([&](actor* z) {
        if (!valid(z)) return;
        ++k;
        asker_holds = asker_holds || z == a;
    });
    return minigame13_available(g.used, entry, k, asker_holds ? 1 : 0);
}

// The result: the round wins on both pages, the winner's banner on the second.
namespace {

constexpr u32 result_cue = 0x716a9;
constexpr s32 banner_frames = 32;

void draw_board() {
    for (s32 side = 0; side < 2; ++side) minigame_results_digits(2, -200.0f + 300.0f * f32(side), -120.0f, g.wins[side]);
}
// Per side the six award counters, grade S to E, then their total and the side's accuracy.
u32 page1(actor*, f32) {
    static const char* const grades[6] = { "S", "A", "B", "C", "D", "E" };
    constexpr f32 awards_y = -80.0f, award_step = 30.0f, label_drop = 8.0f;
    duel_result_heads_draw(-200.0f, 300.0f, -160.0f, g.computer);
    draw_board();
    for (s32 side = 0; side < 2; ++side) {
        const f32 x = -200.0f + 300.0f * f32(side);
        const player_record& p = g_players[side];
        for (u32 k = 0; k < 6; ++k) {
            const f32 y = awards_y + award_step * f32(k);
            duel_result_label(grades[k], x, y + label_drop);
            // Slot 0 of the awards is the total, so grade k lies at k + 1; the remainder keeps the
            // number within its two digits.
            minigame_results_digits(2, x + 40.0f, y, p.awards[k + 1] % 100);
        }
        const f32 total_y = awards_y + 6 * award_step, accuracy_y = total_y + award_step;
        duel_result_label("TOTAL", x, total_y + label_drop);
        minigame_results_digits(2, x + 136.0f, total_y, p.awards[0] % 100);
        duel_result_label("ACCURACY", x, accuracy_y + label_drop);
        minigame_results_digits(3, x + 136.0f, accuracy_y, score_accuracy(u32(side)) % 1000);
    }
    return 1;
}
u32 page2(actor* c, f32) {
    duel_result_heads_draw(-200.0f, 300.0f, -160.0f, g.computer);
    draw_board();
    // The banner has no draw here: unless side 0 has passed the win option, side 1 is shown as the
    // winner.
    duel_result_banner_draw(c->timer, g.wins[0] > g.win_option ? duel_outcome_side0 : duel_outcome_side1, g.computer);
    // Frame 32 is the first on which the banner shows its words, so the cue sounds once with them;
    // the page returns 1 from then on.
    if (c->timer == banner_frames) sound_play_cue(result_cue);
    return c->timer >= banner_frames ? 1 : 0;
}
void begin(actor*) { duel_result_groups_load(); }
void finish(actor*) {
    duel_result_groups_unload();
    g.controller = nullptr;
}

} // namespace

void minigame13_result_step(task_header* task) { minigame_results_run(as_actor(task), begin, page1, page2, finish); }
