// The thrown object from its first update to its end: held in the holder's hands, let go or
// dropped, in flight, stuck on the screen, broken, knocked aside.
#include "thrown_object.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "actor_registry.h"
#include "angle_math.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "event_tables.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "player_records.h"
#include "prop_services.h"
#include "scripted_props.h"
#include "screen_tests.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "typing_records.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "thrown_object_math.h"

const thrown_kind thrown_kinds[thrown_kind_count] = {
    { 4, 513, 4.5f, 3.5f, 3.3f, 2.5f, 4.0f, 0x1d16a9, 0x2216a9, 2, { 6844, 6846, 0 } },
    { 18, 502, 8.0f, 8.0f, 5.0f, 5.0f, 7.5f, 0x1816a9, 0x1616a9, 3, { 2698, 2699, 2702 } },
    { 0, 0, 5.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0xe16a9, 0xf16a9, 1, { 973, 0, 0 } },
};

namespace {

constexpr f32 gravity = -0.027222222f;
constexpr u32 flag_spared = thrown_flag_spared;
constexpr u32 flag_out_of_play = actor_killed;
constexpr u32 flag_holder_reversed = 0x1000000;
constexpr u32 cue_bounce = 0x1916a9;
constexpr u32 cue_head = 0x1d16a9;
constexpr s32 stuck_frames = 90;
constexpr s32 blink_below = 61;
constexpr u32 hand_part_a = 5, hand_part_b = 8, head_part = 2;
constexpr f32 arrival_depth = -15.0f;

actor& head_of(thrown_object* o) { return o->prop.head; }
const camera_slot& cam() { return camera_displayed_slot(); }

// Players' tables are indexed only by 0 or 1.
bool side_valid(s32 side) { return side == 0 || side == 1; }
void untarget(thrown_object* o) {
    if (side_valid(o->victim)) g_player_targeted[o->victim] = 0;
}

void word_show(actor& a) { a.word_class |= word_class_always_active; }
void word_hide(actor& a) { a.word_class &= ~word_class_always_active; }

void set_view_pos_from(actor& a, const f32 m[16]) {
    std::memcpy(a.matrix, m, sizeof a.matrix);
    a.view_pos[0] = m[12], a.view_pos[1] = m[13], a.view_pos[2] = m[14];
}

// The collision body sits at the world point of the view position.
void register_body(actor& a) {
    thrown_apply_point(camera_displayed_world(), a.view_pos, a.hit_pos);
    std::memcpy(a.aim_point, a.view_pos, sizeof a.aim_point);
    collide_register_body(&a);
}

// Every way out of play: an object that entered the nearest-actor list is in the camera's focus
// table until the next rebuild, which comes after the camera has read the table again.
void leave_play(thrown_object* o) {
    actor_focus_slot_release(&o->prop.head);
    prop_end(&o->prop);
}

void keep_prev_view(actor& a) { std::memcpy(a.prev_view_pos, a.view_pos, sizeof a.prev_view_pos); }

void enter_focus(actor& a) {
    std::memcpy(a.ground_pos, a.pos, sizeof a.ground_pos);
    actor_focus_list_add(&a);
}

// From the view: translate to the world position, turn Z, Y, X, draw; the view position is the
// matrix's translation.
void draw_from_view(thrown_object* o) {
    actor& a = head_of(o);
    if (!matrix_push(cam().view)) return;
    matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
    thrown_rotate_zyx(a);
    if (o->model > 0) model_draw(u32(o->model));
    set_view_pos_from(a, matrix_top());
    matrix_pop(1);
}

// The rest of a flight frame after the draw: off screen ends the object.
void end_off_screen_or_register(thrown_object* o) {
    actor& a = head_of(o);
    if (!sphere_on_screen(a)) {
        untarget(o);
        leave_play(o);
        return;
    }
    register_body(a);
    thrown_shot_check(o);
}

// World placement from the view placement on top of the stack: position and angles.
void world_from_top(actor& a) {
    if (!matrix_push(nullptr)) return;
    matrix_multiply_right(camera_displayed_world());
    matrix_get_position(a.pos);
    s32 x, y, z;
    math_matrix_to_angles_zyx(&x, &y, &z);
    a.angle_x = u32(x), a.angle_y = u32(y), a.angle_z = u32(z);
    matrix_pop(1);
}

// The vector turned by the holder's angles X, Z, Y (a freed holder has none).
void turn_by_holder(const actor* holder, const f32 in[3], f32 out[3]) {
    f32 m[16];
    thrown_build_turn(m, holder ? s32(holder->angle_x) : 0, holder ? s32(holder->angle_z) : 0,
                      holder ? s32(holder->angle_y) : 0, thrown_order_xzy);
    thrown_apply_vector(m, in, out);
}

bool read_throw_record(u32 list, thrown_throw_record* out) {
    if (list == 0) return false;
    const u32 base = list & ~3u, skew = list - base;
    const u32* w = event_words_at(base, (skew + u32(sizeof *out) + 3) / 4);
    if (!w) return false;
    std::memcpy(out, reinterpret_cast<const u8*>(w) + skew, sizeof *out);
    return true;
}

bool release_mode_valid(s32 mode) { return mode >= 3 && mode <= 5; }

// Becomes stuck on the screen: the placement in view space, 90 frames.
void become_stuck(thrown_object* o) {
    actor& a = head_of(o);
    f32 m[16];
    if (matrix_push(nullptr)) {
        matrix_identity();
        matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
        thrown_rotate_zyx(a);
        matrix_multiply_right(cam().view);
        matrix_get(m);
        s32 x, y, z;
        math_matrix_to_angles_zyx(&x, &y, &z);
        matrix_pop(1);
        a.pos[0] = m[12], a.pos[1] = m[13], a.pos[2] = m[14];
        a.angle_x = u32(x), a.angle_y = u32(y), a.angle_z = u32(z);
    }
    o->stuck_left = stuck_frames;
    a.task.update = thrown_stuck_run;
}

void step_motion(actor& a) {
    for (u32 k = 0; k < 3; ++k) a.pos[k] += a.vel[k];
    a.vel[1] += a.accel[1];
}

// The orientation turned by the spin (z step about the spin axis) and the x step about X.
void spin_orientation(thrown_object* o) {
    actor& a = head_of(o);
    if (!matrix_push(nullptr)) return;
    matrix_identity();
    thrown_rotate_zyx(a);
    if (o->spin_axis[0] != 0.0f || o->spin_axis[1] != 0.0f || o->spin_axis[2] != 0.0f)
        matrix_rotate_axis(o->spin_axis, o->steps[2]);
    matrix_rotate_x(o->steps[0]);
    s32 x, y, z;
    math_matrix_to_angles_zyx(&x, &y, &z);
    a.angle_x = u32(x), a.angle_y = u32(y), a.angle_z = u32(z);
    matrix_pop(1);
}

void hold_common_tail(thrown_object* o) {
    actor& a = head_of(o);
    set_view_pos_from(a, matrix_top());
    register_body(a);
    thrown_shot_check(o);
}

// A held object (or one the holder just dropped) shows its word only while on screen.
void word_by_screen(actor& a) {
    if (sphere_on_screen(a)) {
        if (!(a.word_class & word_class_word_off)) word_show(a);
    } else {
        word_hide(a);
    }
}

} // namespace

void prop_path_init(task_header* task) {
    thrown_object* o = thrown_of(task);
    actor& a = head_of(o);
    thrown_throw_record r{};
    if (!read_throw_record(o->list, &r) || r.kind >= thrown_kind_count || (r.hold != 1 && r.hold != 2)) {
        wqTrace("thrown object: the throw record at %08x is not in the event data or names kind %u, hold %u; it ends\n",
                o->list, r.kind, r.hold);
        untarget(o);
        prop_end(&o->prop);
        return;
    }
    const actor* holder = actor_ref_get(o->holder);
    o->linked = holder ? holder->leader : actor_ref{};
    const thrown_kind& k = thrown_kinds[r.kind];
    o->kind = r.kind;
    o->model = k.models[k.hit_points - 1];
    a.radius = k.radius;
    a.height = k.height;
    a.hp = a.hp_initial = k.hit_points;
    // The holder may have reached its release frame (and written the mode) before this first
    // update, which runs after the holder's in the same frame: only an unwritten word is held.
    if (o->path_block[thrown_path_release] == 0) o->path_block[thrown_path_release] = thrown_release_held;
    std::memcpy(a.pos, r.position, sizeof a.pos);
    a.angle_x = a.angle_y = a.angle_z = 0;
    std::memcpy(a.vel, r.launch, sizeof a.vel);
    a.accel[1] = gravity;
    std::memcpy(o->steps, r.steps, sizeof o->steps);
    a.focus_side = -1;
    task->update = scripted_prop_table[r.hold];
}

void thrown_hold_placement(const actor& holder, f32 hand_offset, thrown_placement* out) {
    const f32* ma = holder.parts[hand_part_a].bone_matrix;
    const f32* mb = holder.parts[hand_part_b].bone_matrix;
    f32 pa[3], pb[3];
    for (u32 c = 0; c < 3; ++c) {
        pa[c] = ma[12 + c] + hand_offset * ma[4 + c];
        pb[c] = mb[12 + c] + hand_offset * mb[4 + c];
        out->pos[c] = (pa[c] + pb[c]) * 0.5f;
    }
    s32 yaw, roll;
    math_vector_to_angles_yz(pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2], &yaw, &roll);
    // Each hand's twist about the line: its +Y axis with the line's yaw and roll taken out.
    f32 undo[16];
    thrown_build_turn(undo, 0, -yaw, -roll, thrown_order_zy);
    s32 twist[2];
    const f32* axes[2] = { ma + 4, mb + 4 };
    for (u32 h = 0; h < 2; ++h) {
        f32 v[3];
        thrown_apply_vector(undo, axes[h], v);
        twist[h] = angle_from_radians(std::atan2(v[2], v[1]));
    }
    const s32 diff = s16(u16(u32(twist[1] - twist[0])));
    out->angle[0] = s32(u32(twist[0]) + u32(diff / 2) + 32768u);
    out->angle[1] = yaw;
    out->angle[2] = roll;
}

void thrown_hold_two_hands(task_header* task) {
    thrown_object* o = thrown_of(task);
    actor& a = head_of(o);
    actor* holder = actor_ref_get(o->holder);
    if (holder) thrown_hold_placement(*holder, -4.0f, &o->last_hold);
    const thrown_placement h = o->last_hold;
    if (!matrix_push(nullptr)) return;
    matrix_identity();
    matrix_translate(h.pos[0], h.pos[1], h.pos[2]);
    matrix_rotate_y(h.angle[1]);
    matrix_rotate_z(h.angle[2]);
    matrix_rotate_x(h.angle[0]);
    matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
    matrix_rotate_x(s32(a.angle_x));
    matrix_rotate_z(s32(a.angle_z));
    matrix_rotate_y(s32(a.angle_y));
    if (o->model > 0) model_draw(u32(o->model));
    if (!holder || (holder->flags & flag_out_of_play)) {
        thrown_drop(o, h);
    } else if (o->path_block[thrown_path_release] != thrown_release_held) {
        thrown_release(o);
    }
    hold_common_tail(o);
    matrix_pop(1);
    keep_prev_view(a);
    word_by_screen(a);
}

void thrown_hold_one_hand(task_header* task) {
    thrown_object* o = thrown_of(task);
    actor& a = head_of(o);
    actor* holder = actor_ref_get(o->holder);
    if (!matrix_push(nullptr)) return;
    if (holder) {
        matrix_set(holder->parts[hand_part_a].bone_matrix);
        matrix_translate(-0.5f, -2.0f, 0.0f);
        matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
        matrix_rotate_x(s32(a.angle_x));
        matrix_rotate_z(s32(a.angle_z));
        matrix_rotate_y(s32(a.angle_y));
    } else {
        matrix_set(a.matrix);   // a holder freed since the last frame: where it was held then
    }
    if (o->model > 0) model_draw(u32(o->model));
    if (!holder || (holder->flags & flag_out_of_play)) {
        // A holder gone from under a one-hand hold drops the object where it is.
        thrown_placement h{};
        matrix_get_position(h.pos);
        math_matrix_to_angles_zyx(&h.angle[0], &h.angle[1], &h.angle[2]);
        thrown_drop(o, h);
    } else if (o->path_block[thrown_path_release] != thrown_release_held) {
        thrown_release(o);
    }
    hold_common_tail(o);
    matrix_pop(1);
    keep_prev_view(a);
}

void thrown_release(thrown_object* o) {
    actor& a = head_of(o);
    const actor* holder = actor_ref_get(o->holder);
    a.flags &= ~flag_spared;
    word_show(a);
    world_from_top(a);
    std::memcpy(o->prev_world, a.pos, sizeof o->prev_world);
    enter_focus(a);
    s32 mode = o->path_block[thrown_path_release];
    if (!release_mode_valid(mode)) {
        wqTrace("thrown object: release mode %d is not 3..5; it falls as a bouncing throw\n", mode);
        mode = 5;
    }
    const f32 t = a.vel[0], g = a.vel[1];
    if (mode == 4 && t > 0.0f) {
        f32 off = 0.0f;
        if (g_typist_count != 1 && side_valid(o->victim)) off = f32(2 * o->victim - 1) * 3.0f;
        const f32 local[3] = { off, 0.0f, arrival_depth };
        f32 target[3];
        thrown_apply_point(camera_displayed_world(), local, target);
        s32 pitch, yaw;
        math_vector_to_angles_yx(target[0] - a.pos[0], target[1] - a.pos[1], target[2] - a.pos[2], &pitch, &yaw);
        const f32 dx = target[0] - a.pos[0], dz = target[2] - a.pos[2];
        const f32 d = std::sqrt(dx * dx + dz * dz);
        a.accel[1] = g;
        f32 m[16];
        thrown_build_turn(m, 0, yaw, 0, thrown_order_xzy);
        const f32 fwd[3] = { 0.0f, 0.0f, d / t };
        thrown_apply_vector(m, fwd, a.vel);
        a.vel[1] = (target[1] - a.pos[1]) / t - t * g * 0.5f;
    } else {
        // An aimed throw without flight frames cannot reach its point: it takes the bounce
        // release instead.
        if (mode == 4) mode = 5;
        const f32 v[3] = { a.vel[0], a.vel[1], a.vel[2] };
        turn_by_holder(holder, v, a.vel);
        if (mode == 5) o->spin_axis[0] = 0.0f, o->spin_axis[1] = 0.0f, o->spin_axis[2] = 1.0f;
    }
    o->path_block[thrown_path_release] = mode;
    a.task.update = scripted_prop_table[u32(mode)];
}

void thrown_drop(thrown_object* o, const thrown_placement& h) {
    actor& a = head_of(o);
    const actor* holder = actor_ref_get(o->holder);
    a.flags &= ~flag_spared;
    if (g_stage == 1 && g_area == 6 && g_script_section == 2) {
        a.word_class = (a.word_class | word_class_word_off) & ~word_class_always_active;
    } else {
        word_show(a);
    }
    world_from_top(a);
    std::memcpy(o->prev_world, a.pos, sizeof o->prev_world);
    enter_focus(a);
    f32 hm[16];
    thrown_build_turn(hm, h.angle[0], h.angle[1], h.angle[2], thrown_order_yzx);
    const f32 z_axis[3] = { 0.0f, 0.0f, 1.0f };
    f32 view_dir[3], dir[3];
    thrown_apply_vector(hm, z_axis, view_dir);
    thrown_apply_vector(camera_displayed_world(), view_dir, dir);
    s32 pitch, yaw;
    math_vector_to_angles_yx(dir[0], dir[1], dir[2], &pitch, &yaw);
    const bool forward = !(holder && (holder->flags & flag_holder_reversed)) && pitch < 1;
    const f32 v[3] = { 0.0f, 0.0f, forward ? 0.15f : -0.15f };
    turn_by_holder(holder, v, a.vel);
    o->steps[0] = forward ? -512 : 512;
    o->steps[1] = 0;
    o->steps[2] = forward ? -256 : 256;
    o->spin_axis[0] = 0.0f, o->spin_axis[1] = 0.0f, o->spin_axis[2] = 1.0f;
    a.task.update = thrown_tumble_run;
    if (side_valid(o->victim)) g_player_targeted[o->victim] = 0;
    o->victim = -1;
}

void thrown_tumble_run(task_header* task) {
    thrown_object* o = thrown_of(task);
    actor& a = head_of(o);
    step_motion(a);
    spin_orientation(o);
    thrown_ground_contact(o);
    std::memcpy(o->prev_world, a.pos, sizeof o->prev_world);
    draw_from_view(o);
    end_off_screen_or_register(o);
}

void thrown_flight_head_run(task_header* task) {
    thrown_object* o = thrown_of(task);
    actor& a = head_of(o);
    step_motion(a);
    thrown_apply_point(cam().view, a.pos, a.view_pos);
    actor* linked = actor_ref_get(o->linked);
    if (g_scene != 10 && linked) {
        const actor_part& head = linked->parts[head_part];
        if (thrown_head_contact(o, head.part_view_pos, head.part_size)) {
            if (!(linked->flags & flag_out_of_play)) {
                linked->flags |= flag_out_of_play;
                sound_play_cue(cue_head);
            }
        }
    }
    // The spin about the pivot: the pivot's world point stays where it is.
    f32 before[16], after[16], p0[3], p1[3];
    thrown_build_turn(before, s32(a.angle_x), s32(a.angle_y), s32(a.angle_z), thrown_order_zyx);
    a.angle_x = u32(prop_angle_add(s32(a.angle_x), o->steps[0]));
    a.angle_y = u32(prop_angle_add(s32(a.angle_y), o->steps[1]));
    a.angle_z = u32(prop_angle_add(s32(a.angle_z), o->steps[2]));
    thrown_build_turn(after, s32(a.angle_x), s32(a.angle_y), s32(a.angle_z), thrown_order_zyx);
    thrown_apply_vector(before, o->pivot, p0);
    thrown_apply_vector(after, o->pivot, p1);
    for (u32 c = 0; c < 3; ++c) a.pos[c] += p0[c] - p1[c];
    std::memcpy(o->prev_world, a.pos, sizeof o->prev_world);
    draw_from_view(o);
    end_off_screen_or_register(o);
}

void thrown_flight_aimed_run(task_header* task) {
    thrown_object* o = thrown_of(task);
    actor& a = head_of(o);
    step_motion(a);
    a.angle_x = u32(prop_angle_add(s32(a.angle_x), o->steps[0]));
    a.angle_y = u32(prop_angle_add(s32(a.angle_y), o->steps[1]));
    a.angle_z = u32(prop_angle_add(s32(a.angle_z), o->steps[2]));
    std::memcpy(o->prev_world, a.pos, sizeof o->prev_world);
    draw_from_view(o);
    enter_focus(a);
    register_body(a);
    thrown_shot_check(o);
    if (a.task.update != thrown_flight_aimed_run) return;   // broken or knocked aside by the shot
    if (a.hp > 0 && a.view_pos[2] >= arrival_depth) {
        become_stuck(o);
        if (side_valid(o->victim)) {
            if (o->kind == 2) {
                player_take_hit(o->victim, 1, 1);
                a.angle_x = u32(-2048);
            } else {
                player_take_hit(o->victim, 1, 7);
            }
        }
    }
}

void thrown_flight_bounce_run(task_header* task) {
    thrown_object* o = thrown_of(task);
    actor& a = head_of(o);
    step_motion(a);
    spin_orientation(o);
    const bool touched = thrown_ground_contact(o) != 0;
    if (touched) sound_play_cue(cue_bounce);
    std::memcpy(o->prev_world, a.pos, sizeof o->prev_world);
    draw_from_view(o);
    enter_focus(a);
    register_body(a);
    thrown_shot_check(o);
    if (a.task.update != thrown_flight_bounce_run || a.hp <= 0) return;
    if (a.view_pos[2] >= arrival_depth) {
        become_stuck(o);
        s32 side = g_player_count < 2 ? g_active_player : (a.view_pos[0] >= 0.0f ? 1 : 0);
        if (side_valid(side)) {
            o->victim = s8(side);
            player_take_hit(side, 1, 7);
            g_player_targeted[side] = 1;
        }
        return;
    }
    if (!touched || a.view_pos[2] <= -40.0f) return;
    // Re-aim the vertical speed so that the next arc meets the view axis at the arrival depth.
    // The camera's Z axis (a, b) points back at the eye: f is the horizontal speed along it, t
    // the frames until the arrival depth, and the new speed closes the height over those frames.
    const f32* w = camera_displayed_world();
    s32 pa, pb;
    math_vector_to_angles_yx(w[8], w[9], w[10], &pa, &pb);
    const f32 ra = angle_to_radians(pa), rb = angle_to_radians(pb);
    const f32 h = -a.view_pos[1];
    const f32 f = a.vel[2] * std::cos(rb) + a.vel[0] * std::sin(rb);
    if (std::fabs(f) < 1e-6f || std::fabs(std::cos(ra)) < 1e-6f) return;
    const f32 t = (std::cos(ra) * (arrival_depth - a.view_pos[2]) + std::sin(ra) * h) / f;
    if (!(t > 1e-3f)) return;   // moving away from the camera: no arc reaches it
    a.vel[1] = (h / t - f * std::sin(ra)) / std::cos(ra) - a.accel[1] * t * 0.5f;
}

void thrown_stuck_run(task_header* task) {
    thrown_object* o = thrown_of(task);
    actor& a = head_of(o);
    if (o->stuck_left-- == 0) {
        untarget(o);
        leave_play(o);
        return;
    }
    word_hide(a);
    if (o->stuck_left >= blink_below || (o->stuck_left & 1)) {
        if (matrix_push(nullptr)) {
            matrix_identity();
            matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
            thrown_rotate_zyx(a);
            if (o->model > 0) model_draw(u32(o->model));
            matrix_pop(1);
        }
    }
    // Its ground point is the world point behind its place on the screen, and that point turns
    // with the camera: framed, it would draw the camera after it for as long as it sticks (a
    // view that never settles and turns away from the play). It stays out of the focus list.
    thrown_apply_point(camera_displayed_world(), a.pos, a.ground_pos);
}

void thrown_shot_check(thrown_object* o) {
    actor& a = head_of(o);
    if (!(a.flags & actor_hit_this_frame)) return;
    const u32 bits = a.flags & (actor_hit_player0 | actor_hit_player1);
    const u32 shooter = bits == actor_hit_player0 ? 0u : bits == actor_hit_player1 ? 1u : u32(wqRand(0, 32767) % 2);
    if (g_event_value == 0) ++g_players[shooter].prop_shots;
    const thrown_kind& k = thrown_kinds[o->kind < thrown_kind_count ? o->kind : 0];
    a.hp = (a.flags & flag_spared) && a.hp > 0 ? s16(a.hp - 1) : s16(0);
    a.flags &= ~(actor_hit_player0 | actor_hit_player1 | actor_hit_this_frame);
    if (a.hp > 0) {
        // Worn down in the hands: the look of the points left (checked against the kind's list).
        if (a.hp <= s32(std::size(k.models)) && k.models[a.hp - 1] > 0) o->model = k.models[a.hp - 1];
        sound_play_cue(k.hit_cue);
        return;
    }
    word_hide(a);
    const f32* w = camera_displayed_world();
    if (o->kind == 2) {
        // Knocked aside toward a point 15 beside the view axis at the arrival depth: the
        // horizontal speed keeps its size and takes that direction, without gravity.
        const f32 side_x = a.view_pos[0] > 0.0f ? 15.0f : -15.0f;
        const f32 local[3] = { side_x - a.view_pos[0], 0.0f, arrival_depth - a.view_pos[2] };
        f32 dir[3];
        thrown_apply_vector(w, local, dir);
        const f32 dl = std::sqrt(dir[0] * dir[0] + dir[2] * dir[2]);
        const f32 speed = std::sqrt(a.vel[0] * a.vel[0] + a.vel[2] * a.vel[2]);
        if (dl > 1e-6f) a.vel[0] = dir[0] / dl * speed, a.vel[2] = dir[2] / dl * speed;
        a.vel[1] = 0.0f;
        a.accel[1] = 0.0f;
        // A held object is still in view space: it flies on from its world place.
        f32 world[16];
        thrown_multiply(a.matrix, w, world);
        a.pos[0] = world[12], a.pos[1] = world[13], a.pos[2] = world[14];
        a.task.update = thrown_deflect_run;
    } else {
        o->anim = {};
        o->anim.tree = k.tree;
        o->anim.motion = k.motion;
        f32 world[16];
        thrown_multiply(a.matrix, w, world);
        a.pos[0] = world[12], a.pos[1] = world[13], a.pos[2] = world[14];
        s32 yaw, roll;
        math_vector_to_angles_yz(world[0], world[1], world[2], &yaw, &roll);
        a.angle_x = 0, a.angle_y = u32(yaw), a.angle_z = u32(roll);
        a.task.update = thrown_break_run;
    }
    untarget(o);
    sound_play_cue(k.break_cue);
}

void thrown_deflect_run(task_header* task) {
    thrown_object* o = thrown_of(task);
    actor& a = head_of(o);
    for (u32 k = 0; k < 3; ++k) a.pos[k] += a.vel[k];
    a.angle_x = u32(prop_angle_add(s32(a.angle_x), o->steps[0]));
    a.angle_y = u32(prop_angle_add(s32(a.angle_y), o->steps[1]));
    a.angle_z = u32(prop_angle_add(s32(a.angle_z), o->steps[2]));
    draw_from_view(o);
    if (!sphere_on_screen(a)) leave_play(o);
}

void thrown_break_run(task_header* task) {
    thrown_object* o = thrown_of(task);
    actor& a = head_of(o);
    if (model_tree_ready(&o->anim)) {
        if (s16(a.angle_z) != 0) a.angle_z = u32(s32(s16(a.angle_z)) / 2);
        if (matrix_push(cam().view)) {
            matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
            matrix_rotate_y(s32(a.angle_y));
            matrix_rotate_z(s32(a.angle_z));
            model_tree_draw(&o->anim);
            matrix_pop(1);
        }
    }
    // A motion that is not there (0 frames) ends the pieces at once rather than never.
    if (++o->anim.frame >= model_tree_frame_count(&o->anim) - 1) leave_play(o);
}
