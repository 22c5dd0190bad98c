// The swinging word props: an object hanging from a frame that swings on its own (kind 19,
// which chooses a route) and one on a swing that an event shakes (kind 56, which raises an
// event flag). Shot, the hanging object drops; an event makes the swing follow its keyframes.
#include <cstring>

#include "actor_record.h"
#include "actor_services.h"
#include "float_to_int.h"
#include "game_state.h"
#include "camera_slots.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "prop_record.h"
#include "prop_services.h"
#include "route_props.h"
#include "route_swing_keys.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "wq_math.h"

namespace {

enum : u8 { resting = 0, swinging = 1, still = 2, shaken = 3 };

constexpr s32 rest_first = 30, rest_second = 70;   // the rest counter's swings
constexpr s32 voice_at = 20;
constexpr s32 phase_fast = 0x1000, phase_slow = 0x800, phase_slow_from = 0x4000, phase_end = 0x8000;
constexpr f32 swing_yaw_reach = 1536.0f, hang_reach = -4096.0f;
constexpr s32 hang_lag = 0x2000;
constexpr s32 frame_turn = 0xC000, event_frame_turn = 0x6B00, event_hanging_turn = 0x12B00;
constexpr f32 spark_scale = 0.75f;
constexpr s32 word_off_key = 30;                   // kind 56: the keyframe counter that ends the word
constexpr s32 word_on_path_frame = 200;

f32 sin16(s32 a) { return wqSin(angle_to_radians(a)); }

u32 shot_done(prop_record* p) { return p->head.flags & prop_flag_done; }

// The hanging object falls once it is shot.
void fall(prop_record* p) {
    if (!shot_done(p)) return;
    p->velocity[1] -= route_fall_gravity;
    p->base[0] += p->velocity[1];
}

// The swing angles from the keyframe row of the counter (the last row held), x and z added to
// the prop's own angles.
void follow_keys(prop_record* p) {
    const s32 k = p->counters[3] < s32(route_swing_key_count) ? p->counters[3] : s32(route_swing_key_count) - 1;
    p->head.angle_x = u32(prop_angle_add(route_swing_keys[k][0], p->angles[0]));
    p->head.angle_y = u32(s32(route_swing_keys[k][1]));
    p->head.angle_z = u32(prop_angle_add(route_swing_keys[k][2], p->angles[2]));
    if (p->counters[3] < route_key_frames) ++p->counters[3];
}

// The frame's turn at the pivot: Y by the frame's own turn, then the swing's Z, yaw and X.
void turn_frame(const prop_record* p, s32 frame_yaw) {
    matrix_translate(p->head.pos[0], p->head.pos[1], p->head.pos[2]);
    matrix_rotate_y(frame_yaw);
    matrix_rotate_z(s32(p->head.angle_z));
    matrix_rotate_y(s32(p->head.angle_y));
    matrix_rotate_x(s32(p->head.angle_x));
}

void draw_swing(prop_record* p) {
    if (matrix_push(nullptr)) {
        turn_frame(p, frame_turn);
        model_draw(route_frame_model);
        matrix_translate(-9.0f, 11.0f + p->base[0], 0.5f);
        matrix_rotate_x(p->target_angle);
        matrix_translate(0.0f, -2.0f, 0.0f);
        if (p->model > 0) model_draw(u32(p->model));
        matrix_pop(1);
    }
    // The shot point: where the object hangs before any drop.
    f32 identity[16] = {};
    identity[0] = identity[5] = identity[10] = identity[15] = 1.0f;
    if (!matrix_push(identity)) return;
    turn_frame(p, frame_turn);
    matrix_translate(-9.0f, 11.0f, 0.5f);
    matrix_rotate_x(p->target_angle);
    matrix_translate(0.0f, -2.0f, 0.0f);
    f32 point[3];
    matrix_get_position(point);
    matrix_pop(1);
    std::memcpy(p->position, point, sizeof point);
    prop_register_shot(p, point);
}

// One swing of kind 19: out and back while the phase runs to half a turn.
void swing(prop_record* p) {
    if (p->counters[2] >= 1) p->head.word_class |= word_class_always_active;
    p->phase += p->phase < phase_slow_from ? phase_fast : phase_slow;
    p->head.angle_y = u32(float_to_int(sin16(p->phase) * swing_yaw_reach));
    p->target_angle = float_to_int(sin16(p->phase - hang_lag) * hang_reach);
    if (p->phase <= phase_end) return;
    ++p->counters[2];
    p->phase = 0;
    p->head.angle_y = 0;
    p->state = resting;
    if (p->counters[2] < route_swing_count) return;
    route_prop_leave_count(p, false);
    // The window has passed: a shot could no longer drop the object, so its word goes, as the
    // other route props' words do, rather than stay to be typed for nothing.
    route_prop_word_off(p);
    p->state = still;
    sound_play_cue(route_voice_swing_gone);
    ++g_spawned_count;
}

} // namespace

void prop_route_swing_run(task_header* task) {
    prop_record* p = prop_of(task);
    u32& flags = p->head.flags;

    if (p->section != u8(g_script_section)) {
        p->section = u8(g_script_section);
        if (p->section_changes == 0) route_prop_word_off(p);
        if (++p->section_changes > 2) route_prop_end(p, false);
        p->state = still;
    }
    if (p->counters[1]++ == voice_at) sound_play_cue(route_voice_swing_starts);

    if ((flags & prop_flag_hit) && !shot_done(p) && p->state < still) {
        prop_count_shot(flags, 0);
        g_route_choice = 1 - p->value;
        sound_play_cue(route_cue_swing_shot);
        flags |= prop_flag_done;
        spark_spawn_at_aim(prop_shot_player(flags), p, spark_scale);
        route_prop_leave_count(p, false);
    }
    prop_clear_player_bits(p);
    fall(p);

    // Event flag 33 shakes the swing loose, once (bit 24 remembers it).
    if (g_event_flags[route_event_flag_shake] && !(flags & prop_flag_kind_a)) {
        flags |= prop_flag_kind_a;
        p->state = shaken;
        p->counters[3] = 0;
        sound_play_cue(route_cue_shaken);
    }

    if (p->state == resting) {
        const s32 rest = ++p->counters[0];
        if (rest == rest_first || rest == rest_second) {
            p->state = swinging;
            sound_play_cue(route_cue_swing);
        }
        if (rest == rest_second) p->counters[0] = 0;
    } else if (p->state == swinging) {
        swing(p);
    } else if (p->state == shaken) {
        follow_keys(p);
    }

    draw_swing(p);
    prop_keep_view(p);
}

void prop_event_swing_run(task_header* task) {
    prop_record* p = prop_of(task);
    u32& flags = p->head.flags;

    if (g_camera_path_frame == word_on_path_frame) p->head.word_class |= word_class_always_active;
    prop_check_section_limit(p);

    if ((flags & prop_flag_hit) && !shot_done(p)) {
        g_event_flags[route_event_flag_shot] = 1;
        prop_count_shot(flags, 0);
        sound_play_cue(route_cue_swing_shot);
        flags |= prop_flag_done;
        spark_spawn_at_aim(prop_shot_player(flags), p, spark_scale);
        p->counters[3] = 0;
    }
    prop_clear_player_bits(p);
    if (g_camera_path_frame == 0 || p->counters[3] == word_off_key) route_prop_word_off(p);
    fall(p);

    if (g_event_flags[route_event_flag_swing] && p->state == resting) {
        p->state = swinging;
        p->counters[3] = 0;
        sound_play_cue(route_cue_shaken);
    }
    if (p->state == swinging) follow_keys(p);

    if (matrix_push(nullptr)) {
        turn_frame(p, event_frame_turn);
        model_draw(route_event_frame_model);
        matrix_pop(1);
    }
    const f32* pivot = p->head.pos;
    if (matrix_push(nullptr)) {
        matrix_translate(pivot[0] + 4.8f, pivot[1] + p->base[0] - 0.55f, pivot[2] - 10.5f);
        matrix_rotate_y(event_hanging_turn);
        matrix_scale(1.1f, 1.1f, 1.1f);
        model_draw(route_hanging_model);
        matrix_pop(1);
    }
    const f32 point[3] = { pivot[0] + 4.8f, pivot[1] - 0.55f, pivot[2] - 10.5f };
    std::memcpy(p->position, point, sizeof point);
    prop_register_shot(p, point);
    prop_keep_view(p);
}
