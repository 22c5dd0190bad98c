// Services the mini games share with the stage code: walks over the word targets, the owner
// table of the targets, the duels' two-page result screen and the stage callback slot.
#include <cstring>

#include "actor_record.h"
#include "actor_registry.h"
#include "frame_present.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "menu_panels.h"
#include "minigame_hub.h"
#include "minigame_services.h"
#include "panel_layout.h"
#include "render_states.h"
#include "save_data.h"
#include "stage_services.h"
#include "tally_screen.h"
#include "task_tree.h"
#include "word_target.h"
#include "wq_kernel.h"

namespace {

constexpr u32 pad_leave = 0x80008 | 0x20002;
constexpr f32 fade_step = 0.02f;

s32* owner_table = nullptr;
minigame_callback_fn stage_callback = nullptr;
f32 results_fade = 0.0f;

// Guards each access by actor to the owner table: a null actor or an index outside
// 0..target_table_size - 1 is refused before it can reach the array.
bool index_ok(const actor* a) { return a && a->target_index >= 0 && a->target_index < s32(target_table_size); }

// Takes the actor's word and target slot away, then restarts it at step 0 of a closing state. Kind
// 25 uses states 6 (calm) and 2, while other kinds use 10 (calm) and 6, so state 6 means calm for
// one and not for the other. The return of 0 keeps the table walk going.
u32 retire(actor* a, bool calm) {
    a->word_class |= word_class_word_off;
    target_release_word(a);
    target_slot_remove(a);
    a->step = 0;
    if (actor_kind(*a) == 25) {
        if (calm) a->behaviour_flags |= 0x200000, a->state = 6;
        else a->flags |= actor_killed, a->state = 2;
    } else {
        a->behaviour_flags |= 0x80000000u;
        a->state = calm ? 10 : 6;
    }
    return 0;
}

u32 retire_plain(actor* a, void*) { return retire(a, false); }
u32 retire_calm(actor* a, void*) { return retire(a, true); }
u32 count_one(actor*, void* counter) {
    ++*static_cast<u32*>(counter);
    return 0;
}

} // namespace

// Calls back for word actors only and stops early when a callback returns 1. Any other value lets
// the walk go on.
u32 target_slots_for_each(u32 (*callback)(actor* a, void* argument), void* argument) {
    if (!callback) return 0;
    u32 result = 0;
    for (actor* a : g_target_table) {
        // Cleared for each slot, so a full walk returns what the last slot gave, or 0 when that
        // slot is empty or holds no word actor. Earlier results are lost; a callback that gathers
        // something must use its argument.
        result = 0;
        if (!a || !target_is_word_actor(&a->task)) continue;
        result = callback(a, argument);
        if (result == 1) return 1;
    }
    return result;
}

void minigame_targets_retire_all() { target_slots_for_each(retire_plain, nullptr); }
void minigame_targets_retire_all_calm() { target_slots_for_each(retire_calm, nullptr); }

u32 minigame_targets_count() {
    u32 n = 0;
    target_slots_for_each(count_one, &n);
    // Other entries count only when there is no word actor: two word actors beside three others
    // give 2, but the three others alone give 3.
    if (n) return n;
    for (actor* a : g_target_table) n += a ? 1 : 0;
    return n;
}

// The owner table. Our table answers -1 and ignores a store while no game has made it or for
// an actor without a target entry, where the callers' data would otherwise reach past it.
u32 minigame_owner_table_create() {
    // A second create keeps the table and the owners stored in it; only a new table starts at
    // zero.
    if (owner_table) return 1;
    owner_table = static_cast<s32*>(task_alloc(target_table_size * sizeof(s32)));
    if (!owner_table) {
        wqTrace("mini game: no task memory for the owner table; targets keep no owners\n");
        return 0;
    }
    std::memset(owner_table, 0, target_table_size * sizeof(s32));
    return 1;
}

void minigame_owner_table_free() {
    task_free_block(owner_table);
    owner_table = nullptr;
}

// Drops the pointer without releasing the block, unlike the free above. Afterwards reads answer -1
// and a create allocates anew.
void minigame_owner_table_forget() { owner_table = nullptr; }

void minigame_owner_table_clear() { minigame_owner_table_fill(0); }

void minigame_owner_table_fill(s32 value) {
    if (!owner_table) return;
    for (u32 i = 0; i < target_table_size; ++i) owner_table[i] = value;
}

void minigame_target_owner_set(actor* a, s32 value) {
    if (owner_table && index_ok(a)) owner_table[a->target_index] = value;
}

s32 minigame_target_owner_get(actor* a) { return owner_table && index_ok(a) ? owner_table[a->target_index] : -1; }
s32 minigame_target_owner_of(actor* a) { return minigame_target_owner_get(a); }
s32 minigame_owner_at(s32 slot) { return owner_table && slot >= 0 && slot < s32(target_table_size) ? owner_table[slot] : -1; }

// The stage callback.
void minigame_stage_callback_set(minigame_callback_fn fn) { stage_callback = fn; }
void minigame_stage_callback_clear() { stage_callback = nullptr; }
// A callback left set has no effect outside areas 9 and 13 of the mini-game stage.
void minigame_stage_callback_call(actor* a) {
    if (g_stage == minigame_stage && (g_area == 9 || g_area == 13) && stage_callback) stage_callback(a);
}

// The result screen of games 9, 13 and 17.
f32 minigame_results_fade() { return results_fade; }

// x and y are offsets from the screen centre: (-100, 20) draws at (220, 260). The layer and depth
// overrides are undone at the end so that later sprites don't inherit them.
void minigame_results_digits(s32 digits, f32 x, f32 y, s32 value) {
    constexpr u32 layer_over_panel = 8;
    constexpr s32 depth_always = 8;
    render_set_sprite_layer(layer_over_panel);
    render_override_depth_func(depth_always);
    minigame_draw_score_digits(digits, 320.0f + x, 240.0f + y, value);
    render_override_depth_func(-1);
    render_set_sprite_layer(0);
}

// Runs one frame of the screen: set up (0), fade in page 1 (1), hold page 1 (2), hold page 2 (3),
// fade out page 2 (4), then finish. begin and finish may be null, but states 2 and 3 advance only
// through a page that returns true.
void minigame_results_run(actor* c, minigame_callback_fn begin, minigame_page_fn page1, minigame_page_fn page2,
                          minigame_callback_fn finish) {
    minigame_controller& w = g_minigame_controller;
    if (c->timer < minigame_timer_cap) ++c->timer;
    const bool leave = (g_pad_pressed & pad_leave) != 0;
    switch (c->state) {
    case 0:
        w.end_timer = 1;
        w.tally_state = 0;
        tally_begin(&w.tally_state);
        results_fade = 0.0f;
        c->timer = 0;
        if (begin) begin(c);
        c->state = 1;
        break;
    case 1:
        // At 0.02 a frame the fade takes about 50 frames. Key presses during it are not kept for
        // state 2.
        results_fade += fade_step;
        if (results_fade > 1.0f) {
            results_fade = 1.0f;
            c->state = 2;
        }
        if (page1) page1(c, results_fade);
        break;
    case 2:
    case 3: {
        minigame_page_fn page = c->state == 2 ? page1 : page2;
        if (page && page(c, results_fade)) {
            menu_draw_panel(3, results_fade);
            if (leave) {
                // Page 2 counts its own frames from here, while page 1's count ran on from the
                // fade in.
                if (c->state == 2) c->timer = 0;
                ++c->state;
            }
        }
        break;
    }
    case 4:
        results_fade -= fade_step;
        if (results_fade < 0.0f) {
            results_fade = 0.0f;
            c->timer = 0;
            c->state = 5;
        }
        if (page2) page2(c, results_fade);
        break;
    default:
        // finish runs before g_area is cleared, so it can still tell which game ended.
        if (finish) finish(c);
        w.tally_state = 4;
        tally_end();
        g_event_flags[minigame_flag_back] = 1;
        g_area = 0;
        g_area_resume = 0;
        g_scene_state = 1;
        frame_request_skip_flip();
        minigame_hub_leave_task();
        break;
    }
}
