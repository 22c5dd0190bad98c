// The stage title card (object type 0x60) and its wipe face.
#include "stage_title_card.h"

#include <iterator>

#include "actor_record.h"
#include "camera_slots.h"
#include "frame_present.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "light_faders.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "resource_queue.h"
#include "scene_lights.h"
#include "sprite_movers.h"
#include "sprites.h"
#include "stage_services.h"
#include "task_tree.h"
#include "title_anim.h"
#include "title_card_pictures.h"

namespace {

constexpr u32 vs_boss_mode = 4;
constexpr f32 card_tint_alpha = 0.7f;
constexpr f32 emblem_x = 610.0f, emblem_y = 86.0f;

constexpr title_card_row title_rows[] = {
    { 0, 190.0f, 80.0f, 400.0f, 350.0f }, { 1, 320.0f, 80.0f, 320.0f, 350.0f }, { 2, 350.0f, 80.0f, 190.0f, 350.0f },
    { 3, 190.0f, 80.0f, 400.0f, 350.0f }, { 4, 320.0f, 80.0f, 320.0f, 350.0f }, { 5, 350.0f, 80.0f, 222.0f, 350.0f },
    { 6, 320.0f, 80.0f, 320.0f, 350.0f },   // the last stage: stage 1's layout, a title of its own
};
static_assert(std::size(title_rows) == title_card_stage_count);

// The wipe's sets by animation step: the normal cycle, and the stutter it shows for a moment
// before it ends.
constexpr u16 wipe_normal[title_wipe_sets] = { 1375, 1450, 1525, 1600, 1675 };
constexpr u16 wipe_alternate[title_wipe_sets] = { 1675, 1450, 1600, 1675, 1450 };
constexpr s32 wipe_alternate_from = 60, wipe_alternate_to = 72;
constexpr f32 wipe_depth = 2.0f;

actor& card_of(task_header* task) { return *reinterpret_cast<actor*>(task); }
// The countdown lives in the parameter word, read signed so that it can pass below 0.
s16 countdown_of(const actor& a) { return s16(a.spawn_param); }
void set_countdown(actor& a, s32 value) { a.spawn_param = u16(s16(value)); }

// Stage 5's figure stands behind its title, facing the camera.
void draw_card_model() {
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(0.0f, 0.0f, -30.0f);
    matrix_rotate_y(32768);
    matrix_scale(2.0f, 2.0f, 2.0f);
    model_draw(title_card_model);
    matrix_pop(1);
}

void card_end(const title_card_row* row) {
    if (row) {
        res_request_picture_group_unload(title_card_groups[row->stage]);
        if (row->stage == 5) res_request_model_unload(title_card_model);
    }
    res_wait_all();
    g_stage_flags &= ~title_card_scenery_hidden;
    g_event_flags[title_card_done_flag] = 1;
    task_end_current();
}

// Picks the face on the object's first update: the other two take over the update at once.
bool start_other_face(task_header* task) {
    task_update_fn face = nullptr;
    if (g_game_mode == vs_boss_mode) face = hud_stage_intro_run;
    else if (g_scene == scene_attract_2) face = hud_stage_wipe_run;
    if (!face) return false;
    g_stage_flags |= title_card_scenery_hidden;
    task->update = face;
    face(task);
    return true;
}

// The first picture of the wipe's set: a new set every 2 frames.
u32 wipe_first_picture(u32 frame_count, s32 countdown) {
    const u32 step = (frame_count % 10) / 2;
    const bool alternate = countdown >= wipe_alternate_from && countdown <= wipe_alternate_to;
    return alternate ? wipe_alternate[step] : wipe_normal[step];
}

} // namespace

const title_card_row* title_card_row_for(u32 stage) {
    return stage < std::size(title_rows) ? &title_rows[stage] : nullptr;
}

void stage_title_card_run(task_header* task) {
    actor& a = card_of(task);
    const title_card_row* row = title_card_row_for(g_stage);
    if (a.step == 0) {
        if (start_other_face(task)) return;
        // The script waits on the flag right after the spawn: one left up by an earlier card
        // (a stage entered without the reset that clears the flags) would let play start under
        // this one.
        g_event_flags[title_card_done_flag] = 0;
        g_stage_flags |= title_card_scenery_hidden;
        const camera_slot& camera = g_camera_slots[g_camera_index < camera_slot_count ? g_camera_index : 0];
        light_set_angles(&g_light_state, camera.pose.angle[0], camera.pose.angle[1]);
        light_set_tint_alpha(card_tint_alpha);
        if (row) {
            hud_stage_title_reset();
            for (u32 k = 0; k < title_card_piece_count; ++k) g_title_anim.pictures[k] = title_card_pieces[row->stage][k];
        }
        a.step = 1;
        set_countdown(a, title_card_frames);
    }
    if (row) {
        if (row->stage == 5) draw_card_model();
        hud_stage_title_draw(row->x1, row->y1, row->x2, row->y2);
        sprite_draw_plain_alpha(title_card_emblems[row->stage], emblem_x, emblem_y, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    // Nobody can cut the card in its first 20 frames.
    if (countdown_of(a) < title_card_skip_after && (g_pad_pressed & title_card_start_keys)) set_countdown(a, 1);
    set_countdown(a, countdown_of(a) - 1);
    if (countdown_of(a) <= 0) card_end(row);
}

void hud_stage_wipe_run(task_header* task) {
    actor& a = card_of(task);
    if (a.step == 0) {
        a.step = 1;
        g_event_flags[title_card_done_flag] = 0;   // as the card: only this wipe's end may raise it
        set_countdown(a, title_wipe_frames);
    }
    const u32 first = wipe_first_picture(g_frame_count, countdown_of(a));
    for (u32 row = 0; row < title_wipe_rows; ++row)
        for (u32 column = 0; column < title_wipe_columns; ++column)
            sprite_draw(first + title_wipe_columns * row + column, f32(title_wipe_tile_width * column),
                        f32(title_wipe_tile_height * row), wipe_depth, 1.0f, 1.0f, 0, 0);
    set_countdown(a, countdown_of(a) - 1);
    if (countdown_of(a) > 0) return;
    g_event_flags[title_card_done_flag] = 1;
    res_request_picture_group_unload(title_wipe_group);
    g_stage_flags &= ~title_card_scenery_hidden;
    frame_skip_flip();
    task_end_current();
}
