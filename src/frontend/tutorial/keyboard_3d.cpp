#include "keyboard_3d.h"

#include "camera_slots.h"
#include "framework_services.h"
#include "game_state.h"
#include "hud_layout.h"
#include "keyboard_input.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_states.h"
#include "save_data.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "task_tree.h"
#include "tutorial_keys.h"
#include "tutorial_state.h"

namespace {

constexpr u32 cue_lid = 0x5b17a9, cue_power = 0x5917a9;
constexpr f32 pressed_depth = 0.022f;
// Our board is modelled at a size of its own; drawn at this scale and lowered this far along its
// own plane it fills the screen between the part lists' last item and the letterbox's lower bar,
// so that the legends on its caps are as large as that room allows.
constexpr f32 board_scale = 0.56f;
constexpr f32 board_lowered = 0.23f;
constexpr f32 colours[5][3] = { { 1, 1, 1 }, { 1, 0.3f, 0.3f }, { 1, 1, 0.3f }, { 0.3f, 1, 0.3f }, { 0.3f, 0.3f, 1.2f } };
constexpr f32 row_offsets[4] = { 0.0f, 0.18f, 0.27f, 0.45f };
// The special keys' places and half widths: left Shift, right Shift, Enter. Each fills the room
// between its row's caps and the body's edge, a small gap on both sides (at full width they ran
// over the Z and [ caps and past the body's edges).
constexpr f32 special_places[key_special_count][3] = {
    { -2.37f, -0.57f, 0.33f }, { 2.32f, -0.57f, 0.37f }, { 2.365f, 0.19f, 0.325f } };
// The power lamp sits in the board's near right corner, below the Shift key: at the far edge it
// lay under the last words of the part list and of free practice's rows.
constexpr f32 lamp_place[2] = { 2.5f, -0.84f };
constexpr f32 lid_hinge_z = -0.95f;   // the board's near edge
// The boxes the board is drawn within, in its own frame as the models are built: the body with
// the caps standing on it, and the lid in its hinge's frame.
constexpr f32 body_box[2][3] = { { -keyboard_body_half, -0.12f, lid_hinge_z }, { keyboard_body_half, 0.18f, 1.0f } };
constexpr f32 lid_box[2][3] = { { -keyboard_body_half, -0.22f, 0.0f }, { keyboard_body_half, -0.16f, 1.95f } };

struct keyboard_work {
    keyboard_3d_motion motion;
    u32 lamps_on;
};

task_header* current = nullptr;
u32 current_serial = 0;

keyboard_work* live() {
    task_header* t = current ? task_checked(current, current_serial) : nullptr;
    return t ? task_work<keyboard_work>(t) : nullptr;
}

void tint_of(u8 colour) {
    const f32* c = colours[colour < 5 ? colour : 0];
    if (colour == key_white) {
        render_set_tint(1.0f, 1.0f, 1.0f);
        return;
    }
    const f32 pulse = 0.75f + 0.75f * f32(g_frame_count % 30) / 30.0f;
    render_set_tint(c[0] * pulse > 1.0f ? 1.0f : c[0] * pulse, c[1] * pulse > 1.0f ? 1.0f : c[1] * pulse,
                    c[2] * pulse > 1.0f ? 1.0f : c[2] * pulse);
}

// The first held key of the active player, as a character.
s32 held_position() {
    const u32 p = g_active_player == 1 ? 1 : 0;
    const u8* held = key_held_keys(p);
    if (!held || !held[0]) return -1;
    return key_cap_index(key_prompt_char(held[0], key_get_modifiers(p)));
}

// The board's own frame on the matrix stack (popped by the caller); false while the keyboard is
// not drawn.
bool push_board_frame(const keyboard_3d_motion& k) {
    if (k.pos[2] >= keyboard_drawn_below_z) return false;
    matrix_push(nullptr);
    matrix_set(camera_displayed_view());
    matrix_translate(k.pos[0], k.pos[1], k.pos[2]);
    matrix_rotate_x(k.angles[0]);
    matrix_rotate_z(k.angles[2]);
    matrix_translate(0.0f, 0.0f, -board_lowered);
    matrix_scale(board_scale, board_scale, board_scale);
    return true;
}

// Widens `out` by the screen points of a box's corners in the frame on the top of the stack;
// false when a corner lies at or behind the eye.
bool add_box_on_screen(const f32 (&box)[2][3], screen_rect& out, bool& any) {
    for (u32 c = 0; c < 8; ++c) {
        const f32 corner[3] = { box[c & 1][0], box[(c >> 1) & 1][1], box[(c >> 2) & 1][2] };
        f32 v[3], x, y;
        matrix_transform_point(corner, v);
        if (!screen_point_of_view(v, g_focal_scale, &x, &y)) return false;
        if (!any) out = { x, y, x, y };
        out = screen_rect_union(out, { x, y, x, y });
        any = true;
    }
    return true;
}

// The lid's frame on the stack, over the board's: it hinges on the board's near edge.
void push_lid_frame(const keyboard_3d_motion& k) {
    matrix_push(nullptr);
    matrix_translate(0.0f, 0.0f, lid_hinge_z);
    matrix_rotate_x(s32(k.lid));
}

// Where the board and its lid lie on the screen: false while the keyboard is not drawn or runs
// past the eye.
bool board_on_screen(const keyboard_3d_motion& k, screen_rect& out) {
    if (!push_board_frame(k)) return false;
    bool any = false;
    bool seen = add_box_on_screen(body_box, out, any);
    push_lid_frame(k);
    seen = seen && add_box_on_screen(lid_box, out, any);
    matrix_pop(2);
    return seen;
}

void draw(const keyboard_work& w) {
    const keyboard_3d_motion& k = w.motion;
    // A zombie's word is never hidden behind the board: the panel layout keeps the words off it
    // as it keeps them off the HUD.
    screen_rect on_screen;
    if (board_on_screen(k, on_screen)) hud_overlay_set(on_screen, hud_overlay_keyboard);
    if (!push_board_frame(k)) return;
    model_draw(keyboard_model_body);
    // The lid hinges on the board's near edge: open, it hangs below the board, out of the way
    // of the instructor and the figures behind.
    push_lid_frame(k);
    model_draw(keyboard_model_lid);
    matrix_pop(1);
    const s32 held = held_position();
    for (u32 p = 0; p < key_cap_count; ++p) {
        f32 x = 0, z = 0;
        keyboard_cap_place(p, x, z);
        matrix_push(nullptr);
        matrix_translate(x, s32(p) == held ? pressed_depth : 0.0f, z);
        tint_of(g_tutorial.key_colours[p]);
        model_draw(keyboard_model_cap_first + p);
        matrix_pop(1);
    }
    for (u32 s = 0; s < key_special_count; ++s) {
        matrix_push(nullptr);
        matrix_translate(special_places[s][0], 0.0f, special_places[s][1]);
        matrix_scale(special_places[s][2] / keyboard_wide_key_half, 1.0f, 1.0f);
        tint_of(g_tutorial.special_colours[s]);
        model_draw(keyboard_model_wide_key);
        matrix_pop(1);
    }
    render_set_tint(w.lamps_on ? 0.5f : 0.05f, w.lamps_on ? 1.0f : 0.05f, w.lamps_on ? 0.3f : 0.05f);
    matrix_push(nullptr);
    matrix_translate(lamp_place[0], 0.0f, lamp_place[1]);
    model_draw(keyboard_model_lamp);
    matrix_pop(1);
    render_set_tint(1.0f, 1.0f, 1.0f);
    matrix_pop(1);
}

void keyboard_step(task_header* t) {
    keyboard_work& w = *task_work<keyboard_work>(t);
    const u32 actions =
        keyboard_3d_step(w.motion, g_event_flags[tutorial_flag_give_up] != 0, g_tutorial.progress_changed);
    if (actions & keyboard_do_cue_lid) sound_play_cue(cue_lid);
    if (actions & keyboard_do_keys_white) key_models_reset();
    if (actions & keyboard_do_power_on) {
        sound_play_cue(cue_power);
        w.lamps_on = 1;
    }
    if (g_event_flags[tutorial_flag_give_up]) w.lamps_on = 0;
    if (actions & keyboard_do_save) save_user_data_if_enabled();
    if (actions & keyboard_do_end) {
        sound_play_cue(sound_cue_stop_voice);
        current = nullptr;
        current_serial = 0;
        task_end_current();
        return;
    }
    draw(w);
}

} // namespace

void keyboard_special_place(u32 special, f32& x, f32& z, f32& half) {
    const f32* p = special_places[special < key_special_count ? special : 0];
    x = p[0], z = p[1], half = p[2];
}

void keyboard_cap_place(u32 position, f32& x, f32& z) {
    u32 row = 0, column = 0;
    if (!key_row_column(s32(position), row, column)) row = column = 0;
    x = -2.3f + row_offsets[row] + keyboard_cap_pitch * f32(column);
    z = 0.57f - keyboard_row_pitch * f32(row);
}

task_header* keyboard_spawn() {
    if (live()) return nullptr;
    task_header* t = task_create(keyboard_step, task_size_with<keyboard_work>());
    if (!t) return nullptr;
    keyboard_work& w = *task_work<keyboard_work>(t);
    w = keyboard_work{};
    w.motion = keyboard_3d_start();
    key_models_reset();
    current = t;
    current_serial = t->serial;
    return t;
}

void keyboard_3d_draw_on_board(u32 model_id, f32 alpha) {
    const keyboard_work* w = live();
    if (!w || !push_board_frame(w->motion)) return;
    model_draw_alpha(model_id, alpha);
    matrix_pop(1);
}

bool keyboard_3d_ready() {
    const keyboard_work* w = live();
    return w && w->motion.state == keyboard_ready;
}

bool keyboard_3d_screen_rect(screen_rect* out) {
    const keyboard_work* w = live();
    return w && out && board_on_screen(w->motion, *out);
}

const keyboard_3d_motion* keyboard_3d_current() {
    const keyboard_work* w = live();
    return w ? &w->motion : nullptr;
}
