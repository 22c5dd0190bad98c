// Word-target task. Entries of g_target_table are checked before any per-entry table is read;
// a target whose actor holds no entry can be shown but never locked.
#include "word_target.h"

#include <cmath>
#include <cstring>

#include "banner_model_content.h"
#include "framework_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "player_records.h"
#include "resource_queue.h"
#include "stage_services.h"
#include "target_slots.h"
#include "target_typing.h"
#include "typing_grade.h"
#include "typing_items.h"
#include "typing_matcher.h"
#include "typing_player.h"
#include "typing_score.h"
#include "typing_services.h"
#include "word_sequence.h"
#include "word_source.h"
#include "word_timeout.h"
#include "wq_math.h"

u32 g_target_onscreen_rule = 0;
u32 g_target_new_word_frame = 0xFFFFFFFF;
u32 g_target_word_done = 0;
u32 g_round_counters[3] = {};
u32 g_words_finished_flags = 0;
s32 g_typing_blocked_player = -1;
u32 g_stage_assist_flags = 0;

namespace {

constexpr u32 glyph_slot_count = 127;
constexpr f32 panel_follow_step = 10.0f;
constexpr f32 panel_follow_share = 1.0f / 30.0f;
constexpr s32 sequence_hidden_from = 1;   // a chain counting down from 90 to 1 is not listed
constexpr s32 sequence_hidden_to = 90;

u32 g_closed_miss_frame[2] = { 0xFFFFFFFF, 0xFFFFFFFF };   // the frame of each player's last closed-word miss

bool entry_valid(s32 entry) { return entry >= 0 && entry < s32(target_table_size); }

bool has_word(const word_target& t) { return t.prompt.text_length != 0; }

void add_saturating(u16& counter) {
    if (counter != 0xFFFF) ++counter;
}

void count_presented_words(const actor* a) {
    if (!a || !(a->word_class & word_class_item_model)) return;
    add_saturating(g_players[0].words_presented);
    add_saturating(g_players[1].words_presented);
}

void start_word_timers() {
    if (target_panel_count() != 0) return;
    player_word_timer_start(0);
    player_word_timer_start(1);
}

void prepare_glyphs(word_target* t) {
    if (!t->prompt.reading || !t->prompt.caption) return;
    if (t->sequence) target_sequence_prepare_glyphs(t);
    else if (t->shared) target_shared_prepare_glyphs(t);
    else target_prepare_glyphs(t);
}

bool target_active(word_target* t, const actor* a) {
    const u32 wc = a->word_class;
    if (!(wc & (word_class_item_model | word_class_onscreen_only)) && g_view_kind != 1 && a->hp != 0 &&
        !(a->flags & (actor_no_collision | actor_no_part_damage)) && (a->flags & actor_alive) &&
        !(wc & word_class_word_off)) {
        return true;
    }
    if (wc & word_class_always_active) return true;
    if ((wc & (word_class_onscreen_only | word_class_item_model)) && target_is_on_screen(a)) return true;
    return target_sequence_counting(t) != 0;
}

// Escape or a release request unlocks the player wherever it is locked; the first target to
// run in the frame serves it, so its cue plays once.
void serve_releases(word_target* t, actor* a, s32 entry) {
    for (s32 p = 1; p >= 0; --p) {
        u8 key = key_get_pressed(u32(p));
        u32& flags = g_typing_player_flags[p];
        if ((a->word_class & (word_class_item_model | word_class_onscreen_only)) && !g_target_onscreen_rule &&
            entry >= 0 && g_target_player_lock[p] == entry) {
            flags |= typing_flag_release;
        }
        if (game_is_special_mode() && g_typing_blocked_player == p) key = 0;
        if ((flags & ~(typing_flag_release | typing_flag_lock_index)) != 0) continue;
        if (g_target_player_lock[p] == -1 || target_sequence_counting(t)) continue;
        if (key != key_code_escape_release && !(flags & typing_flag_release)) continue;
        if (t->sequence) target_sequence_restart(t);
        g_target_player_lock[p] = -1;
        typing_clear_word(&g_typing_contexts[p]);
        typing_prompt_build(&t->prompt, nullptr);
        target_panel_refresh(t);
        sound_play_cue(target_release_cue);
        flags &= ~typing_flag_release;
    }
}

// A key that types a character of a word: letters and the long-vowel dash in romaji, any
// character key in kana input. Escape, Enter, arrows and Shift alone are never misses.
bool key_types_character(u32 player) {
    const u8 ch = key_to_ascii(key_get_pressed(player), key_get_modifiers(player));
    if (ch == 0 || ch == key_no_char || ch <= ' ') return false;
    if (g_typing_input_mode == 'K') return true;
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '-';
}

// 1 when this frame's key could start the word: tried on a copy of the player's context, so
// that neither the typist's progress nor the shared key statistics move.
bool key_starts_word(const word_target& t, u32 player) {
    typing_context trial = g_typing_contexts[player];
    typing_clear_word(&trial);
    typing_begin_word(&trial, &t.prompt);
    u16 stats[kana_unit_count];
    std::memcpy(stats, g_typing_key_stats, sizeof stats);
    const u8 r = typing_player_key_step(&trial, player, typing_step_normal);
    std::memcpy(g_typing_key_stats, stats, sizeof stats);
    return (r & 0xE0) != 0;
}

// Another word on screen that takes keys now; with `key_fits`, only one this frame's key starts.
bool other_open_word(const actor* closed, u32 player, bool key_fits) {
    for (u32 e = 0; e < target_table_size; ++e) {
        actor* o = g_target_table[e];
        if (!o || o == closed || o->task.serial == 0 || (o->word_class & word_class_not_typeable)) continue;
        word_target* ot = target_of_actor(o);
        if (!ot || !has_word(*ot) || (ot->flags & target_flag_finished) || !target_active(ot, o)) continue;
        if (target_sequence_counting(ot)) continue;
        if (!key_fits || key_starts_word(*ot, player)) return true;
    }
    return false;
}

// A key pressed at a word shown closed is a miss when it can only have been meant for it: the
// player is locked on it, or no other open word is on screen, or the key starts this word and
// no other. A player locked elsewhere types there; autoplay, demo play and input switched off
// never miss here. One miss a frame whatever the number of closed words.
void judge_closed_word_key(word_target* t, const actor* a, s32 entry, u32 player) {
    if (g_scene == scene_demo_play || key_get_pressed(player) == 0 || !key_types_character(player)) return;
    if (g_closed_miss_frame[player] == g_frame_count) return;
    const u32 flags = g_typing_player_flags[player];
    if (flags & (typing_flag_input_off | typing_flag_autolock | typing_flag_autokey | typing_flag_lock_index)) return;
    if (game_is_special_mode() && g_typing_blocked_player == s32(player)) return;
    const s32 lock = g_target_player_lock[player];
    bool miss = false;
    if (lock != -1) miss = lock == entry;
    else miss = !other_open_word(a, player, false) || (key_starts_word(*t, player) && !other_open_word(a, player, true));
    if (!miss) return;
    g_closed_miss_frame[player] = g_frame_count;
    target_note_closed_miss(t, player);
}

void type_players(word_target* t, actor* a, s32 entry) {
    if (a->word_class & word_class_not_typeable) {
        for (u32 p = 0; p < 2; ++p) {
            if (!target_player_takes_part(p)) continue;
            typing_prompt_build(&t->prompt, &g_typing_contexts[p]);
            judge_closed_word_key(t, a, entry, p);
        }
        return;
    }
    const u32 first = (u32(wqRand(0, 32767)) & 1) ? 1 : 0;
    for (u32 k = 0; k < 2; ++k) {
        const u32 p = first ^ k;
        if (!target_player_takes_part(p)) continue;
        typing_prompt_build(&t->prompt, &g_typing_contexts[p]);
        if (g_target_player_lock[p] == -1) {
            u32& flags = g_typing_player_flags[p];
            if ((flags & typing_flag_lock_index) && g_typing_lock_request == entry) {
                flags = (flags & ~typing_flag_lock_index) | typing_flag_autolock;
                g_typing_lock_request = -1;
            }
            if (!target_try_lock(t, p)) continue;
        }
        if (g_target_player_lock[p] != entry) continue;
        g_target_word_done = 0;
        target_key_step(t, p);
        t->panel_alpha = target_panel_alpha_typed;
        t->flags |= p == 0 ? target_flag_locked_p0 : target_flag_locked_p1;
        if (g_target_word_done) break;
    }
}

void follow_aim(word_target* t, actor* a) {
    const u32 wc = a->word_class;
    if (!(wc & word_class_distance_kept)) {
        const f32 dx = a->ground_pos[0] - g_view_pos[0];
        const f32 dz = a->ground_pos[2] - g_view_pos[2];
        const f32 d = std::sqrt(dx * dx + dz * dz);
        t->distance_factor = d < 20 ? 0.0f : d > 60 ? 1.0f : (d - 20) / 40;
    }
    if (target_sequence_counting(t)) t->distance_factor = 0;
    if (wc & word_class_panel_flag) t->flags |= target_flag_panel;
    if (wc & word_class_not_typeable) t->flags |= target_flag_not_typeable;

    // The panel offsets move a copy: the actor's own aim point stays as its class set it, so
    // the offset never adds up over frames. The view's y runs up and the aim depth is negative:
    // subtracting depth x n / focal scale raises the panel n pixels on screen.
    f32 aim[3] = { a->aim_point[0], a->aim_point[1], a->aim_point[2] };
    if (g_focal_scale != 0) {
        if (wc & word_class_panel_lowered_64) aim[1] += aim[2] * 64 / g_focal_scale;
        if (wc & word_class_panel_raised_96) aim[1] -= aim[2] * 96 / g_focal_scale;
        if (wc & word_class_panel_raised_48) aim[1] -= aim[2] * 48 / g_focal_scale;
    }
    f32* panel = t->panel_position;
    if (wc & (word_class_onscreen_only | word_class_item_model | word_class_part_head)) {
        std::memcpy(panel, aim, sizeof aim);
    }
    // An aim depth of -5 would divide by zero: the panel then follows without the depth factor.
    const f32 depth = aim[2] + 5;
    const f32 factor = panel[2] == 0 || depth == 0 ? 1.0f : 2 - panel[2] / depth;
    for (u32 i = 0; i < 2; ++i) {
        const f32 gap = aim[i] - panel[i];
        if (gap > panel_follow_step) panel[i] = aim[i] - panel_follow_step;
        else if (gap < -panel_follow_step) panel[i] = aim[i] + panel_follow_step;
        panel[i] = (panel[i] + (aim[i] - panel[i]) * panel_follow_share) * factor;
    }
    panel[2] = depth;
    t->flags |= target_flag_shown;
    t->one = 1.0f;
    const s32 countdown = t->sequence ? t->sequence->countdown : 0;
    if (!t->sequence || countdown < sequence_hidden_from || countdown > sequence_hidden_to) target_panel_list_add(a);
}

} // namespace

word_target* target_of_actor(actor* a) {
    if (!a || a->task.owner != actor_tag_word_target) return nullptr;
    return reinterpret_cast<word_target*>(a->task.first_child);
}

s32 target_actor_entry(const actor* a) { return a && entry_valid(a->target_index) ? a->target_index : -1; }

u32 target_player_takes_part(u32 player) {
    if (player > 1) return 0;
    const s16 s = g_players[player].state;
    if (s == player_state_playing || s == player_state_finished) return 1;
    if (g_scene == scene_demo_play) return 1;
    return player == 0 && g_scene == scene_timeline ? 1 : 0;
}

void target_task_run(task_header* task) {
    word_target* t = reinterpret_cast<word_target*>(task);
    actor* a = target_actor(t);
    if (!a || a->task.serial == 0) {
        if (!(t->flags & target_flag_finished)) {
            task_end_current();
            return;
        }
        // The actor is gone while the grade still shows: the target (and the grade under it)
        // moves under the root, where it ends once the grade has cleared the flag.
        if (task->parent != task_get_root()) task_adopt(task, task_get_root());
        return;
    }
    const s32 entry = target_actor_entry(a);
    if (g_scene == scene_stage_play && g_scene_state != 8) {
        if (g_scene_state == 4 || !g_shot_allowed || entry < 0) return;
    }
    serve_releases(t, a, entry);
    if (!target_active(t, a)) return;
    if (target_sequence_counting(t)) t->flags &= ~target_flag_finished;

    t->flags &= ~(target_flag_locked_p0 | target_flag_locked_p1);
    t->panel_alpha = target_panel_alpha_idle;
    if (!(t->flags & target_flag_finished)) {
        if (!has_word(*t)) {
            if (g_target_new_word_frame == g_frame_count) return;
            if (target_new_word(t)) {
                std::memcpy(t->panel_position, a->aim_point, sizeof t->panel_position);
                t->distance_factor = 1.0f;
                g_target_new_word_frame = g_frame_count;
            }
            return;
        }
        type_players(t, a, entry);
    }
    target_panel_refresh(t);
    if (!has_word(*t) || (t->flags & target_flag_finished)) return;
    follow_aim(t, a);
}

u32 target_new_word(word_target* t) {
    if (!t) return 0;
    target_choose_word(t);
    prepare_glyphs(t);
    start_word_timers();
    count_presented_words(target_actor(t));
    ++g_round_counters[round_words_shown];
    target_word_timer_set(2);
    return has_word(*t) ? 1 : 0;
}

u32 target_replace_word_for_key(actor* a, u8 key) {
    word_target* t = target_of_actor(a);
    if (!t) return 0;
    target_release_word(a);
    start_word_timers();
    count_presented_words(a);
    target_set_word_for_key(key, t);
    if (has_word(*t)) target_prepare_glyphs(t);
    return 1;
}

void target_release_word(actor* a) {
    word_target* t = target_of_actor(a);
    const s32 entry = target_actor_entry(a);
    if (!t || entry < 0) return;
    for (u32 p = 0; p < 2; ++p) {
        if (g_target_player_lock[p] == entry) g_target_player_lock[p] = -1;
        // A context must not stay on a prompt that is about to take another word.
        if (g_typing_contexts[p].prompt == &t->prompt) typing_clear_word(&g_typing_contexts[p]);
    }
    typing_prompt_reset(&t->prompt);
    target_slot_clear(entry);
}

void target_release_all_words() {
    for (u32 e = 0; e < target_table_size; ++e) {
        if (target_of_actor(g_target_table[e])) target_release_word(g_target_table[e]);
    }
    typing_clear_word(&g_typing_contexts[0]);
    typing_clear_word(&g_typing_contexts[1]);
}

void target_set_onscreen_rule(u32 on) { g_target_onscreen_rule = on; }

u32 target_is_on_screen(const actor* a) {
    if (!g_target_onscreen_rule || !a) return 0;
    const f32 z = a->view_pos[2];
    if (!(z < 0)) return 0;
    const f32 sx = a->view_pos[0] * g_focal_scale / z;
    const f32 sy = a->view_pos[1] * g_focal_scale / z;
    return std::fabs(sx) <= 320 && std::fabs(sy) <= 240 ? 1 : 0;
}

void target_set_panel_scale(actor* a, f32 factor) {
    if (word_target* t = target_of_actor(a)) t->distance_factor = factor;
}

word_target* target_create_from_deck() {
    word_target* t = static_cast<word_target*>(task_alloc(sizeof(word_target)));
    if (!t) return nullptr;
    std::memset(t, 0, sizeof *t);
    typing_prompt_reset(&t->prompt);
    const word_entry* w = word_get(2, 0);
    if (!w) return t;
    typing_prompt_set_word(&t->prompt, w->text, w->reading);
    t->word_value = w->value;
    t->word_flags = w->flags;
    // Captions shown without an enemy keep the caption's length in characters here.
    if (w->text) t->prompt.text_length = u8(strnlen(w->text, word_copy_text_size) / 2);
    prepare_glyphs(t);
    return t;
}

void target_banner_take_word(word_target* banner, const word_target* from) {
    if (!banner || !from || !from->prompt.caption || !from->prompt.reading) return;
    std::memset(banner, 0, sizeof *banner);
    typing_prompt_reset(&banner->prompt);
    typing_prompt_set_word(&banner->prompt, from->prompt.caption, from->prompt.reading);
    banner->word_value = from->word_value;
    banner->word_flags = from->word_flags;
    banner->prompt.text_length = u8(strnlen(from->prompt.caption, word_copy_text_size) / 2);
    prepare_glyphs(banner);
}

void target_stage_setup() {
    target_set_glyph_slot_count(glyph_slot_count);
    typing_set_input_mode(g_user_data[user_data_input_method] == 1 ? 'K' : 'A');
    res_request_model_group(234);
    res_request_model_group(236);
    if (g_scene == scene_stage_play && (g_game_mode == 1 || g_game_mode == 11)) res_request_model_group(237);
    // The item banners' turning models are a group of the project's own: loaded with the
    // stage, so that a pickup's banner never waits for its model.
    res_request_model_group(banner_model_group);
    res_request_picture_group(438);
    res_wait_all();
    target_panel_models_prepare();
    // The stage flag block: the items' state bits and the assists last for one stage (an item
    // taken at a stage's end would otherwise swap the next screen's figures).
    g_stage_mode_flags = 0;
    g_stage_assist_flags = 0;
    target_set_onscreen_rule(0);
    effect_spray_disable(0);
    hud_banner_reset();
    target_slots_reset();
    word_set_value_range(2000, 0);
    word_source_choose(0, 100);
    g_words_finished_flags = 0;
    word_filter_add_keys(0, nullptr);
    target_clear_player_locks();
    g_closed_miss_frame[0] = g_closed_miss_frame[1] = 0xFFFFFFFF;
    word_random_rings_reset();
    g_item_effect_stop = 0;   // event opcode 43 stops item effects for one stage only
}
