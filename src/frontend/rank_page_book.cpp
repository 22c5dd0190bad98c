// The page book of a ranking category (scene 17, states 2..10): it opens, turns two rows or
// lists at a time either way, and closes.
#include "rank_screens.h"

#include "camera_slots.h"
#include "frontend_services.h"
#include "keyboard_input.h"
#include "matrix_transforms.h"
#include "rank_screen_sets.h"
#include "render_lights.h"
#include "resource_queue.h"
#include "scene_lights.h"
#include "sound_cues.h"

namespace {

enum : s32 { phase_opening = 0, phase_shown = 1, phase_closing = 2, phase_closed = 3 };

constexpr u32 both(u32 bit) { return bit | bit << 16; }
constexpr u32 key_back = both(pad_bit_escape), key_left = both(pad_bit_left);
constexpr u32 key_forward = both(pad_bit_right) | both(pad_bit_enter);   // 0x880088

constexpr u32 cue_open = 0x36A9, cue_turn = 0x136A9, cue_close = 0x236A9, cue_closed = 0x336A9;
constexpr s32 back_turn_flags = 0x800;

// The opening and the closing: position base + c / 60 with c the counter before it rises;
// true once the counter has passed 60.
bool step_open_close(rank_page_position& p, f32 base, f32* position) {
    if (p.phase == phase_opening && p.counter == 1) sound_play_cue(cue_open);
    *position = f32(p.counter) / f32(rank_page_frames) + base;
    ++p.counter;
    return p.counter >= rank_page_frames + 1;
}

// A turn under way: forward counts up from 1, back down from -1; the rows move at +-30 and
// the turn ends at +-60.
f32 step_turn(rank_page_position& p, s32* flags) {
    const s32 c = p.counter;
    if (c > 0) {
        const f32 position = 1.0f + f32(c % rank_page_frames) / f32(rank_page_frames);
        p.counter = c + 1;
        if (p.counter == rank_turn_row_frame) p.first_row += 2;
        if (p.counter >= rank_page_frames) p.counter = 0;
        return position;
    }
    *flags = back_turn_flags;
    const f32 position = 2.0f + f32(c % rank_page_frames) / f32(rank_page_frames);
    p.counter = c - 1;
    if (p.counter == -rank_turn_row_frame) p.first_row -= 2;
    if (p.counter <= -rank_page_frames) p.counter = 0;
    return position;
}

} // namespace

void rank_page_set_view() {
    matrix_set(g_camera_slots[g_camera_index < camera_slot_count ? g_camera_index : 0].view);
    light_set_view();
    light_apply_scene_lights();
}

s32 rank_page_step(s32 state) {
    if (state < s32(rank_first_page_state) || state > s32(rank_last_page_state)) return 1;
    rank_page_position& p = g_rank_page;
    rank_page_set_view();
    rank_screen_backdrop();
    f32 position = 1.0f;
    s32 flags = 0;
    switch (p.phase) {
    case phase_opening:
        if (step_open_close(p, 0.0f, &position)) p.phase = phase_shown, p.counter = 0;
        break;
    case phase_shown:
        if (p.counter != 0) position = step_turn(p, &flags);
        break;
    case phase_closing:
        if (step_open_close(p, 2.0f, &position)) p.phase = phase_closed;
        break;
    default: p.phase = phase_closed; break;
    }

    // A category with nothing to show closes at once instead of dividing by a count of 0.
    if (!rank_page_draw_for_state(u32(state), position, p.first_row, flags)) p.phase = phase_closed;

    if (p.phase == phase_shown && p.counter == 0) {
        // The score-table categories name the rows each settled page shows.
        static constexpr s8 table_of_category[rank_category_count] = { 0, 1, -1, -1, -1, -1, -1, 2, -1 };
        const s8 table = table_of_category[u32(state) - rank_first_page_state];
        if (table >= 0) rank_trace_table_page(u32(table), p.first_row);
        const u32 pressed = g_pad_pressed;
        if (pressed & key_back) {
            p.phase = phase_closing;
            p.counter = 0;
            sound_play_cue(cue_close);
        } else if (pressed & key_left) {
            p.counter = -1;
            sound_play_cue(cue_turn);
        } else if (pressed & key_forward) {
            p.counter = 1;
            sound_play_cue(cue_turn);
        }
    }

    if (p.phase != phase_closed) return 0;
    sound_play_cue(cue_closed);
    rank_screen_release(u32(state), 0);
    res_wait_all();
    return 1;
}
