#include "wave_controller.h"

#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "event_commands.h"
#include "event_tables.h"
#include "game_state.h"
#include "message_panel_control.h"
#include "mission_banner.h"
#include "mission_pictures.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "spawn_actor.h"
#include "sprites.h"
#include "stage_play.h"
#include "stage_services.h"
#include "typing_services.h"
#include "word_source.h"
#include "wq_kernel.h"
#include "wq_math.h"

u32 g_wave_clean = 0;

namespace {

constexpr f32 kDepth = 0.1f;
constexpr u32 kFlags = 10;

// One draw of the shared generator, as every chooser of the game takes it.
u32 random_u16() { return u32(wqRand(0, 32767)) & 0xFFFF; }

// Sums and steps of the script's numbers wrap as the words they are, never overflow.
s32 wrap_add(s32 a, s32 b) { return s32(u32(a) + u32(b)); }

bool target_table_has_room() {
    for (actor* a : g_target_table)
        if (!a) return true;
    return false;
}

void typing_off() {
    typing_player_set_enabled(0, 0);
    typing_player_set_enabled(1, 0);
}

// A lost wave (or a time limit run out before all were spawned): counters and typing stop.
void lose(wave_work& w) {
    w.frame = 0;
    w.state = wave_state_lost;
    target_word_timer_set(2);
    typing_off();
}

void spawn_at_slot(wave_work& w, u32 slot) {
    u32 group = w.weights[slot];
    // The script fills the table to ten slots (the validator asks it); a slot it left empty
    // takes the first record, and a wave without records spawns nothing and counts it.
    if (group == wave_slot_empty) group = 0;
    if (group < w.groups) spawn_actor_at(w.records[group]);
}

// The spawn record's kind byte (the first of its type data), or -1 when it has none.
s32 record_kind(u32 address) {
    const u32* r = event_words_at(address, spawn_record_words + 1);
    return r ? s32(reinterpret_cast<const u8*>(r)[sizeof(spawn_record)]) : -1;
}

// Interval mode's spawn: the next interval by level, a weighted slot, the stages' own turns.
void spawn_next(wave_work& w) {
    w.frame = 0;
    w.interval = wave_interval_for_level(stage_level_current());
    u32 slot = random_u16() % wave_group_slots;
    if (g_stage == 1 && g_area == 3) {
        const u32 group = w.weights[slot] == wave_slot_empty ? 0u : w.weights[slot];
        if (group < w.groups && record_kind(w.records[group]) == 11 && !g_event_flags[31]) {
            sound_play_cue(0x2116A9);
            g_event_flags[31] = 1;
        }
    } else if (g_stage == 3 && g_area == 0) {
        const u32 turn = ++w.alternation % 4;
        slot = turn == 0 ? 0u : turn == 1 ? 2u + random_u16() % 4 : turn == 2 ? 1u : 6u + random_u16() % 4;
    } else if (g_stage == 3 && g_area == 3) {
        ++w.alternation;
        slot = (w.alternation % 2) * 5 + random_u16() % 5;
    } else if (g_stage == 5 && g_area == 3) {
        ++w.alternation;
        slot = (w.alternation % 2) * 5;
    }
    spawn_at_slot(w, slot);
}

// Stage 2, area 2's burst is beaten when none of its targets is left: the boss of class 7 and
// kind 19 while part 5 or part 8 still shows its model, or an actor of base motion 631 that is
// not in state 3.
bool stage2_burst_beaten() {
    for (actor* a : g_target_table) {
        if (!a) continue;
        if (a->class_number == 7 && actor_kind(*a) == 19) {
            if (a->parts[5].part_model == 9722 || a->parts[8].part_model == 9714) return false;
        } else if (a->state != 3 && a->base_motion == 631) {
            return false;
        }
    }
    return true;
}

void step_burst(wave_work& w) {
    if (!w.burst_started) {
        w.burst_started = 1;
        // One actor for each of the first `count` records, no more than the wave holds.
        for (u32 g = 0; s32(g) < w.count && g < w.groups && w.burst_count < wave_burst_actors; ++g)
            if (actor* a = spawn_actor_at(w.records[g])) w.burst[w.burst_count++] = actor_ref_to(a);
        w.spawned = w.count;
        w.count = 0;
        return;
    }
    if (g_wave_clean == 0) {
        w.state = wave_state_lost;
        typing_off();
    } else if (g_stage == 2 && g_area == 2 && stage2_burst_beaten()) {
        w.state = wave_state_won;
    }
}

// One interval-mode step of state 0; returns false when the step ends at a spawn.
bool step_interval(wave_work& w) {
    if (g_wave_clean == 0) {
        lose(w);
        return true;
    }
    if (g_stage == 3) {
        if (g_area == 0 && g_enemy_count_b == 2) w.frame = wrap_add(w.interval, -1);
        if ((g_area == 1 || g_area == 4) && g_enemy_count >= 4) w.frame = wrap_add(w.interval, -2);
    }
    if (g_wave_clean == 1 && target_table_has_room()) {
        w.frame = wrap_add(w.frame, 1);
        if (w.frame == w.interval) {
            if (s64(g_enemy_count_b) < s64(w.cap)) {
                spawn_next(w);
                if (w.count != 0) {
                    ++w.spawned;
                    return false;
                }
            } else {
                w.frame = wrap_add(w.frame, -1);
            }
        }
    }
    if (w.count != 0 && w.spawned >= w.count) w.state = wave_state_last, w.frame = 0;
    if (w.time >= 0) {
        if (w.time > 0) {
            --w.time;
        } else {
            w.frame = 0;
            if (w.count == 0 || w.spawned >= w.count) w.state = wave_state_won;
            else lose(w);
        }
    }
    return true;
}

void step_last(wave_work& w) {
    g_wave_counter_shown = s32(g_enemy_count_b);
    bool out_of_time = false;
    if (w.time >= 0) {
        if (w.time > 0) --w.time;
        out_of_time = w.time == 0;
    }
    if (out_of_time || g_wave_clean == 0) lose(w);
    else if (g_enemy_count_b == 0) w.state = wave_state_won;
}

void invulnerable_players() {
    if (g_player_count == 1 && (g_active_player == 0 || g_active_player == 1)) {
        g_invulnerable_timer[g_active_player] = 10;
    } else {
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = 10;
    }
}

// A present for a won wave: an item object of the chosen kind handed to every player.
void give_present() {
    static actor present;
    std::memset(&present, 0, sizeof present);
    const s32 kind = item_kind_choose_present();
    present.item_kind = s8(kind);
    present.banner_kind = s8(kind);   // the item banners are rowed by item kind
    item_give_all(&present);
}

void step_result(wave_work& w) {
    const bool won = w.state == wave_state_won;
    g_wave_clean = 0;
    target_word_timer_set(2);
    typing_off();
    invulnerable_players();
    ++w.state_frames;
    if (w.state_frames == wave_result_cue_frame && g_stage != 6) {
        sound_play_cue(won ? wave_won_cue : wave_lost_cue);
        if (won && g_stage <= 5) give_present();
    }
    if (w.state_frames < wave_result_frames && g_stage != 6) {
        const bool low = g_stage >= 6;
        mission_banner_draw_letters(mission_letter_count - 1, low ? 200.0f : 120.0f, 1.0f);
        if (w.state_frames >= wave_result_cue_frame) {
            render_set_sprite_layer(15);
            sprite_draw_alpha(won ? picture_wave_won : picture_wave_lost, 320.0f, low ? 226.0f : 146.0f, kDepth, 1.0f, 1.0f,
                              1.0f, kFlags);
            render_set_sprite_layer(0);
        }
    }
    const bool leave = w.state_frames >= wave_result_frames ||
                       (!won && (g_scene != scene_stage_play || g_scene_state == stage_state_continue_countdown));
    if (!leave) return;
    w.state = wave_state_autoplay;
    for (u32 i = 0; i < w.burst_count; ++i)
        if (actor* a = actor_ref_get(w.burst[i])) actor_set_state(a, 6);
}

void step_autoplay() {
    u32 done = 0;
    if (g_player_count == 1 && (g_active_player == 0 || g_active_player == 1)) {
        done = typing_player_autoplay_step(u32(g_active_player));
    } else if (g_game_mode == 11) {
        done = typing_player_autoplay_step(0);
        done |= typing_player_autoplay_step(1);
    } else {
        done = typing_player_autoplay_step(0);
    }
    if (!done || (g_scene != scene_demo_play && g_scene != scene_stage_play) ||
        (g_scene == scene_stage_play && g_scene_state == stage_state_continue_countdown))
        return;
    g_stage_mode_flags &= ~0x104u;
    g_word_sequence_pos = 0;
    typing_player_set_enabled(0, 1);
    typing_player_set_enabled(1, 1);
    if (!g_message_panel_open) res_request_picture_group_unload(wave_picture_group);
    if (g_enemy_count > 0) --g_enemy_count;
    task_end_current();
}

// Two digits from `first`, the tens only when not 0; values are held to 0..99.
void draw_two_digits(s32 value, u32 first, f32 x_tens, f32 x_units, f32 y) {
    const u32 v = value < 0 ? 0u : value > 99 ? 99u : u32(value);
    if (v / 10) sprite_draw_alpha(first + v / 10, x_tens, y, kDepth, 1.0f, 1.0f, 1.0f, kFlags);
    sprite_draw_alpha(first + v % 10, x_units, y, kDepth, 1.0f, 1.0f, 1.0f, kFlags);
}

void draw_display(const wave_work& w) {
    if (g_scene != scene_demo_play && g_scene != scene_stage_play) return;
    if (w.time >= 0) draw_two_digits(w.time / 60 + 1, picture_wave_timer_digit0, 300.0f, 340.0f, 65.0f);
    if (w.count != 0) {
        sprite_draw_alpha(picture_wave_counter_label, 320.0f, 120.0f, kDepth, 1.0f, 1.0f, 1.0f, kFlags);
        draw_two_digits(g_wave_counter_shown, picture_wave_counter_digit0, 320.0f, 340.0f, 120.0f);
    }
}

}  // namespace

s32 wave_interval_for_level(s32 level) {
    static const s32 intervals[4] = { 90, 70, 50, 30 };
    const s32 row = level < 0 ? 0 : level / 4 > 3 ? 3 : level / 4;
    return intervals[row];
}

u32 wave_read(const u32* words, u32 available, wave_setup* out) {
    *out = {};
    std::memset(out->weights, wave_slot_empty, sizeof out->weights);
    if (!words || available < 6) {
        wqTrace("wave: the command does not lie in the event data; no wave\n");
        return 0;
    }
    out->time = s32(words[1]);
    out->interval = s32(words[2]);
    out->cap = s32(words[3]);
    // A negative count from the script would never be reached: it is read as no count.
    out->count = s32(words[4]) < 0 ? 0 : s32(words[4]);
    u32 slots = 0;
    for (u32 i = 5;; i += 2) {
        if (i >= available) {
            wqTrace("wave: the pair list runs past the event data; no wave\n");
            return 0;
        }
        if (words[i] == event_list_end) break;
        if (out->groups == wave_group_slots || i + 1 >= available) {
            wqTrace("wave: more than %u pairs; no wave\n", wave_group_slots);
            return 0;
        }
        const u32 weight = words[i];
        if (weight > wave_group_slots - slots) {
            wqTrace("wave: the weights add up to more than %u slots; no wave\n", wave_group_slots);
            return 0;
        }
        if (!event_words_at(words[i + 1], spawn_record_words)) {
            wqTrace("wave: the record at 0x%08X does not lie in the event data; no wave\n", words[i + 1]);
            return 0;
        }
        for (u32 k = 0; k < weight; ++k) out->weights[slots++] = u8(out->groups);
        out->records[out->groups++] = words[i + 1];
    }
    return 1;
}

task_header* wave_start(const wave_setup& s) {
    task_header* task = task_create(wave_update, task_size_with<wave_work>());
    if (!task) return nullptr;
    task_clear_work(task);
    wave_work& w = *task_work<wave_work>(task);
    w.state = wave_state_run;
    w.time = s.time < 0 ? -1 : s.time;
    w.interval = s.interval;
    w.cap = s.cap;
    w.count = s.count;
    w.groups = s.groups;
    std::memcpy(w.records, s.records, sizeof w.records);
    std::memcpy(w.weights, s.weights, sizeof w.weights);
    w.frame = wrap_add(s.interval, -1);   // the first step spawns
    w.alternation = random_u16() % 2;
    ++g_enemy_count;
    g_wave_clean = 1;
    return task;
}

void wave_update(task_header* task) {
    wave_work& w = *task_work<wave_work>(task);
    const u32 before = w.state;
    switch (w.state) {
    case wave_state_run: {
        draw_display(w);
        if (w.interval == 0) {
            step_burst(w);
        } else if (!step_interval(w)) {
            return;   // a counted spawn ends the step
        }
        g_wave_counter_shown = wrap_add(wrap_add(w.count, -w.spawned), s32(g_enemy_count_b));
        break;
    }
    case wave_state_last:
        draw_display(w);
        step_last(w);
        break;
    case wave_state_lost:
    case wave_state_won:
        step_result(w);
        break;
    case wave_state_autoplay:
        step_autoplay();
        break;
    default:
        // Only this module writes the state: a value outside the machine ends it as counted.
        wqTrace("wave: state %u; the wave ends\n", w.state);
        if (g_enemy_count > 0) --g_enemy_count;
        task_end_current();
    }
    // The verdict is traced for whoever watches the game from outside (the headless runs).
    if (before <= wave_state_last && (w.state == wave_state_won || w.state == wave_state_lost))
        wqTrace("wave: %s, %d spawned\n", w.state == wave_state_won ? "won" : "lost", w.spawned);
}

void event_cmd_wave_start(const event_command& c) {
    wave_setup setup;
    if (!wave_read(c.w, c.length, &setup)) return;
    wave_start(setup);
}
