/*
 * Runs the mode select's main list as a ring of models turning about the x axis.
 * menu_mode_drum_step draws first, then either advances a turn in progress or reads input, so keys
 * have no effect on the drum until it rests. A held direction or a letter jump starts a turn
 * through move, which changes the cursor at once; turn then brings the ring angle, scales and
 * tints after it over the next frames. A jump to a distant entry is a chain of such moves that
 * ends when the cursor reaches w.target.
 */
#include "menu_mode_select.h"

#include "app_shell.h"
#include "camera_slots.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "matrix_transforms.h"
#include "menu_mode_pictures.h"
#include "model_bank.h"
#include "render_states.h"
#include "save_data.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_services.h"
#include "wq_kernel.h"

namespace {

// Key codes of the letter shortcuts.
constexpr u8 key_a = 0x04, key_e = 0x08, key_m = 0x10, key_o = 0x12, key_p = 0x13, key_t = 0x17;

// At least 1 even without a list, because the callers divide by it and take remainders.
u32 visible_count(const menu_mode_work& w) { return w.list && w.list->visible_count ? w.list->visible_count : 1; }

u8 cursor_code(const menu_mode_work& w) { return w.list ? menu_list_code_at(*w.list, g_menu_mode_cursor) : 0xFF; }

// The code a letter key selects, 0xFF for none.
u8 letter_code(u8 key, u8 at_cursor) {
    // A and O each serve two entries, and the one under the cursor decides: from Arcade, A goes to
    // Attack, and from anywhere else to Arcade, so repeated presses alternate.
    switch (key) {
    case key_a: return at_cursor == menu_code_arcade ? menu_code_attack : menu_code_arcade;
    case key_e: return menu_code_exit;
    case key_m: return menu_code_mini_game;
    case key_o: return at_cursor == menu_code_options ? menu_code_original : menu_code_options;
    case key_p: return menu_code_practice;
    case key_t: return menu_code_tutorial;
    default: return 0xFF;
    }
}

u8 pressed_letter() {
    for (u32 p = 0; p < 2; ++p) {
        const u8* held = key_held_keys_if_pressed(p);
        if (held && held[0]) return held[0];
    }
    return 0;
}

bool any_press() { return g_pad_pressed != 0 || key_peek_pressed(0) != 0 || key_peek_pressed(1) != 0; }

void move(menu_mode_work& w, s32 direction) {
    const s32 n = s32(visible_count(w));
    w.previous = u8(g_menu_mode_cursor);
    // The remainder is taken twice because % keeps the sign: with 8 entries, going up from 0 gives
    // -1, then 7.
    g_menu_mode_cursor = s16(((g_menu_mode_cursor + direction) % n + n) % n);
    w.motion = s8(direction);
    sound_play_cue(menu_cue_turn);
    // Cleared on the move that arrives, so a jump runs fast and lands at normal speed: three
    // entries away takes turns of 4, 4 and 8 steps.
    if (w.target == g_menu_mode_cursor) w.target = -1;
    w.steps = w.target >= 0 ? 4 : 8;
}

void turn(menu_mode_work& w) {
    const s32 n = s32(visible_count(w));
    // Angles are in 65536ths of a turn. With 8 entries a position is 8192 and a step 1024, so
    // moving from entry 0 to 1 in 8 steps runs from -1024 down to -8192. In a 4-step turn the
    // first step already covers five of the eight parts.
    const u32 per_position = u32(65536 / n), per_step = u32(65536 / (n * n));
    const u32 base = u32(-s32(g_menu_mode_cursor) * s32(per_position));
    const u32 left = u32(w.steps) - 1;
    w.ring_angle = (w.motion > 0 ? base + left * per_step : base - left * per_step) & 0xFFFF;
    // Must match the step count chosen in move, or the scale and tint changes would not add up to
    // 0.6 and 0.5. It does, since w.target stays as it is during a turn.
    const f32 moves = w.target >= 0 ? 4.0f : 8.0f;
    const u32 prev = w.previous & 7, cur = u32(g_menu_mode_cursor) & 7;
    g_menu_mode_ring_scale[prev] -= 0.6f / moves;
    g_menu_mode_ring_tint[prev] -= 0.5f / moves;
    g_menu_mode_ring_scale[cur] += 0.6f / moves;
    g_menu_mode_ring_tint[cur] += 0.5f / moves;
    if (--w.steps == 0) {
        w.motion = 0;
        // Whole values again, whatever the float steps left behind.
        for (u32 p = 0; p < menu_list_capacity; ++p) {
            g_menu_mode_ring_scale[p] = p == cur ? 1.6f : 1.0f;
            g_menu_mode_ring_tint[p] = p == cur ? 1.0f : 0.5f;
        }
        // The drum takes no confirm while it turns: a test of the real program waits for this.
        if (w.target < 0) wqTrace("mode select: the drum rests on entry %u\n", unsigned(cursor_code(w)));
    }
}

} // namespace

void menu_mode_draw_ring_backdrop() {
    for (u32 k = 0; k < mode_ring_tile_count; ++k) {
        const f32 x = f32((k % mode_ring_tile_columns) * mode_ring_tile_width);
        const f32 y = f32((k / mode_ring_tile_columns) * mode_ring_tile_height);
        sprite_draw(picture_mode_ring_tile0 + k, x, y, 600.0f, 1.0f, 1.0f, 0, 0);
    }
    camera_build_views();
}

void menu_mode_drum_draw(const menu_mode_work& w) {
    menu_mode_draw_ring_backdrop();
    if (!w.list) return;
    const u32 n = visible_count(w);
    for (u32 i = 0; i < w.list->visible_count; ++i) {
        const u8 code = menu_list_code_at(*w.list, s32(i));
        f32 tint = g_menu_mode_ring_tint[i & 7];
        if (code == menu_code_tutorial && !app_is_ready()) tint = 0.5f;
        if (!matrix_push(nullptr)) break;
        matrix_identity();
        matrix_translate(0.0f, -19.7f, -84.4f);
        if (s32(i) != g_menu_mode_cursor) matrix_translate(0.0f, 0.0f, -1.0f);
        // The cursor's entry comes to rest at 0xF800, 2048 short of a full turn: for entry 2 of 8
        // at rest, 16384 and the ring angle of -16384 cancel out.
        matrix_rotate_x(s32((i * 65536 / n + 0xF800 + w.ring_angle) & 0xFFFF));
        render_set_tint(tint, tint, tint);
        const f32 scale = g_menu_mode_ring_scale[i & 7];
        matrix_scale(scale, scale, scale);
        model_draw_alpha(menu_mode_code_model(code), tint);
        matrix_pop(1);
    }
    light_restore_scene_tint();
}

void menu_mode_letter_jump(menu_mode_work& w) {
    // Between the moves of a jump the drum rests for a frame with the target still set; new
    // letters are ignored until it arrives.
    if (w.target >= 0 || !w.list) return;
    const u8 key = pressed_letter();
    if (!key) return;
    const u8 at = cursor_code(w);
    const u8 code = letter_code(key, at);
    if (code == 0xFF || code == at) return;
    const s32 n = s32(visible_count(w));
    for (s32 p = 0; p < n; ++p) {
        if (p == g_menu_mode_cursor || menu_list_code_at(*w.list, p) != code) continue;
        w.target = p;
        // d is the distance going forward, and half the ring or more goes backward: with 8
        // entries, 1 to 6 gives d = 5, so three moves back.
        const s32 d = ((p - g_menu_mode_cursor) % n + n) % n;
        w.target_direction = d >= n / 2 ? -1 : 1;
        return;
    }
}

void menu_mode_drum_step(menu_mode_work& w) {
    menu_mode_drum_draw(w);
    if (w.motion != 0) {
        turn(w);
        return;
    }
    menu_mode_letter_jump(w);
    // A held direction comes before a pending jump, and up before down.
    if ((g_pad_held & menu_pad_up) || (w.target >= 0 && w.target_direction < 0)) {
        move(w, -1);
    } else if ((g_pad_held & menu_pad_down) || (w.target >= 0 && w.target_direction > 0)) {
        move(w, 1);
    }
    if (any_press() || save_msg_is_active()) {
        w.idle = 0;
    } else if (++w.idle == menu_mode_idle_limit) {
        // Reached on the one frame where idle equals the limit, so the request is not repeated on
        // the frames after it.
        scene_request_abort();
        return;
    }
    if (g_pad_pressed & menu_pad_back) {
        // Back on the drum leaves the program, as the Exit entry does.
        app_quit_without_asking();
        return;
    }
    if (cursor_code(w) == menu_code_tutorial && !app_is_ready()) return;
    // A move made above has already changed the cursor, so a confirm in that same frame takes the
    // new entry.
    if (g_pad_pressed & menu_pad_confirm) menu_mode_confirm(w);
}
