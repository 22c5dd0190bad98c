/*
 * Builds and runs the props that dress the stage. Creators place whole sets or pairs from built-in
 * tables, while the shared set-up fills in one prop by its kind. Each prop behaviour then checks
 * the section limit, picks its model, draws it between a matrix push and pop, and steps the
 * counters, angles or phase kept in its record for the next run. Two paths rewrite loaded model
 * vertices in place instead: the cloth wave on each run, and the texture preparation once per
 * model. The preparation is a plain task that finally swaps its own update function for the car's
 * scroll.
 */
#include "scenery_props.h"

#include <cstring>
#include <iterator>

#include "camera_paths.h"
#include "camera_slots.h"
#include "float_to_int.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_vertex_walk.h"
#include "point_lights.h"
#include "prop_kinds.h"
#include "prop_services.h"
#include "render_states.h"
#include "scenery_sets.h"
#include "stage_services.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr u32 mode_no_alt_lights = 3;
// An end or show moment is a path and frame pair that path_at compares for equality.
constexpr u32 static_end_path = 63;
constexpr s32 static_end_frame = 150;
constexpr u32 cycle_end_path = 148;
constexpr s32 cycle_end_frame = 470;
constexpr u32 flags_end_area = 14;
constexpr u32 flags_show_path = 58;
constexpr s32 flags_show_frame = 500;

constexpr u32 loop_model_first = 5026, loop_model_count = 10;
// Angles count 65536 to a turn, so a step of 0x80 takes a wheel round in 512 runs.
constexpr s32 wheel_turn = -0x80;
constexpr f32 wheel_offset[3] = { 17.0f, -5.0f, 0.0f };

// Gives ids 5869..5892. The place below is the base to which each slot's drawn x and y are added.
constexpr u32 flame_model_first = 5869, flame_model_count = 24;
constexpr f32 flame_place[3] = { -995.0f, -12.0f, -2970.7f };
constexpr f32 flame_scale = 0.2f;

constexpr u32 fire_flame_first = 2980, fire_smoke_first = 5070, fire_smoke_count = 15;
constexpr u32 cycle_flame_first = 6252, cycle_flame_count = 7;

f32 sin16(s32 a) { return wqSin(angle_to_radians(a)); }
s32 draw() { return wqRand(0, 32767); }
// A negative id would become a huge number when made unsigned, so zero and below all become 0.
u32 model_id(s32 id) { return id > 0 ? u32(id) : 0; }

// The alt-light draw of the static props: the point lights light them, except in game mode 3.
void draw_lit(u32 model) {
    if (g_point_lights_on && g_game_mode != mode_no_alt_lights) model_draw_alt_lights(model);
    else model_draw(model);
}

// True on that one frame only; anything that must last beyond it has to be latched by the caller,
// as the flag group does.
bool path_at(u32 path, s32 frame) { return g_camera_path_id == path && g_camera_path_frame == frame; }

// A prop of a set, as the generic constructor makes one, at a place of the set's table.
prop_record* set_member(const actor* spawner, task_update_fn update, const f32 place[3]) {
    // Fills only what the members of a set share. Model, angles and index are left to the creator,
    // which stops at the first null and leaves the members already made in place.
    prop_record* p = prop_new(update);
    if (!p) return nullptr;   // the task heap traced it
    std::memcpy(p->position, place, sizeof p->position);
    p->value = s16(prop_spawn_value(spawner));
    p->section = u8(g_script_section);
    p->section_changes = 0;
    p->scale[0] = p->scale[1] = p->scale[2] = 1.0f;
    return p;
}

// Offsets run from 0 to one below the range. The height factor is 0.80 to 1.20 in steps of 0.01: a
// remainder of 40 gives 0.4 + 0.8.
void flame_slot_draw_new(prop_record* p, u32 k, s32 x_range, s32 y_range) {
    p->segment_positions[k][0] = f32(draw() % x_range);
    p->segment_positions[k][1] = f32(draw() % y_range);
    p->segment_positions[k][2] = f32(draw() % 41) / 100.0f + 0.8f;
}

// ---- kind 3's rules, one per model of uv_prep_models ----

struct uv_rule {
    // Travels through the vertex walk as its context pointer: slot and stage choose the rule, and
    // the count comes back in it.
    u32 slot;
    bool fine;   // stage 14
    u32 changed;
};

// Sets the lowest bit of the float's pattern, which moves the value by one smallest step at most:
// 0.5 (0x3F000000) becomes 0x3F000001. Copying the bytes avoids reading a float through an integer
// pointer.
f32 marked(f32 v) {
    u32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits |= 1u;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Adds its bit to the pass word and keeps the others, but replaces the second colour outright.
void uv_part(model_part_header* part, void*) {
    part->pass[2] |= uv_prep_part_mark;
    part->second_colour = uv_prep_part_colour;
}

// Our texture values are floats: the scale applies as it is, and the rounding the integer form
// needed has nothing to round.
void uv_vertex(model_vertex* v, void* context) {
    // Divides in place, so a second walk over the same model would shrink the values again; the
    // task's prepared flags prevent that. For slot 0, a pair of (0.9, 0.9) becomes about (0.3,
    // 0.6), or (0.3, 0.3) with the fine rule.
    uv_rule& r = *static_cast<uv_rule*>(context);
    switch (r.slot) {
    case 0:
        v->u /= 3.0f;
        v->v = marked(r.fine ? v->v / 3.0f : v->v / 1.5f);
        break;
    case 1:
    // Unlike slot 0, these two keep their u outside the fine stage.
    case 2:
        if (r.fine) v->u /= 3.0f;
        v->v = marked(r.fine ? v->v / 3.0f : v->v / 1.5f);
        break;
    default:
        // Outside the fine stage the last model's vertices stay as they are and are not counted,
        // though its parts have still been marked.
        if (!r.fine) return;
        v->u /= 3.0f;
        v->v = marked(v->v);
        break;
    }
    ++r.changed;
}

struct wave {
    u32 k;
    s32 phase;
    u32 moved;
};

// Sets z from x alone and leaves x unchanged, so repeated waves replace each other and never build
// up. The swing grows with the distance from x = 0, to a tenth of x at most. With k = 1, x = 10
// and phase 0 the angle is (5 - 10) * 512 = -2560, about -14 degrees, and z becomes about 0.24.
void wave_vertex(model_vertex* v, void* context) {
    wave& w = *static_cast<wave*>(context);
    const s32 t = float_to_int(v->x);
    // Vertices whose x converts to 0 keep their z, which holds the cloth's edge still.
    if (t == 0) return;
    // The 64-bit sum leaves room for a large x; the mask below then wraps negative angles into one
    // turn, -2560 to 62976.
    const s64 turn = (s64(5 * s32(w.k)) - s64(t)) * 512 + s64(w.phase);
    v->z = -v->x * 0.1f * sin16(s32(u64(turn) & 0xFFFFu));
    ++w.moved;
}

} // namespace

void scenery_prop_set_up(prop_record* p, s32 kind, const actor* spawner) {
    const s16 parameter = prop_spawn_parameter(spawner);
    switch (kind) {
    case 6:
        p->model = flipbook_first_kind6;
        // The two flipbook kinds fix this value themselves and ignore the placement's parameter.
        p->value = 1;
        break;
    case 10:
        p->model = flipbook_first_kind10;
        p->value = 2;
        break;
    case 12:
        p->value = parameter;
        p->scale[0] = p->scale[1] = p->scale[2] = 1.0f;
        break;
    case 31:
        p->value = parameter;
        p->scale[0] = p->scale[1] = p->scale[2] = 1.0f;
        p->counters[1] = s32(spawner->angle_z);   // the end count
        break;
    case 36:
        // The first places spread over 0..8 by 0..10; later ones, drawn as a flame burns out, keep
        // to 0..6 by 0..4.
        for (u32 k = 0; k < flame_slot_count; ++k) flame_slot_draw_new(p, k, 9, 11);
        break;
    case 51:
    case 53:
        // No scale is set here because the behaviours of these two kinds do not apply one.
        p->value = parameter;
        break;
    default:
        break;
    }
}

void prop_create_static_set(actor* spawner) {
    const s16 variant = prop_spawn_parameter(spawner);
    if (variant < 0 || variant >= s16(static_set_count)) {
        wqTrace("props: static set %d is outside 0..5; nothing made\n", variant);
        return;
    }
    const static_set_row* rows = static_set_rows[variant];
    for (u32 i = 0; i < static_set_sizes[variant]; ++i) {
        const static_set_row& r = rows[i];
        const f32 place[3] = { r.x, r.y, r.z };
        prop_record* p = set_member(spawner, prop_static_run, place);
        if (!p) return;
        p->index = variant;
        p->angles[0] = r.angle_x, p->angles[1] = r.yaw, p->angles[2] = r.angle_z;
        // Only the last variant stretches its rows, each by the entry of the same index: row 0
        // gets 0.6.
        if (u32(variant) == static_set_scaled_variant) p->scale[2] = static_set_z_scales[i];
        p->counters[0] = s32(i);
        p->model = r.model;
    }
}

void prop_create_static_pair(actor* spawner) {
    const s32 yaw = s32(spawner->angle_y);
    f32 turned[2][3];
    // The matrix stack serves only as a calculator here: both offsets are turned by the
    // placement's yaw, and the stack is restored before any prop is made.
    if (!matrix_push(nullptr)) return;
    matrix_identity();
    matrix_rotate_y(yaw);
    for (u32 i = 0; i < 2; ++i) matrix_transform_vector(static_pair_points[i], turned[i]);
    matrix_pop(1);
    for (u32 i = 0; i < 2; ++i) {
        const f32 place[3] = { spawner->pos[0] + turned[i][0], spawner->pos[1] + turned[i][1], spawner->pos[2] + turned[i][2] };
        prop_record* p = set_member(spawner, prop_static_run, place);
        if (!p) return;
        p->model = static_pair_models[i];
        // The second model faces the opposite way, half a turn from the first.
        p->angles[1] = i == 0 ? yaw : prop_angle_add(yaw, 0x8000);
    }
}

void prop_create_wheel_set(actor* spawner) {
    for (u32 i = 0; i < wheel_count; ++i) {
        prop_record* p = set_member(spawner, prop_wheel_run, wheel_places[i]);
        if (!p) return;
        // The index decides the wheel's model, its turning axis and whether it is drawn.
        p->index = s16(i);
    }
}

void prop_static_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    if (path_at(static_end_path, static_end_frame)) prop_end(p);
    if (!matrix_push(nullptr)) return;
    // The z velocity acts as a plain offset from the position here and is not accumulated.
    matrix_translate(p->position[0], p->position[1], p->position[2] + p->velocity[2]);
    prop_rotate(p->angles, prop_turn_zyx);
    // Scaling comes last in the chain, so it stretches the model along its own axes before the
    // turn.
    matrix_scale(p->scale[0], p->scale[1], p->scale[2]);
    draw_lit(model_id(p->model));
    matrix_pop(1);
}

// Differs from prop_static_run in its turn order, in applying no scale and in having no scripted
// end moment.
void prop_static_offset_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    if (!matrix_push(nullptr)) return;
    matrix_translate(p->position[0], p->position[1], p->position[2] + p->velocity[2]);
    prop_rotate(p->angles, prop_turn_yzx);
    draw_lit(model_id(p->model));
    matrix_pop(1);
}

void prop_flipbook_loop_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    // Loop ends must be resolved before gaps, since a loop may land on a gap: 4296 goes back to
    // 4247, which the second pass moves on to 4249. The other way round, 4247 itself would be
    // drawn.
    for (const flipbook_step& s : flipbook_loops)
        if (p->model == s.from) p->model = s.to;
    for (const flipbook_step& s : flipbook_gaps)
        if (p->model == s.from) p->model = s.to;
    if (matrix_push(nullptr)) {
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        matrix_rotate_y(p->angles[1]);
        model_draw(model_id(p->model));
        matrix_pop(1);
    }
    // The stored id may now name a gap or a loop's end; the next run resolves it before drawing.
    ++p->model;
}

void prop_loop_model_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    if (!matrix_push(nullptr)) return;
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    matrix_rotate_y(p->angles[1]);
    // The shared frame count picks one of ids 5026..5035, so all props of this kind show the same
    // step.
    model_draw(loop_model_first + g_frame_count % loop_model_count);
    matrix_pop(1);
}

void prop_wheel_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    if (p->index < 0 || p->index >= s16(wheel_count)) {
        wqTrace("props: wheel %d is outside 0..7; ended\n", p->index);
        prop_end(p);
    }
    const u32 i = u32(p->index);
    if (wheel_turns_yaw(i)) p->angles[1] = prop_angle_add(p->angles[1], wheel_turn);
    else p->angles[0] = prop_angle_add(p->angles[0], wheel_turn);
    // An undrawn wheel has still turned above. Testing it before the push matters: once pushed,
    // this return would skip the pop.
    if (!wheel_drawn(i) || !matrix_push(nullptr)) return;
    // The offset is added before the rotation, so it stays along the stage's axes and does not
    // swing round with the wheel.
    matrix_translate(p->position[0] + wheel_offset[0], p->position[1] + wheel_offset[1], p->position[2] + wheel_offset[2]);
    prop_rotate(p->angles, prop_turn_zyx);
    model_draw(u32(wheel_model_first) + i);
    matrix_pop(1);
}

void prop_frame_cycle_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    if (path_at(cycle_end_path, cycle_end_frame)) prop_end(p);
    if (matrix_push(nullptr)) {
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        prop_rotate(p->angles, prop_turn_zyx);
        matrix_scale(p->scale[0], p->scale[1], p->scale[2]);
        // Stage 0's inner rooms draw it over what stands behind; stage 2's lamps carry two flames.
        const bool no_depth = g_stage == 0 && (g_area == 14 || g_area == 16);
        // The same flag guards both override calls, so each 0 is followed by its -1 after this one
        // draw.
        if (no_depth) render_override_depth_write(0);
        model_draw(model_id(s32(p->model) + p->counters[0]));
        if (no_depth) render_override_depth_write(-1);
        if (g_stage == 2 && (g_area == 11 || g_area == 15)) {
            const u32 flame = cycle_flame_first + g_frame_count_b % cycle_flame_count;
            // These moves build on the prop's own matrix, so its position, angles and scale carry
            // over to the flames. The second flame also inherits the first one's drop, then turns
            // half round and shifts by 3 to stand back to back with it.
            matrix_translate(0.0f, -55.125f, 0.0f);
            render_set_model_layer(10);
            model_draw(flame);
            matrix_rotate_y(0x8000);
            matrix_translate(0.0f, 0.0f, -3.0f);
            render_set_model_layer(9);
            model_draw(flame);
            render_set_model_layer(8);
        }
        matrix_pop(1);
    }
    ++p->counters[0];
    // The end count is itself shown: with 5 the cycle runs 0..5, six models. An end count of 0
    // holds the first model.
    if (p->counters[0] > p->counters[1]) p->counters[0] = 0;
}

// Each slot's timer falls by one a run. The flame is hidden while it is above 0, burns from 0 down
// to -12, then gets a new place and a new wait of 0..30. A wait of 5 hides it for four runs and
// then shows it for thirteen.
void prop_flames_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    const u32 model = flame_model_first + g_frame_count_b % flame_model_count;
    for (u32 k = 0; k < flame_slot_count; ++k) {
        s32& timer = p->counters[k];
        const f32* slot = p->segment_positions[k];
        --timer;
        if (timer < 1 && matrix_push(nullptr)) {
            matrix_translate(slot[0] + flame_place[0], slot[1] + flame_place[1], flame_place[2]);
            // Only the height varies: 0.2 times 0.80..1.20 gives 0.16..0.24.
            matrix_scale(flame_scale, slot[2] * flame_scale, flame_scale);
            model_draw(model);
            matrix_pop(1);
        }
        if (timer < flame_burn_end) {
            timer = draw() % 31;
            flame_slot_draw_new(p, k, 7, 5);
        }
    }
}

void prop_fire_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    if (matrix_push(nullptr)) {
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        prop_rotate(p->angles, prop_turn_zyx);
        model_draw(model_id(p->model));
        matrix_pop(1);
    }
    // The flame and smoke belong to these two areas; elsewhere the model alone is drawn.
    if (g_area != 4 && g_area != 5) return;
    const f32* eye = camera_displayed_slot().pose.eye;
    // Turns the flat flame and smoke toward the displayed camera about the vertical only. An eye
    // straight along +z gives 0, one along +x a quarter turn, 16384.
    const s32 yaw = float_to_int(wqArcTan2(eye[0] - p->position[0], eye[2] - p->position[2]) * 65536.0f / (2.0f * 3.14159265f));
    if (matrix_push(nullptr)) {
        matrix_translate(p->position[0], p->position[1] + 8.0f, p->position[2]);
        matrix_rotate_y(yaw);
        // Shifts the flame along its turned z axis, toward the eye and in front of the smoke,
        // which gets no such shift.
        matrix_translate(0.0f, 0.0f, 12.0f);
        matrix_scale(7.0f, 7.0f, 7.0f);
        model_draw(fire_flame_first + (g_frame_count_b & 7));
        matrix_pop(1);
    }
    // Smoke is drawn without writing depth, so it does not hide what is drawn behind it later.
    render_override_depth_write(0);
    if (matrix_push(nullptr)) {
        matrix_translate(p->position[0], p->position[1] + 5.0f, p->position[2]);
        matrix_rotate_y(yaw);
        matrix_scale(1.5f, 2.0f, 1.0f);
        model_draw(fire_smoke_first + g_frame_count_b % fire_smoke_count);
        matrix_pop(1);
    }
    render_override_depth_write(-1);
}

// Changes the loaded model itself, so every flag that draws this id takes the same shape.
u32 flag_wave_cloth(u32 model_id, u32 k, s32 phase) {
    wave w{ k, phase, 0 };
    model_vertex_walk_loaded(model_id, { nullptr, wave_vertex, &w });
    return w.moved;
}

void prop_flag_wave_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    if (g_area == flags_end_area) task_end_current();
    // Latches: nothing in this behaviour clears it, so the late flags stay once shown.
    if (path_at(flags_show_path, flags_show_frame)) flag_wave_show_all(p) = 1;
    const auto draw_flag = [](u32 model, f32 x, f32 z, s32 yaw) {
        if (!matrix_push(nullptr)) return;
        matrix_translate(x, flag_group_height, z);
        matrix_rotate_y(yaw);
        model_draw(model);
        matrix_pop(1);
    };
    for (u32 i = 0; i < flag_group_count; ++i) {
        const bool late = i < flag_group_late;
        if (late && !flag_wave_show_all(p)) continue;
        draw_flag(u32(flag_group_models[i]), flag_group_places[i][0], flag_group_places[i][1],
                  late ? flag_group_yaw_late : flag_group_yaw_early);
    }
    for (const flag_pole_place& pole : flag_pole_places) draw_flag(u32(flag_pole_model), pole.x, pole.z, pole.yaw);
    // Waves the four shared cloth models once each, however many flags draw them, and after this
    // run's draw calls. The phase moves 0x200 per cloth, 0x800 a run, so a full cycle takes 32
    // runs. With the 5 * k term, each cloth runs 3072 ahead of the one before.
    for (u32 k = 0; k < flag_cloth_count; ++k) {
        flag_wave_cloth(u32(flag_group_models[0]) + k, k, p->phase);
        p->phase = (p->phase + 0x200) & 0xFFFF;
    }
}

// ---- kind 3 ----

u32 uv_prep_model(u32 slot, u8* data, u32 size) {
    if (slot >= uv_prep_model_count) return 0;
    uv_rule r{ slot, g_stage == uv_prep_stage, 0 };
    model_vertex_walk(data, size, { uv_part, uv_vertex, &r });
    return r.changed;
}

void prop_create_uv_prep(actor*) {
    task_header* t = task_create(prop_uv_prep_run, task_size_with<uv_prep_work>());
    // The work must start zeroed, because the prepared flags and their count are read on the first
    // run.
    if (t) task_clear_work(t);   // the task heap traced a failure
}

void prop_uv_prep_run(task_header* task) {
    uv_prep_work& w = *task_work<uv_prep_work>(task);
    std::memcpy(w.position, camera_displayed_slot().pose.eye, sizeof w.position);
    for (u32 i = 0; i < uv_prep_model_count; ++i) {
        const u32 id = uv_prep_models[i];
        // Models may load on different runs; each is prepared on the first run that finds it
        // loaded, and only once.
        if (w.prepared[i] || !model_slot_loaded(id)) continue;
        w.prepared[i] = 1;
        ++w.prepared_count;
        uv_prep_model(i, model_get_handle(id), model_get_size(id));
    }
    // Checked after the whole loop, so three models suffice but a fourth already loaded is
    // prepared too.
    if (w.prepared_count < s32(uv_prep_enough)) return;
    w.scroll = car_scroll_work{};
    // In the fine stage the reference x and z stay at the zeros just set.
    if (g_stage != uv_prep_stage) {
        path_sample at;
        path_eval(uv_prep_reference_path, 0.0f, &at);   // zeros while the path is not loaded
        w.scroll.reference[0] = at.x;
        w.scroll.reference[2] = at.z;
    }
    w.scroll.reference[1] = uv_prep_eye_height;
    // Must come last: later updates go to the scroll, which needs the filled hand-over block.
    task->update = car_texture_scroll_run;
}
