// Player avatar, hit display, muzzle flash and lives display.
#include "player_avatar.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "actor_record.h"
#include "actor_services.h"
#include "angle_math.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "continue_pictures.h"
#include "figure_faces_content.h"
#include "figure_hands.h"
#include "framework_services.h"
#include "game_state.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "player_figure_content.h"
#include "player_records.h"
#include "resource_queue.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "wq_math.h"

player_hit_display g_player_hit_display[2] = {};
player_muzzle_flash g_muzzle_flashes[2][player_flash_records] = {};

namespace {

constexpr u32 hit_mark_models[player_hit_kind_count] = { 2418, 2417, 2415, 2409, 2416, 2410, 2414, 2411, 2412, 2408, 2408 };
constexpr u32 hit_mark_two_typists_kind6 = 2413;
constexpr u32 hit_cues[player_hit_kind_count] = { 0x1a16a9, 0x1a16a9, 0x1b16a9, 0x1b16a9, 0x316a9, 0x316a9,
                                                  0x316a9,  0x1d16a9, 0x516a9,  0xd16a9,  0xd16a9 };
constexpr u32 pain_cues[2][2] = { { 0x1ea9, 0x11ea9 }, { 0x11da9, 0x1da9 } };
constexpr s32 pain_voice_frame = 55;
constexpr u32 flash_models_small[2] = { 379, 389 };
constexpr u32 flash_models_large[2] = { 2995, 3009 };
constexpr u32 overlay_layer = 15;
constexpr u32 normal_layer = 8;
constexpr u32 lives_icon_max = 16;   // a lives count past this is drawn as this many icons

player_record* record_of(task_header* task) { return player_of_task(task); }

// The model group of a kind's figure: the group of the first part its tree shows (the figures
// keep all their parts in one group). None for a kind without a tree.
u32 figure_group(s16 kind) {
    if (kind < 0 || u32(kind) >= bone_tree_kind_count) return model_group_none;
    const bone_tree_node* node = g_bone_tree_table[kind];
    for (u32 depth = 0; node && depth < 4; ++depth) {
        if (node->model_id != 0) return model_group_of(node->model_id);
        node = node->child_count > 0 && node->children ? node->children[0] : nullptr;
    }
    return model_group_none;
}

u32 player_index(const player_record& r) { return r.index == 1 ? 1u : 0u; }

void avatar_update_draw(actor& a) {
    g_current_actor = &a;
    light_apply_scene_light1();
    model_update_draw(a.model, a.pos, a.parts);
    light_apply_scene_light0();
}

f32 user_hud_offset() { return f32(s8(g_user_data[offsetof(user_data, setting_10)])); }

// The eye moved by (dx, dy, dz) in the view's own axes.
void eye_point(f32 dx, f32 dy, f32 dz, f32 out[3]) {
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(g_view_pos[0], g_view_pos[1], g_view_pos[2]);
    matrix_rotate_y(g_view_angles[1]);
    matrix_translate(dx, dy, dz);
    matrix_get_position(out);
    matrix_pop(1);
}

void flash_models_draw(u32 player, f32 x, f32 y, f32 z, s32 yaw, s32 pitch, s32 age) {
    for (u32 pass = 0; pass < 2; ++pass) {
        const f32 scale = pass == 0 ? 0.05f : 0.25f;
        matrix_push(nullptr);
        matrix_identity();
        matrix_translate(x, y, z);
        matrix_rotate_y(yaw);
        matrix_rotate_x(pitch);
        matrix_scale(scale, scale, scale);
        model_draw(u32(s32(pass == 0 ? flash_models_small[player] : flash_models_large[player]) + age));
        matrix_pop(1);
    }
}

bool in_list(u32 area, std::initializer_list<u32> areas) {
    for (u32 a : areas)
        if (a == area) return true;
    return false;
}

// The lesson areas whose screens have no room for the lives.
bool lesson_area_without_lives() {
    switch (g_game_mode) {
    case 3: return in_list(g_area, { 5, 11, 15, 17, 19, 25 });
    case 8: return in_list(g_area, { 1, 3, 5 });
    case 9: return g_area == 9;
    case 10: return in_list(g_area, { 1, 3, 5, 9, 11, 13, 17, 27 });
    default: return false;
    }
}

// Pose 1's frame hooks: the motion waits for the camera, then runs to its second-to-last frame.
void enter_loop_hook(task_header* task) {
    player_record* r = record_of(task);
    if (!r || !r->avatar) return;
    actor& a = *r->avatar;
    avatar_update_draw(a);
    if (g_camera_path_frame <= 40) a.model.frame_counter = 0;
    else if (a.model.frame_counter + 1 < motion_frame_count(a.model.motion_id)) ++a.model.frame_counter;
}
void enter_hold_hook(task_header* task) {
    player_record* r = record_of(task);
    if (!r || !r->avatar) return;
    avatar_update_draw(*r->avatar);
    r->avatar->model.frame_counter = 0;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Avatars

void player_avatars_create() {
    for (u32 p = 0; p < 2; ++p) {
        g_avatar_table[p] = nullptr;
        g_players[p].avatar = nullptr;
        actor* a = static_cast<actor*>(task_alloc_block(sizeof(actor)));
        if (!a) continue;
        std::memset(a, 0, sizeof(actor));
        a->focus_index = 255;
        a->target_index = -1;
        s16 kind = s16(player_avatar_kinds[p]);
        s32 motion = player_motion_stand;
        if (game_is_special_mode()) {
            // The opponent plays in the player's place with its own model.
            if (g_opponent_ids[0] == u32(kind)) kind = s16(g_opponent_ids[2]);
            // The versus modes keep the opponent's extra model (a head) in that word: only a
            // motion of the tables replaces the stand, else the figure would take no pose at all.
            if ((g_game_mode == 6 || g_game_mode == 12) && g_opponent_ids[4] == p && g_opponent_ids[5] != 0xFFFFFFFFu &&
                motion_set_of(g_opponent_ids[5]) != 0xFFFFu)
                motion = s32(g_opponent_ids[5]);
        }
        a->model.model_type = kind;
        a->model.motion_id = motion;
        g_avatar_table[p] = a;
        g_players[p].avatar = a;
    }
    // The figures' parts are not resident: each avatar brings its kind's group (in the special
    // modes the opponent's, which the bank may substitute), and every scene that makes the
    // avatars shows them. Outside the special modes the avatars keep kinds 57 and 58 whatever
    // the stage mode flags, so their groups are queued as they are: through the bank, flags
    // 0x40 and 0x80 would swap 196 and 197 for the scene figures' groups and leave them unseen.
    for (actor* a : g_avatar_table) {
        if (!a) continue;
        const u32 group = figure_group(a->model.model_type);
        if (group == model_group_none) continue;
        if (game_is_special_mode()) res_request_model_group(group);
        else res_queue_add(res_job_model_group_load, group);
    }
    res_request_motion_set(player_figure_motion_set);
    res_wait_all();
    for (actor* a : g_avatar_table) {
        if (!a) continue;
        g_current_actor = a;
        model_init(a->model, a->pos, a->parts);
        a->model.model_flags |= model_flag_draw_bones;
        a->model.draw_bone = player_avatar_part_draw;
    }
}

void player_avatar_follow_eye(task_header* task) {
    player_record* r = record_of(task);
    if (!r || !r->avatar) return;
    const f32 side = g_typist_count < 2 ? 0.0f : player_index(*r) == 0 ? -3.0f : 3.0f;
    actor& a = *r->avatar;
    eye_point(side, 0, 0, a.pos);
    a.angle_x = u32(g_view_angles[0]);
    a.angle_y = u32(g_view_angles[1]);
    a.angle_z = u32(g_view_angles[2]);
}

void player_avatar_update(task_header* task) {
    player_record* r = record_of(task);
    if (!r || !r->avatar) return;
    if (r->flags & 1) avatar_update_draw(*r->avatar);
    ++r->avatar->model.frame_counter;
}

void player_avatar_hold(task_header* task) {
    player_record* r = record_of(task);
    if (r && r->avatar) avatar_update_draw(*r->avatar);
}

void player_avatar_game_over(task_header* task) {
    if (g_scene != scene_game_over) return;
    player_record* r = record_of(task);
    if (!r || !r->avatar) return;
    actor& a = *r->avatar;
    avatar_update_draw(a);
    const s32 start = g_typist_count >= 2 && player_index(*r) == 0 ? 80 : 60;
    // The counter stops on the last frame: one step past it wraps to frame 0, and the figure
    // held there would stand up again.
    if (g_camera_path_frame >= start && a.model.frame_counter < motion_frame_count(a.model.motion_id))
        ++a.model.frame_counter;
    if (a.model.motion_finished) r->state_hook = player_avatar_hold;
}

void player_avatar_game_over_pose(u32 player) {
    if (player > 1 || !g_players[player].avatar) return;
    motion_set(g_players[player].avatar->model, player_motion_game_over);
}

void player_avatar_place_game_over(task_header* task) {
    player_record* r = record_of(task);
    if (!r || !r->avatar) return;
    static const f32 offsets[2][3] = { { -5.0f, 0.0f, -1.9f }, { 4.2f, 0.0f, 0.7f } };
    actor& a = *r->avatar;
    for (u32 i = 0; i < 3; ++i)
        a.pos[i] = g_view_pos[i] + (g_typist_count >= 2 ? offsets[player_index(*r)][i] : 0.0f);
    a.angle_x = a.angle_y = a.angle_z = 0;
}

void player_avatar_game_over_face(task_header* task) {
    player_record* r = record_of(task);
    if (!r || !r->avatar) return;
    // The players' own figures take the startled face of their row (kind 57 5692, kind 58 5711);
    // a figure that stands in for a player takes its own, and one without a face row keeps
    // what its face bone shows, since another person's face would not fit it.
    actor& a = *r->avatar;
    if (const figure_face_def* face = figure_face_of(actor_kind(a))) a.parts[figure_face_bone].part_model = face->faces[1];
}

void player_avatar_hook_call(task_header* task) {
    player_record* r = record_of(task);
    if (!r || !r->state_hook) return;
    const bool opening = g_game_mode == 7 && g_stage == 0 && g_camera_path_id == 49 && g_camera_path_frame <= 210 &&
                         !(player_index(*r) == 1 && g_active_player == 2);
    if (!opening) {
        r->state_hook(task);
        return;
    }
    matrix_push(nullptr);
    matrix_translate(0.5f, 0.0f, -1.0f);
    r->state_hook(task);
    matrix_pop(1);
}

void player_avatar_enter(task_header* task) {
    player_record* r = record_of(task);
    if (!r || !r->avatar) return;
    const bool first_of_two = g_player_count >= 2 && player_index(*r) == 0;
    static const f32 doorway[2][3] = { { -728.8f, 36.01f, -1319.8f }, { -736.9f, 36.01f, -1316.2f } };
    actor& a = *r->avatar;
    std::memcpy(a.pos, doorway[first_of_two ? 1 : 0], sizeof a.pos);
    a.angle_x = a.angle_z = 0;
    a.angle_y = first_of_two ? 63715u : 60933u;
    r->flags |= 1;
    // The pose is the avatar hook, called every frame: the motion starts once.
    const s32 motion = first_of_two ? player_motion_ready : player_motion_pick_up;
    if (a.model.motion_id != motion) motion_set(a.model, motion);
    r->state_hook = first_of_two ? enter_hold_hook : enter_loop_hook;
}

namespace {

// Pose 0's frame hook: the opening walk along two motion paths, then the turn to the door.
void opening_hook(task_header* task) {
    player_record* r = record_of(task);
    if (!r || !r->avatar) return;
    actor& a = *r->avatar;
    const bool second_of_two = g_player_count >= 2 && player_index(*r) == 1;
    const s32 frame = g_camera_path_frame;
    bool advance = true;
    path_sample s{};
    if (g_camera_path_id == 48 && path_eval(287, f32(frame), &s)) {
        matrix_push(nullptr);
        matrix_identity();
        matrix_translate(s.x, s.y, s.z);
        matrix_rotate_y(s.angle_y);
        matrix_translate(second_of_two ? 4.6755f : -4.6755f, 0.0f, -0.239f);
        matrix_get_position(a.pos);
        matrix_pop(1);
        a.angle_x = u32(s.angle_x);
        a.angle_y = u32(s.angle_y);
        a.angle_z = u32(s.angle_z);
    } else if (g_camera_path_id == 49 && frame <= 260 && path_eval(288, f32(frame), &s)) {
        a.pos[0] = s.x, a.pos[1] = s.y, a.pos[2] = s.z;
        a.angle_x = u32(s.angle_x);
        a.angle_y = u32(s.angle_y + 32768);
        a.angle_z = u32(s.angle_z);
    } else if (g_camera_path_id == 50) {
        if (frame == 12) motion_play(a.model, second_of_two ? player_motion_turn_second : player_motion_turn, 0, 5);
        // Then the second-to-last frame is held.
        if (frame >= 12 && a.model.frame_counter + 1 >= motion_frame_count(a.model.motion_id)) advance = false;
    }
    avatar_update_draw(a);
    if (advance) ++a.model.frame_counter;
}

} // namespace

void player_avatar_pose_alt(task_header* task) {
    player_record* r = record_of(task);
    if (!r || !r->avatar) return;
    r->flags |= 1;
    if (r->state_hook == opening_hook) return;
    motion_set(r->avatar->model, g_player_count >= 2 && player_index(*r) == 1 ? player_motion_walk_second : player_motion_walk);
    r->state_hook = opening_hook;
}

void player_avatar_part_draw(const bone_tree_node* node) {
    model_draw_bone_default(node);
    const actor* a = g_current_actor;
    if (!node || !a) return;
    const s32 motion = a->model.motion_id;
    const s32 frame = a->model.motion_frame;
    const figure_hand hand = figure_right_hand(actor_kind(*a));
    if (motion == player_motion_raise && node->bone_id == hand.bone && frame >= player_raise_card_frame) {
        matrix_push(nullptr);
        matrix_translate(0.9f, -1.4f - hand.drop, 0.6f);
        matrix_rotate_z(32768);
        matrix_rotate_y(4096);
        matrix_scale(0.15f, 0.15f, 0.15f);
        model_draw(2084);
        matrix_pop(1);
    }
    if (motion == player_motion_pick_up && node->bone_id == 8) {
        matrix_push(nullptr);
        if (frame < player_pick_up_hand_frame) {
            // Still lying where it was left, in the world.
            matrix_set(camera_displayed_view());
            matrix_translate(-728.8f, 36.01f, -1319.8f);
            matrix_rotate_y(s32(a->angle_y));
            matrix_translate(-0.937f, 0.0f, -7.9278f);
            matrix_rotate_z(64397);
            matrix_rotate_y(62582);
            matrix_rotate_x(16691);
        } else {
            matrix_translate(0.1f, -1.5f, 0.5f);
            matrix_rotate_z(64000);
            matrix_rotate_y(39936);
            matrix_rotate_x(5888);
        }
        matrix_scale(0.4f, 0.4f, 0.4f);
        model_draw(player_torch_model);
        matrix_pop(1);
    }
    if (actor_kind(*a) == 63 && node->bone_id == 1) model_draw(4816);
}

// ---------------------------------------------------------------------------------------
// Hit display

void player_hit_display_begin(task_header* task, s32 kind) {
    player_record* r = record_of(task);
    if (!r || kind < 0 || kind >= s32(player_hit_kind_count)) return;
    const u32 p = player_index(*r);
    player_hit_display& d = g_player_hit_display[p];
    // A hit during a running display neither restarts it nor changes its kind.
    if (d.active) return;
    d.typists_at_start = g_typist_count;
    d.active = 1;
    d.frames_left = player_hit_frames;
    d.x_offset = g_typist_count == 0 ? 0.02f : g_typist_count == 1 ? 0.0f : p == 0 ? -0.22f : 0.22f;
    d.hit_kind = kind;
    sound_play_cue(hit_cues[kind]);
}

void player_hit_display_start(task_header* task) {
    player_record* r = record_of(task);
    if (r && r->hit_flag) player_hit_display_begin(task, r->hit_kind);
}

void player_hit_display_clear(task_header* task) {
    if (player_record* r = record_of(task)) g_player_hit_display[player_index(*r)] = player_hit_display{};
}

void player_hit_display_run(task_header* task) {
    player_record* r = record_of(task);
    if (!r) return;
    const u32 p = player_index(*r);
    player_hit_display& d = g_player_hit_display[p];
    if (!d.active) return;
    --d.frames_left;
    if (d.frames_left <= 0 || g_typist_count > d.typists_at_start) {
        d = player_hit_display{};
        return;
    }
    const u32 kind = u32(d.hit_kind) < player_hit_kind_count ? u32(d.hit_kind) : 0;
    const u32 model = kind == 6 && d.typists_at_start >= 2 ? hit_mark_two_typists_kind6 : hit_mark_models[kind];
    render_set_model_layer(overlay_layer);
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(d.x_offset, 0.0f, -1.02f);
    matrix_scale(0.02f, 0.02f, 0.02f);
    model_draw_alpha(model, 0.5f);
    matrix_pop(1);
    render_set_model_layer(normal_layer);
    if (d.frames_left == pain_voice_frame) sound_play_cue(pain_cues[p][wqRand(0, 1)]);
}

// ---------------------------------------------------------------------------------------
// Muzzle flashes

void player_muzzle_flash_start(task_header* task) {
    player_record* r = record_of(task);
    if (!r || g_focal_scale == 0.0f) return;
    const u32 p = player_index(*r);
    // Shots always take the first record, so a shot every frame keeps restarting it.
    player_muzzle_flash& f = g_muzzle_flashes[p][0];
    f.on = 1;
    f.player = u16(p);
    f.x = r->aim_x / g_focal_scale;
    f.y = r->aim_y / g_focal_scale;
    f.z = -1.0f;
    f.age = 0;
    s32 pitch = 0, yaw = 0;
    math_vector_to_angles_yx(f.x, f.y, -1.0f, &pitch, &yaw);
    f.yaw = yaw + 32768;
    f.pitch = -pitch;
}

void player_muzzle_flash_draw(task_header* task) {
    player_record* r = record_of(task);
    if (!r) return;
    const u32 p = player_index(*r);
    render_set_model_layer(overlay_layer);
    for (player_muzzle_flash& f : g_muzzle_flashes[p]) {
        if (f.age >= player_flash_frames) f.on = 0;
        if (!f.on) continue;
        flash_models_draw(p, f.x, f.y, f.z, f.yaw, f.pitch, f.age);
        ++f.age;
    }
    render_set_model_layer(normal_layer);
}

void player_muzzle_flash_clear(u32 player) {
    if (player > 1) return;
    for (player_muzzle_flash& f : g_muzzle_flashes[player]) f = player_muzzle_flash{};
}

u32 player_muzzle_flash_on(u32 player) {
    if (player > 1) return 0;
    for (const player_muzzle_flash& f : g_muzzle_flashes[player])
        if (f.on) return 1;
    return 0;
}

void player_flash_model_run(task_header* task) {
    player_flash_model_task& t = *reinterpret_cast<player_flash_model_task*>(task);
    const u32 p = t.player > 1 ? 0 : t.player;
    if (t.frame > player_flash_frames || g_players[p].shot_request) {
        task_end_current();
        return;
    }
    render_set_model_layer(overlay_layer);
    flash_models_draw(p, t.x, t.y, t.z, t.yaw, t.pitch, t.frame);
    render_set_model_layer(normal_layer);
    ++t.frame;
}

// ---------------------------------------------------------------------------------------
// Lives and labels

namespace {

constexpr f32 lives_y = 412.0f;             // the row's centre, lowered by the user's HUD offset
constexpr f32 lives_label_x[2] = { 28.0f, 584.0f };
constexpr f32 lives_first_x[2] = { 60.0f, 548.0f };
constexpr f32 lives_step[2] = { 32.0f, -32.0f };
constexpr f32 lives_picture_size = 32.0f;   // label and icons alike

bool lives_shown(const player_record& r) {
    if (r.lives <= 0) return false;
    if (g_stage == 6 || game_is_special_mode() || (g_stage_flags & 0x18) || g_stage_phase != 2) return false;
    return !lesson_area_without_lives();
}

u32 lives_icons(const player_record& r) { return r.lives > s16(lives_icon_max) ? lives_icon_max : u32(r.lives); }

} // namespace

void player_lives_draw(task_header* task) {
    player_record* r = record_of(task);
    if (!r || !lives_shown(*r)) return;
    const u32 p = player_index(*r);
    const f32 y = lives_y + user_hud_offset();
    const u32 lives = lives_icons(*r);
    sprite_draw(p == 0 ? 1750 : 1751, lives_label_x[p], y, 1.0f, 1.0f, 1.0f, 0, 10);
    for (u32 i = 0; i < lives; ++i) {
        const u32 picture = (p == 0 ? 2038u : 2046u) + ((g_frame_count + 4 * i) / 3) % 7;
        sprite_draw(picture, lives_first_x[p] + lives_step[p] * f32(i), y, 1.0f, 1.0f, 1.0f, 0, 10);
    }
}

u32 player_lives_rect(u32 player, screen_rect* out) {
    if (player > 1 || !out) return 0;
    const player_record& r = g_players[player];
    // The lives are drawn by the playing state's update only.
    if (r.state != player_state_playing || !lives_shown(r)) return 0;
    const f32 y = lives_y + user_hud_offset();
    const f32 last_x = lives_first_x[player] + lives_step[player] * f32(lives_icons(r) - 1);
    *out = screen_rect_union(screen_rect_centred(lives_label_x[player], y, lives_picture_size, lives_picture_size),
                             screen_rect_centred(last_x, y, lives_picture_size, lives_picture_size));
    return 1;
}

void player_continue_draw_label(u32 player) {
    if (player > 1) return;
    sprite_queue(picture_continue_panel, player == 0 ? 48.0f : 368.0f, 170.0f, 1.0f, 0.6f, 0.8f, 0, 0, 2);
}

void player_continue_draw_digit(u32 player, s32 digit) {
    if (player > 1 || digit < 0 || digit > 9) return;
    sprite_queue(picture_continue_digit0 + u32(digit), (player == 0 ? 48.0f : 368.0f) + 212.0f, 160.0f, 1.0f, 0.6f, 0.8f, 0,
                 0, 2);
}

void player_game_over_draw_label(u32 player) {
    if (player > 1 || g_player_count == 0) return;
    sprite_queue(picture_player_game_over, player == 0 ? 45.0f : 365.0f, 170.0f, 1.0f, 0.6f, 0.7f, 0, 0, 2);
}
