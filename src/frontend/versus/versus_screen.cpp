// The controller's life on the versus screens, shared by the three modes: creation, one frame
// of a selection screen, the match's start and the way back to the mode select.
#include "versus_screen.h"

#include <cmath>

#include "actor_camera_fixed.h"
#include "actor_record.h"
#include "app_shell.h"
#include "camera_commands.h"
#include "clone_typist.h"
#include "credits.h"
#include "event_script.h"
#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "light_faders.h"
#include "matrix_transforms.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "player_avatar.h"
#include "player_records.h"
#include "render_states.h"
#include "resource_queue.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_title_card.h"
#include "stage_services.h"
#include "tally_screen.h"
#include "typing_player.h"
#include "typing_records.h"
#include "typing_services.h"
#include "versus_pictures.h"
#include "wq_kernel.h"

// The opponent the versus screens chose: character, group, model type, group, player, motion, entry.
u32 g_opponent_ids[7] = {};

namespace {

constexpr u32 hud_hidden = 0x10;   // g_stage_flags: the players' HUD is hidden
constexpr f32 backdrop_depth = 200.0f;
constexpr f32 title_x = 320.0f, title_y = 54.0f;
constexpr u32 anchor_centre = 0xA;
constexpr s16 computer_state = 10;   // waits for the view, then joins as a typist of its own
constexpr f32 model_place[3] = { -10.0f, -22.0f, -27.0f };
constexpr s32 model_turn_z = 0xFD80, model_turn_y = 0x8E88;

s32 model_last_frame = 0;

void draw_backdrop(u16 tile0) {
    for (u32 row = 0; row < 4; ++row)
        for (u32 col = 0; col < 5; ++col)
            sprite_draw(tile0 + row * 5 + col, 128.0f * f32(col), 128.0f * f32(row), backdrop_depth, 1.0f, 1.0f, 0, 0);
}


// Back leaves the mode for the mode select.
void leave(actor& a) {
    sound_play_cue(sound_cue_stop_all);
    sound_play_cue(vs_cue_back);
    model_free_channels(a);
    vs_controller_free(a);
    vs_mode_leave();
}

// Confirm: the story's start takes the script on; the controller becomes the match's.
void start_match(actor& a, const versus_screen_def& def) {
    sound_play_cue(sound_cue_stop_music);
    sound_play_cue(vs_cue_confirm);
    for (u32 i = 0; i < def.group_count; ++i) res_request_picture_group_unload(def.groups[i]);
    res_request_model_group_unload(vs_model_group);
    res_request_motion_set_unload(vs_motion_set);
    g_camera_cmd_state = camera_cmd_state_next_now;
    g_script_yield = 0;
    g_stage = 0;
    g_area = 0;
    g_script_section = 0;
    g_script_ptr = event_script_address(0, 0, 0);
    if (g_enemy_count > 0) --g_enemy_count;
    frame_request_skip_flip();
    a.task.update = def.match_start;
}

} // namespace

versus_work* vs_controller_create(actor& a, task_update_fn setup, s32 computer, u32 keep_sixth_word) {
    g_current_actor = &a;
    a.target_index = -1;
    a.focus_index = 255;
    a.model.model_type = vs_model_kind;
    a.model.motion_id = vs_motion_talk;
    model_init(a.model, a.pos, a.parts);
    versus_work* w = static_cast<versus_work*>(task_alloc_block(sizeof(versus_work)));
    if (!w) {
        wqTrace("versus: no room for the controller's work block; back to the mode select\n");
        vs_mode_leave();
        return nullptr;
    }
    *w = versus_work{};
    a.class_block = w;
    g_stage_flags |= hud_hidden;
    ++g_enemy_count;   // the script waits on the controller until the match starts
    stage_init_substage_flags();
    if (!keep_sixth_word) g_stage_states[5] = 0;
    tally_values_reset();
    w->computer = computer;
    w->screen_frames = vs_screen_frames_start;
    a.task.update = setup;
    return w;
}

versus_work* vs_work_or_leave(task_header* task) {
    versus_work* w = versus_work_of(*reinterpret_cast<actor*>(task));
    if (!w) vs_mode_leave();
    return w;
}

void vs_controller_free(actor& a) {
    if (!a.class_block) return;
    task_free_block(a.class_block);
    a.class_block = nullptr;
}

void vs_screen_load(const u32* groups, u32 count, u32 model_group_b) {
    for (u32 i = 0; i < count; ++i) res_request_picture_group(groups[i]);
    res_request_model_group(vs_model_group);
    if (model_group_b) res_request_model_group(vs_model_group_b);
    res_request_motion_set(vs_motion_set);
    res_wait_all();
    g_opponent_ids[0] = 57;
    g_opponent_ids[1] = 196;
    g_opponent_ids[2] = 57;
    g_opponent_ids[3] = 196;
    // No computer player and no extra model until a match starts.
    g_opponent_ids[4] = 0xFFFFFFFFu;
    g_opponent_ids[5] = 0xFFFFFFFFu;
}

void vs_model_talk(actor& a) { motion_set(a.model, vs_motion_talk); }

u32 vs_question_pending() { return g_dialog_yes_no.pending ? 1 : 0; }

void vs_mode_leave() {
    credit_clear();
    frame_request_skip_flip();
    game_request_reset();
    scene_goto(scene_mode_select);
    task_end_current();
}

void vs_avatar_draw(actor& a) {
    versus_work* w = versus_work_of(a);
    if (!w || !matrix_push(nullptr)) return;
    const s32 sink = w->screen_frames >= vs_screen_frames_details ? (w->screen_frames - vs_screen_frames_details) / 2 : 0;
    // From the identity: the model stands in front of the lens wherever the stage's camera looks.
    matrix_identity();
    matrix_translate(model_place[0], model_place[1] - f32(sink), model_place[2]);
    matrix_rotate_z(model_turn_z);
    matrix_rotate_y(model_turn_y);
    const light_params& l = g_light_state;
    light_apply_custom(l.tint_alpha, l.x_angle, l.y_angle, l.tint_red, l.tint_green, l.tint_blue);
    actor* const current = g_current_actor;
    g_current_actor = &a;
    a.flags |= actor_no_shadow;
    model_update_draw(a.model, a.pos, a.parts);
    g_current_actor = current;
    light_apply_scene_light0();
    matrix_pop(1);
    // A motion that has come round to its start has ended: the talk and the nod settle.
    model_state& m = a.model;
    if (m.motion_frame < model_last_frame) {
        if (m.motion_id == vs_motion_talk) motion_play(m, vs_motion_talk_end, 0, 2);
        else if (m.motion_id == vs_motion_nod) motion_play(m, vs_motion_nod_end, 0, 2);
    }
    model_last_frame = m.motion_frame;
}

void vs_match_opponent_draw(actor& controller) {
    // Mirrored from the host's place on the screens: right of centre, turned toward the middle.
    constexpr f32 place[3] = { 15.0f, -16.8f, -45.0f };
    constexpr s32 turn_z = 0x0280, turn_y = 0x7178;
    constexpr u32 stage_covered = hud_hidden | title_card_scenery_hidden;
    const versus_work* w = versus_work_of(controller);
    // Only while nobody can type (the bars are in) and no screen covers the stage: the figure
    // never stands over a word that takes keys.
    if (!w || w->computer < 0 || w->computer > 1 || g_shot_allowed || (g_stage_flags & stage_covered)) return;
    actor* const figure = g_players[w->computer].avatar;
    if (!figure) return;
    // The avatar follows the eye in the world; here it stands in the view from the matrix alone,
    // so its own place and turn are set aside for the draw.
    const f32 pos[3] = { figure->pos[0], figure->pos[1], figure->pos[2] };
    const u32 angles[3] = { figure->angle_x, figure->angle_y, figure->angle_z };
    figure->pos[0] = figure->pos[1] = figure->pos[2] = 0.0f;
    figure->angle_x = figure->angle_y = figure->angle_z = 0;
    actor_draw_camera_at(figure, place, turn_z, turn_y);
    for (u32 k = 0; k < 3; ++k) figure->pos[k] = pos[k];
    figure->angle_x = angles[0], figure->angle_y = angles[1], figure->angle_z = angles[2];
}

void vs_host_words_draw(u32 intro) {
    // The host stands over the left third of the screen; its words start where it ends, the
    // keys' line a little smaller so that it fits before the right edge.
    constexpr f32 words_x = 224.0f;
    constexpr f32 keys_scale = 0.8f;
    sprite_draw(intro, words_x, 330.0f, 2.0f, 1.0f, 1.0f, 0, 0);
    sprite_draw(vs_pic_wait_hint, words_x, 410.0f, 2.0f, keys_scale, keys_scale, 0, 0);
}

void vs_details_frame() {
    const f32 phase = f32(g_frame_count % 60) / 60.0f * 6.2831855f;
    const f32 pulse = 1.0f + 0.05f * std::sin(phase);
    render_set_tint(1.0f, 1.0f, 0.2f);
    sprite_draw(vs_pic_ring, 322.0f, 194.0f, 2.0f, pulse, pulse, 0, 0x2000 | anchor_centre);
    render_reset_tint();
    const u32 t = g_frame_count % 60;
    if (t < 45) {
        const f32 alpha = t < 8 ? 1.0f : f32(45 - t) / 45.0f;
        sprite_draw_alpha(vs_pic_arrow, 100.0f, 136.0f, 2.0f, 1.0f, 1.0f, alpha, 0);
        sprite_draw_alpha(vs_pic_arrow, 542.0f, 136.0f, 2.0f, 1.0f, 1.0f, alpha, 0x17);
    }
}

void vs_select_step(actor& a, versus_work& w, const versus_screen_def& def) {
    g_current_actor = &a;
    ++w.screen_frames;
    draw_backdrop(def.tile0);
    render_set_sprite_layer(8);
    sprite_draw(def.title, title_x, title_y, 1.0f, 1.0f, 1.0f, 0, anchor_centre);
    // No menu panel: ours is an opaque window at the front, which would hide the cards.

    bool input = def.carousel_draw(w) != 0;
    if (input && def.keys && def.keys(a, w)) input = false;
    if (input) {
        // Menu buttons of the players that play.
        const u32 pads = (g_active_player == 0 || g_active_player == 2 ? g_pad_pressed & 0xFFFF : 0) |
                         (g_active_player == 1 || g_active_player == 2 ? g_pad_pressed & 0xFFFF0000u : 0);
        const s32 n = w.shown_count > 0 ? w.shown_count : 1;
        if (!(pads & vs_pad_confirm)) {
            if (pads & vs_pad_left) {
                w.selection = w.selection <= 0 ? n - 1 : w.selection - 1;
                if (def.move_slide != 0.0f) w.slide_offset = def.move_slide;
                sound_play_cue(vs_cue_move);
                vs_model_talk(a);
            } else if (pads & vs_pad_right) {
                w.selection = w.selection + 1 >= n ? 0 : w.selection + 1;
                if (def.move_slide != 0.0f) w.slide_offset = def.move_slide;
                sound_play_cue(vs_cue_move);
                vs_model_talk(a);
            }
        }
        if (g_pad_pressed & vs_pad_enter) {
            // An empty entry or a locked card takes no confirm.
            if (def.can_confirm(w)) {
                if (def.on_confirm) def.on_confirm(w);
                def.remember(w);
                start_match(a, def);
                return;
            }
        } else if (g_pad_pressed & vs_pad_back) {
            def.remember(w);
            leave(a);
            return;
        }
    }
    if (w.screen_frames < vs_screen_frames_model) vs_avatar_draw(a);
    def.details_draw(a, w);
    def.remember(w);
    render_set_sprite_layer(0);
}

s32 vs_match_begin(actor& a, versus_work& w) {
    g_current_actor = &a;
    for (u32 p = 0; p < 2; ++p) {
        player_record& r = g_players[p];
        if (r.state == 5) continue;
        w.computer = s32(p);
        r.next_state = 0;   // joins as a new typist once the view is ready
        if (r.task) player_set_state(computer_state, 1, r.task);
        else r.state = computer_state;
        typing_player_init(p);
    }
    return w.computer;
}

void vs_opponent_ids_set(const versus_work& w, u32 model, u32 group, s32 extra) {
    const u32 c = u32(w.computer);
    g_opponent_ids[0] = 57 + c;
    g_opponent_ids[1] = 196 + c;
    g_opponent_ids[2] = model;
    g_opponent_ids[3] = group;
    g_opponent_ids[4] = c;
    g_opponent_ids[5] = u32(extra);
    g_opponent_ids[6] = u32(w.selection);
}

void vs_match_hand_over(actor& a, task_update_fn match_update) {
    versus_work* w = versus_work_of(a);
    for (actor*& avatar : g_avatar_table) {
        task_free_block(avatar);
        avatar = nullptr;
    }
    player_avatars_create();
    if (w) {
        if (w->computer == 0 || w->computer == 1) g_input_aims[w->computer].mark = 1;
        w->match_frames = 0;
        w->idle_frames = 0;
    }
    g_boss_duel_flag = 0;
    typing_player_reset(0);
    typing_player_reset(1);
    a.word_class = 0;
    a.task.update = match_update;
}

void vs_draw_number(u32 value, f32 x, f32 y, f32 depth, u32 digits, f32 spacing) {
    for (u32 i = 0; i < digits; ++i) {
        sprite_draw(vs_pic_digit0 + value % 10, x - spacing * f32(i + 1), y, depth, 1.0f, 1.0f, 0, 0);
        value /= 10;
        if (value == 0) break;
    }
}
