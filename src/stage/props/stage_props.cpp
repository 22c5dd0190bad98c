/*
 * Moves, animates and draws simple stage props, one update at a time. Event flags and the script
 * section start, hold or end them; what must last between updates sits in the prop's record, and
 * drawing goes through the shared matrix stack. Fixed models share draw_at, the two hanging kinds
 * share pendulum, and motion_ready holds back model trees until their motion has loaded. The crowd
 * and the path carrier have set-ups that must fill their counters, phases and index before the
 * first update reads them.
 */
#include "stage_props.h"

#include <iterator>

#include "actor_class.h"
#include "actor_toolbox.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "float_to_int.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_tree.h"
#include "motion_bank.h"
#include "prop_figures.h"
#include "prop_services.h"
#include "render_lights.h"
#include "resource_queue.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "small_props.h"
#include "stage_services.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr u32 flag_static_end = 19, flag_pair_anim = 31, flag_glow_end = 17, flag_drift = 12;
constexpr u32 flag_figures_end = 0, flag_stage1_anim = 95, flag_stage4_anim = 11;
constexpr s16 section_world_model_end = 2;
constexpr u32 anim_stage_a = 1, anim_stage_b = 4, anim_keep_area = 37;

// Added per update, at 65536 units to a full turn: 384 goes round in about 171 updates, 256 in
// 256.
constexpr s32 pendulum_step = 384, swing_step = 256;
// The drawn scale 2.5 times the saved 0.4 gives 1.0, so parts hung from the path carrier's kept
// matrix are not enlarged. Change one and the other must follow.
constexpr f32 pendulum_reach = 0.15f, swing_scale = 2.5f, path_swing_saved_scale = 0.4f;
constexpr s32 swing_amplitude = 384, path_swing_amplitude = 640;

constexpr u32 pair_closed_model = 4780, pair_open_model = 4781;
constexpr s32 pair_tree_a = 8, pair_motion_a = 503, pair_tree_b = 9, pair_motion_b = 504;
constexpr const f32 (&pair_body)[3] = prop_pair_body_at;
constexpr const f32 (&pair_trees)[3] = prop_pair_trees_at;

constexpr u32 world_model = 6392, glow_model = 5107;
constexpr f32 glow_alpha = 0.8f, glow_scale = 0.4f;
constexpr s32 glow_turn = 49152;

constexpr f32 crowd_scale = 0.3f;
constexpr u32 preload_story_model = 7575, preload_other_model = 2723;

// The carrier's path: path 440 + variant from a start time, at a speed set by its count.
constexpr u32 path_swing_first_path = 440;
constexpr f32 path_swing_start[path_swing_variants] = { 64.0f, 116.0f, 320.0f };
constexpr f32 path_swing_length[path_swing_variants] = { 269.0f, 330.0f, 240.0f };
// These act as divisors: the number of updates needed to cover a variant's length, so a smaller
// entry moves faster. Variant 0 covers its 269 in 200 updates at the first entry and in 150 at the
// last.
constexpr f32 path_swing_speed[] = { 200.0f, 200.0f, 180.0f, 160.0f, 150.0f };
constexpr s32 path_swing_count_step = 6;
constexpr s16 path_swing_models[path_swing_variants] = { 6923, 6923, 6922 };
constexpr s32 path_swing_yaw = 0xC000, path_swing_yaw_0 = 0x4000;

f32 sin16(s32 a) { return wqSin(angle_to_radians(a)); }
f32 cos16(s32 a) { return wqCos(angle_to_radians(a)); }

bool flag_is(u32 n, u8 value) { return g_event_flags[n] == value; }

// A motion is ready once its slot has loaded (state 2); an id outside the bank never is.
bool motion_ready(s32 motion) { return motion >= 0 && u32(motion) < motion_slot_count && g_motion_slots[motion].state == 2; }

void draw_at(const prop_record* p, u32 model, prop_turn_order order) {
    if (!matrix_push(nullptr)) return;
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    prop_rotate(p->angles, order);
    model_draw(model);
    matrix_pop(1);
}

u32 model_id(s32 id) { return id > 0 ? u32(id) : 0; }

// The pendulum of the swinging props: the pivot circles, the two swing phases tilt the model,
// and the model hangs from the pivot turned by the tilt. The drawn matrix is kept for the parts
// that hang from it (scaled by `saved_scale` first).
void pendulum(prop_record* p, s32 amplitude, u32 model, f32 saved_scale) {
    // angles[1] is left alone, so a yaw set earlier survives the swing. The two tilts run on
    // separate phases, one through sine and one through cosine, and need not peak together.
    p->phase = prop_angle_add(p->phase, pendulum_step);
    const f32 offset[3] = { sin16(p->phase) * pendulum_reach, 0.0f, cos16(p->phase) * pendulum_reach };
    p->spins[0] = prop_angle_add(p->spins[0], swing_step);
    p->spins[2] = prop_angle_add(p->spins[2], swing_step);
    p->angles[0] = float_to_int(sin16(p->spins[0]) * f32(amplitude));
    p->angles[2] = float_to_int(cos16(p->spins[2]) * f32(amplitude));
    // Worked out on an identity matrix so that turned holds the pivot offset under the tilt alone,
    // free of the current transform. If this push or the next fails, the phases have already moved
    // on and world_matrix keeps its previous contents.
    if (!matrix_push(nullptr)) return;
    matrix_identity();
    prop_rotate(p->angles, prop_turn_yzx);
    f32 turned[3];
    matrix_transform_vector(offset, turned);
    matrix_pop(1);

    if (!matrix_push(nullptr)) return;
    matrix_translate(p->position[0] + offset[0], p->position[1], p->position[2] + offset[2]);
    prop_rotate(p->angles, prop_turn_yzx);
    // Puts the model's own point turned on the pivot, so the tilt swings the model about that
    // point and not about its origin.
    matrix_translate(-turned[0], -turned[1], -turned[2]);
    matrix_scale(swing_scale, swing_scale, swing_scale);
    model_draw(model);
    // Applied after the draw, so it changes the kept matrix and not the visible model.
    if (saved_scale != 1.0f) matrix_scale(saved_scale, saved_scale, saved_scale);
    matrix_get(p->world_matrix);
    matrix_pop(1);
}

} // namespace

void prop_static_until_flag_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (g_event_flags[flag_static_end]) prop_end(p);
    draw_at(p, model_id(p->model), prop_turn_zyx);
}

void prop_swing_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (prop_section_passed(p, prop_swing_section_limit)) prop_end(p);
    // The index picks one of the three hanging objects; another is damaged data.
    if (p->index < 0 || p->index >= s16(path_swing_variants)) {
        wqTrace("props: swinging prop index %d is outside 0..2; ended\n", p->index);
        prop_end(p);
    }
    pendulum(p, swing_amplitude, model_id(prop_swing_model - p->index), 1.0f);
}

void prop_pair_anim_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (prop_section_passed(p, prop_pair_anim_section_limit)) prop_end(p);
    if (flag_is(flag_pair_anim, 1) && p->anim.frame < prop_pair_anim_last_frame) ++p->anim.frame;
    // Drawn from the world's origin: the model carries its own place.
    if (p->anim.frame == 0) {
        if (!matrix_push(nullptr)) return;
        matrix_translate(pair_body[0], pair_body[1], pair_body[2]);
        model_draw(pair_closed_model);
        matrix_pop(1);
        return;
    }
    // Both motions must be loaded before anything is drawn past frame 0, the open body included.
    // The frame has already advanced above, so loading time uses up part of the animation.
    if (!motion_ready(pair_motion_a) || !motion_ready(pair_motion_b)) return;
    if (!matrix_push(nullptr)) return;
    matrix_translate(pair_body[0], pair_body[1], pair_body[2]);
    model_draw(pair_open_model);
    matrix_translate(pair_trees[0], pair_trees[1], pair_trees[2]);
    p->anim.tree = pair_tree_a;
    p->anim.motion = pair_motion_a;
    model_tree_draw(&p->anim);
    // The second tree plays the same frame; its own previous frame is kept in counter 2.
    model_tree_anim second{};
    second.tree = pair_tree_b;
    second.motion = pair_motion_b;
    second.frame = p->anim.frame;
    second.previous_frame = p->counters[2];
    model_tree_draw(&second);
    p->counters[2] = second.previous_frame;
    matrix_pop(1);
}

void prop_anim_on_flag_run(task_header* task) {
    prop_record* p = prop_of(task);
    // Drawing comes before the step, so frame 107 is the last one shown and the step to 108 ends
    // the prop. The frame can advance while the motion is still loading.
    if (motion_ready(p->anim.motion) && matrix_push(nullptr)) {
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        model_tree_draw(&p->anim);
        matrix_pop(1);
    }
    // Only two stages drive the animation; elsewhere it stands until its section limit.
    if (g_stage == anim_stage_a ? flag_is(flag_stage1_anim, 1) : g_stage == anim_stage_b && g_event_flags[flag_stage4_anim])
        ++p->anim.frame;
    if (p->anim.frame >= prop_anim_on_flag_end_frame) {
        if (g_stage == anim_stage_a && g_area != anim_keep_area) g_event_flags[flag_stage1_anim] = 0;
        prop_end(p);
    }
}

void prop_flipbook_run(task_header* task) {
    prop_record* p = prop_of(task);
    // Shows consecutive model ids, the last included: from counter 0 with counters[1] at 3, models
    // m to m + 3 are drawn in four updates, and the step to 4 ends it.
    draw_at(p, model_id(s32(p->model) + p->counters[0]), prop_turn_zyx);
    ++p->counters[0];
    if (p->counters[0] > p->counters[1]) prop_end(p);
}

void prop_world_model_run(task_header*) {
    if (g_script_section == section_world_model_end) task_end_current();
    model_draw(world_model);   // placed in world coordinates by its own data
}

void prop_glow_run(task_header* task) {
    const glow_work* w = task_work<glow_work>(task);
    if (flag_is(flag_glow_end, 1) || g_script_section == section_world_model_end) task_end_current();
    if (!matrix_push(nullptr)) return;
    matrix_translate(w->position[0], w->position[1], w->position[2]);
    matrix_rotate_x(glow_turn);
    matrix_scale(glow_scale, glow_scale, glow_scale);
    model_draw_alpha(glow_model, glow_alpha);
    matrix_pop(1);
}

void prop_drift_on_flag_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (flag_is(flag_drift, 1)) {
        // Tested before the step, so from a counter of 0 the prop makes 301 moves, at counts 0 to
        // 300, and ends on the next flagged update. While the flag is not 1 it is drawn in place,
        // uncounted.
        if (p->counters[0] > prop_drift_frames) prop_end(p);
        p->angles[0] = prop_angle_add(p->angles[0], p->spins[0]);
        p->angles[1] = prop_angle_add(p->angles[1], p->spins[1]);
        for (u32 k = 0; k < 3; ++k) p->position[k] += p->velocity[k];
        ++p->counters[0];
    }
    draw_at(p, model_id(p->model), prop_turn_zyx);
}

void prop_actor_static_run(task_header* task) {
    actor* a = actor_of(task);
    if (flag_is(flag_figures_end, 1)) actor_kill(a);
    g_current_actor = a;
    // The figure is lit by scene light 1 with its own direction in slot 0. Scene light 0 is
    // applied again after the draw so that these settings do not carry over to later models.
    light_apply_scene_light1();
    f32 direction[3] = { 0.0f, 0.0f, -1.0f };
    light_compute_direction(0, 16384, direction, nullptr);
    light_set_slot_direction(0, direction);
    model_update_draw(a->model, a->pos, a->parts);
    light_apply_scene_light0();
}

// Two rows of four, 24 apart in x: figures 0 to 3 stand at x 79, 103, 127 and 151, figures 4 to 7
// at 65, 89, 113 and 137.
void crowd_figure_place(u32 i, f32* x, f32* z) {
    const bool front = i < crowd_figure_count / 2;
    *x = front ? 79.0f + 24.0f * f32(i) : 65.0f + 24.0f * f32(i - crowd_figure_count / 2);
    *z = front ? -9605.0f : -9568.0f;
}

void crowd_figures_set_up(prop_record* p) {
    for (u32 i = 0; i < crowd_figure_count; ++i) crowd_figure_counter(p, i) = s16(p->counters[0]);
}

void crowd_figures_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (flag_is(flag_figures_end, 1)) prop_end(p);
    const f32* eye = camera_displayed_slot().pose.eye;
    const bool ready = motion_ready(p->anim.motion);
    for (u32 i = 0; i < crowd_figure_count; ++i) {
        f32 x, z;
        crowd_figure_place(i, &x, &z);
        s16& counter = crowd_figure_counter(p, i);
        // A counter out of its cycle (damaged) restarts it rather than reading past the motion.
        counter = (counter < 0 || counter >= crowd_counter_wrap) ? 0 : s16(counter + 1);
        // One animation record serves all eight figures, so the frame must be written again before
        // each draw.
        p->anim.frame = counter;
        // The direction from the eye to the figure, converted from radians to 65536 units a turn.
        // The 32768 added below, half a turn, points the figure back at the eye.
        const s32 yaw = float_to_int(wqArcTan2(x - eye[0], z - eye[2]) * 65536.0f / (2.0f * 3.14159265f));
        if (!ready || !matrix_push(nullptr)) continue;
        matrix_translate(x, crowd_figure_height, z);
        matrix_rotate_y(prop_angle_add(yaw, 32768));
        matrix_scale(crowd_scale, crowd_scale, crowd_scale);
        model_tree_draw_scaled(&p->anim, crowd_scale);
        matrix_pop(1);
    }
}

void prop_path_swing_set_up(prop_record* p, s16 parameter) {
    p->phase = wqRand(0, 32767);
    p->spins[0] = wqRand(0, 32767);
    p->spins[2] = wqRand(0, 32767);
    p->index = parameter;
    p->variant = s8(parameter);
    if (parameter < 0 || parameter >= s16(path_swing_variants)) return;   // its first update ends it
    p->angles[1] = parameter == 0 ? path_swing_yaw_0 : path_swing_yaw;
    p->model = path_swing_models[parameter];
}

void prop_path_swing_run(task_header* task) {
    prop_record* p = prop_of(task);
    const s32 v = p->index;
    if (prop_section_passed(p, 0)) {
        // Loading its cargo counted the carrier as one enemy: it takes that back as it goes.
        if (v >= 0 && v < s32(path_swing_variants) && g_enemy_count > 0) --g_enemy_count;
        prop_end(p);
    }
    if (v < 0 || v >= s32(path_swing_variants)) {
        wqTrace("props: path swing variant %d is outside 0..2; ended\n", v);
        prop_end(p);
    }
    path_sample at;
    // amplitude serves here as the path time travelled, not as a swing size. If the path cannot be
    // evaluated, the last position stays and the prop swings there.
    if (path_eval(path_swing_first_path + u32(v), path_swing_start[v] + p->amplitude, &at)) {
        p->position[0] = at.x, p->position[1] = at.y, p->position[2] = at.z;
    }
    // Counts 1..25 pick speeds 0..4; a count outside them keeps to the nearest.
    s32 row = (p->count - 1) / path_swing_count_step;
    // Count 7 gives (7 - 1) / 6 = row 1, count 25 gives row 4, and count 31 gives 5, which is
    // pulled back to 4.
    row = row < 0 ? 0 : row >= s32(std::size(path_swing_speed)) ? s32(std::size(path_swing_speed)) - 1 : row;
    // Variant 0 at row 0 gains 269 / 200 = 1.345 per update, first used by the next evaluation.
    p->amplitude += path_swing_length[v] / path_swing_speed[row];
    pendulum(p, path_swing_amplitude, model_id(p->model), path_swing_saved_scale);
}

void prop_preload_run(task_header* task) {
    res_request_model(g_game_mode == 0 ? preload_story_model : preload_other_model);
    prop_end(prop_of(task));
}
