/*
 * Runs a one-player typing game in which windows along the top of the screen each show the first
 * word of a word group, and locking a zombie whose word belongs to a binding window ends the play.
 * The main step sets up in state 0, fills the windows in state 1, holds them in state 2, plays out
 * a mistake in state 3 and ends in state 4. States 1 and 2 first pass through the lock check,
 * which also steers the zombies and can change the state itself. The frame counter selects the
 * level row, and the window array is shared by the state functions, the drawing and the public
 * queries.
 */
#include "minigame7_game.h"

#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "actor_registry.h"
#include "event_script.h"
#include "framework_services.h"
#include "game_state.h"
#include "minigame_hub.h"
#include "minigame_hub_rules.h"
#include "minigame_services.h"
#include "minigame_word_lists.h"
#include "minigame7_pictures.h"
#include "book_pictures.h"
#include "panel_layout.h"
#include "player_records.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_services.h"
#include "stage_tally.h"
#include "word_panels.h"
#include "task_tree.h"
#include "glyph_ring.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_source.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"

minigame7_game g_minigame7 = {};
minigame7_window* g_minigame7_windows = nullptr;

namespace {

constexpr u32 cue_open = 0x2230a9, cue_close = 0x2330a9, cue_mistake = 0x1430a9;
constexpr u32 window_anchor_centre = 0xA;
constexpr s32 glyph_play_style = 1;
// Marks a zombie that steer sent into state 15, so that only those are turned there.
constexpr u32 zombie_leaving = 0x20000000;

minigame7_game& g = g_minigame7;
// The headings' glyph models: ids 8221 + a counter that wraps to 0 after 300.
glyph_ring g_glyph_ring = { 8221, 300, 0 };
actor* as_actor(task_header* t) { return reinterpret_cast<actor*>(t); }

// Empty table slots and actors that are not word actors are skipped. A return inside the callback
// ends the work for that zombie only, not the loop.
template <class F>
void for_each_zombie(F f) {
    for (actor* a : g_target_table)
        if (a && target_is_word_actor(&a->task)) f(a);
}
s32 owner_of(actor* a) { return minigame_target_owner_get(a); }
bool binds(actor* a) { return g_minigame7_windows && minigame7_window_binds(g_minigame7_windows, owner_of(a)); }

void make_glyphs(s32* out, u32 capacity, const char* text, s32 style) { minigame7_make_glyphs(out, capacity, text, style); }
const char* word_text(s32 entry) { return minigame7_word_text(entry); }

// True while at least one zombie carries a word of the heading's group. This keeps a due window
// open in hold and stops open_window from choosing a group that is still being fought.
bool group_on_stage(s32 heading) {
    bool found = false;
    for_each_zombie([&](actor* a) { found = found || minigame7_owner_in_group(heading, owner_of(a)); });
    return found;
}

// Target slots are reused, so the actor's serial is compared first and a newcomer starts with age
// and side 0. The slot indexes the arrays unchecked; steer tests its range before calling.
s32& age_of(actor* a) {
    const s32 slot = a->target_index;
    if (g.serial[slot] != a->task.serial) g.serial[slot] = a->task.serial, g.age[slot] = 0, g.side[slot] = 0;
    return g.age[slot];
}

// A zombie of a binding window keeps away: it turns off its attack and goes, and one that has
// lingered long walks in to be seen.
void steer(actor* a) {
    if (a->target_index < 0 || a->target_index >= 16) return;
    s32& age = age_of(a);
    if (binds(a)) {
        // An attack past step 1 is broken off into state 15. The side is fixed here, once, from
        // the x position, so the turning target cannot flip while the zombie moves.
        if (a->state == 3 && a->step > 1) {
            a->flags |= zombie_leaving;
            a->state = 15;
            a->step = 1;
            g.side[a->target_index] = a->pos[0] <= 118.0f ? 1 : 0;
        }
        // Sends a zombie that has waited too long into state 3; once its step there passes 1, the
        // branch above turns it away again.
        if (age > minigame7_linger_frames && (a->state == 2 || a->state == 5)) a->state = 3, a->step = 0;
        if (a->state == 15 && (a->flags & zombie_leaving)) {
            // A full turn is 65536 units, so the targets are 270 and 90 degrees. Yaw moves 128
            // units a call by plain comparison, not by the shorter way round: from 0 to 16384
            // takes 128 calls, after which it hovers within 128 units of the target.
            const u32 target = g.side[a->target_index] ? 49152u : 16384u;
            const u32 yaw = a->angle_y & 0xFFFF;
            a->angle_y = (yaw <= target ? yaw + 128 : yaw - 128) & 0xFFFF;
        }
    }
    // Every zombie ages, bound or not, so one whose group becomes binding late may already be past
    // the linger limit.
    ++age;
}

// Before the state's work: a lock on a zombie of a binding window ends the play.
bool lock_check(actor* c) {
    const s32 entry = target_get_player_lock(0);
    actor* locked = entry >= 0 && entry < s32(target_table_size) ? g_target_table[entry] : nullptr;
    if (locked && target_is_word_actor(&locked->task) && binds(locked)) {
        // Typing stops first, so the lock cannot move on; the slot and owner are kept because
        // state 3 finds the fatal zombie by its slot.
        typing_player_set_enabled(0, 0);
        g.locked_slot = entry;
        g.fatal_owner = owner_of(locked);
        sound_play_cue(cue_mistake);
        c->state = 3;
        return true;
    }
    for_each_zombie(steer);
    if (g_players[0].lives <= 0) {
        c->state = 4;
        return true;
    }
    return false;
}

void open_window(const minigame7_level& row) {
    minigame7_window* w = g_minigame7_windows;
    const s32 slot = minigame7_open_slot(w, row.max_windows);
    if (slot < 0 || g.groups < 1) return;
    const s32 group = wqRand(0, g.groups - 1);
    const s32 heading = minigame7_group_size * group;
    w[slot].heading = heading;
    // The slot's state has not been touched yet, so leaving here opens nothing, and the next try
    // draws a new random group.
    if (minigame7_heading_taken(w, slot, heading) || group_on_stage(heading)) return;   // tried again next frame
    sound_play_cue(cue_open);
    w[slot].state = minigame7_window_opening;
    w[slot].timer = 0;
    const u32 r = u32(u16(wqRand(0, 32767))) % 101;
    // r runs from 0 to 100. A free_chance of 0.25 makes the window binding for r from 25 to 100,
    // 76 of the 101 values; a chance of 0 makes every window binding.
    w[slot].binding = f32(r) >= row.free_chance * 100.0f ? 1 : 0;
    make_glyphs(w[slot].glyphs, minigame7_glyphs, word_text(heading), glyph_play_style);
    if (w[slot].binding) {
        ++g.binding_count;
        // Stores the running number of the binding window, from 1, so 0 means the group was never
        // binding. A group that binds again keeps its latest number.
        if (g.group_order && group < g.groups) g.group_order[group] = g.binding_count;
    }
}

// Closing windows are finished first, then opening ones, and only when neither kind is left is a
// new window considered, so windows open one after another. A window that finishes in this pass is
// still counted, which puts the next stage off by at least a frame.
void fill(actor* c) {
    minigame7_window* w = g_minigame7_windows;
    u32 closing = 0, opening = 0;
    for (u32 i = 0; i < minigame7_windows; ++i)
        if (w[i].state == minigame7_window_closing && (++closing, w[i].timer > minigame7_window_fade)) w[i] = minigame7_window{};
    if (closing) return;
    for (u32 i = 0; i < minigame7_windows; ++i)
        if (w[i].state == minigame7_window_opening && (++opening, w[i].timer > minigame7_window_fade)) w[i].state = minigame7_window_shown;
    if (opening) return;
    s32 shown = 0;
    for (u32 i = 0; i < minigame7_windows; ++i) shown += w[i].state == minigame7_window_shown ? 1 : 0;
    const minigame7_level& row = minigame7_level_of(g.frame);
    if (shown < row.max_windows) {
        open_window(row);
    } else {
        event_set_enemy_wait_limit(row.wait_limit);
        c->state = 2;
    }
}

void hold(actor* c) {
    const minigame7_level& row = minigame7_level_of(g.frame);
    event_set_enemy_wait_limit(row.wait_limit);
    g_typing_level = s16(row.typing_level > 15 ? 15 : row.typing_level);
    minigame7_window* w = g_minigame7_windows;
    for (u32 i = 0; i < minigame7_windows; ++i) {
        // The timer is not reset when a window goes from opening to shown, so the hold time
        // includes the opening.
        if (w[i].state != minigame7_window_shown || w[i].timer < minigame7_hold_frames) continue;
        if (!group_on_stage(w[i].heading)) {
            sound_play_cue(cue_close);
            w[i].state = minigame7_window_closing;
            w[i].timer = 0;
            c->state = 1;
        }
        // This also runs for a window that has just begun to close. Spawns then stay off through
        // the closing and the opening of its replacement, until fill returns to state 2 and sets
        // the row's limit again.
        event_set_enemy_wait_limit(-1);   // no spawns while a due window waits for its group to go
    }
}

void mistake(actor* c) {
    for_each_zombie([](actor* a) {
        if (a->target_index == g.locked_slot) {
            // The flag makes this happen once; restarting state 3 every frame would hold the
            // attack at step 0.
            if (!g.fatal_attack) {
                a->state = 3;
                a->step = 0;
                a->victim = 0;
                g.fatal_attack = 1;
            }
            if (a->step < 2) {
                // The step is a hundredth of the distance from the view's origin, so it shrinks as
                // the zombie nears: 2 units at a distance of 200.
                const f32 length = std::sqrt(a->view_pos[0] * a->view_pos[0] + a->view_pos[1] * a->view_pos[1] +
                                             a->view_pos[2] * a->view_pos[2]);
                a->pos[2] += length / 100.0f;
            }
            if (word_target* t = target_of_actor(a)) t->flags |= 0x8000;
            return;
        }
        // The other zombies lose their words and drop any attack, leaving the fatal one to strike
        // alone.
        a->word_class |= word_class_word_off;
        if (a->state == 3) a->state = 2, a->step = 0;
        // Zombies within 10 units of x = 118 drift outward by 0.05 a frame, which clears the
        // middle; one standing at 118 needs about 200 frames to reach 108.
        if (a->pos[0] > 108.0f && a->pos[0] <= 118.0f) a->pos[0] -= 0.05f;
        else if (a->pos[0] > 118.0f && a->pos[0] < 128.0f) a->pos[0] += 0.05f;
    });
    if (g_players[0].lives <= 0) c->state = 4;
}

void end(actor* c, task_header* task) {
    minigame_targets_retire_all_calm();
    // If the controller holds a target itself, its word and slot are given up before the index is
    // cleared.
    if (target_of_actor(c)) {
        c->word_class |= word_class_word_off;
        target_release_word(c);
        target_slot_remove(c);
        c->target_index = -1;
        c->focus_index = 255;
    }
    minigame_round_end(c);
    // Replaces the main step, which returns right after this call without drawing or counting the
    // frame.
    task->update = minigame_runner_end_step;
    minigame_owner_table_free();
    res_request_picture_group_unload(book_picture_group);
    res_request_picture_group_unload(minigame7_picture_group);
}

void draw_windows() {
    const minigame7_window* w = g_minigame7_windows;
    for (u32 i = 0; i < minigame7_windows; ++i) {
        if (w[i].state == minigame7_window_empty) continue;
        // Opening grows and closing shrinks over 60 frames: at timer 15 the scale is 0.25 when
        // opening and 0.75 when closing.
        const f32 s = w[i].state == minigame7_window_opening ? f32(w[i].timer) / 60.0f
                      : w[i].state == minigame7_window_shown ? 1.0f
                                                             : f32(60 - w[i].timer) / 60.0f;
        const f32 x = 64.0f + 128.0f * f32(i);
        // Centred on its slot, so that the five slots' windows span the screen's width.
        sprite_draw_alpha(w[i].binding ? minigame7_picture_binding : minigame7_picture_free, x, 64.0f, -2.1f, s, s, 1.0f,
                          window_anchor_centre);
        s32 n = 0;
        while (n < s32(minigame7_glyphs) && w[i].glyphs[n]) ++n;
        // Glyph cells are 22 units wide. Four take 88 and keep full width; five would take 110, so
        // they are narrowed by 106 / 110. Only the width is squeezed, the height stays at s.
        const f32 k = 22 * n >= 106 ? s * 106.0f / f32(22 * n) : s;
        // The last cell's 6-unit gap is left out of the row's width. Four glyphs at full scale
        // around x = 64 give 64 - 41 + 11 = 34 as the first glyph's middle.
        const f32 x0 = std::floor(x - (22.0f * k * f32(n) - 6.0f) / 2.0f + 11.0f * k);
        // x0 + 22 k j is the middle of glyph j's cell: the glyphs are centred there, as the frame is.
        for (s32 j = 0; j < n; ++j)
            sprite_draw_slot(u32(w[i].glyphs[j] - 7721), x0 + 22.0f * k * f32(j), std::floor(64.0f + 14.0f * s), -1.0f, k, s,
                             0xFFFFFFFFu, window_anchor_centre);
    }
}

} // namespace

void minigame7_make_glyphs(s32* out, u32 capacity, const char* text, s32 style) {
    glyph_ring_make(g_glyph_ring, out, capacity, text, style);
}

const char* minigame7_word_text(s32 entry) {
    const word_entry* w = word_get(2, entry);
    return w ? w->text : nullptr;
}

u32 minigame7_in_binding_window(s32 owner) { return g_minigame7_windows ? minigame7_window_binds(g_minigame7_windows, owner) : 0; }

// Whether the word counts as binding is settled at this moment; windows that open or close later
// do not change the tally.
void minigame7_count_word(s32 owner) {
    ++g.words_handed;
    if (minigame7_in_binding_window(owner)) ++g.words_in_binding;
}

u32 minigame7_prepare_target_hook(actor* a, void*) {
    if (a && binds(a)) {
        word_target* t = target_of_actor(a);
        if (t && t->prompt.caption && t->prompt.reading) target_prepare_glyphs(t);
    }
    return 0;
}

void minigame7_create(task_header* task) {
    actor* a = as_actor(task);
    a->spawn_param = 1;
    minigame_hub_create(task);
    g = minigame7_game{};
    word_source_choose(minigame7_word_category, -2);
    a->state = 0;
    res_request_picture_group(book_picture_group);
    res_request_picture_group(minigame7_picture_group);   // the windows' frames
    res_wait_all();
    task->update = minigame_runner_countdown_step;
}

// Only the pointers are cleared and nothing is freed. With the window pointer null, the binding
// queries answer no and the main step skips drawing and timers.
void minigame7_forget_blocks() {
    g_minigame7_windows = nullptr;
    g.group_order = nullptr;
    g.result_glyphs = nullptr;
    g.controller = nullptr;
}

void minigame7_main_step(task_header* task) {
    actor* c = as_actor(task);
    g_current_actor = c;
    switch (c->state) {
    case 0: {
        g.controller = c;
        // Levels are looked up by frame, so starting the counter later is how the menu option
        // picks a harder or easier start.
        g.frame = minigame7_start_frame(minigame_option_byte(minigame_menu_index_of(7), 1));
        minigame_owner_table_create();
        g_players[0].lives = 1;
        g_players[1].lives = 0;
        event_set_enemy_wait_limit(-1);
        g_minigame7_windows = static_cast<minigame7_window*>(task_alloc(sizeof(minigame7_window) * minigame7_windows));
        if (g_minigame7_windows) std::memset(g_minigame7_windows, 0, sizeof(minigame7_window) * minigame7_windows);
        g.binding_count = 0;
        g.groups = word_count(2) / minigame7_group_size;
        // At least one group keeps the allocation non-empty and the random range from 0 to groups
        // - 1 valid. Words beyond the last whole group never head a window.
        if (g.groups < 1) g.groups = 1;
        g.group_order = static_cast<s32*>(task_alloc(u32(sizeof(s32) * u32(g.groups))));
        if (g.group_order) std::memset(g.group_order, 0, sizeof(s32) * u32(g.groups));
        g.words_handed = g.words_in_binding = 0;
        g.fatal_owner = -1;
        // Only the windows are indispensable: without the group order the play goes on, since
        // open_window tests that pointer before writing.
        if (!g_minigame7_windows) {
            wqTrace("mini game 7: no task memory for the windows; the play ends\n");
            c->state = 4;
            break;
        }
        c->state = 1;
        break;
    }
    case 1:
        if (!lock_check(c)) fill(c);
        break;
    case 2:
        if (!lock_check(c)) hold(c);
        break;
    case 3: mistake(c); break;
    case 4: end(c, task); return;
    default: c->state = 4; break;
    }
    // The state is read after the switch, so the windows vanish on the very frame a mistake is
    // made.
    if ((c->state == 1 || c->state == 2) && g_minigame7_windows) draw_windows();
    ++g.frame;
    // Timers of empty slots run too, which is why each opening and closing sets its timer back to
    // 0.
    if (g_minigame7_windows)
        for (u32 i = 0; i < minigame7_windows; ++i) ++g_minigame7_windows[i].timer;
}

