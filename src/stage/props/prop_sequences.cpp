/*
 * Runs scripted set pieces as small state machines, one step of work per call. The current step
 * lives in the prop's scripted block, and the extra counters live in a zeroed sub-block that the
 * first call allocates; without either block a call returns before doing anything. The doors and
 * the dust column place the prop straight from the camera's path frame, while the flight and the
 * escape copy that frame once and then count on their own. Extra models are drawn on the matrix
 * stack during the same call. The fade and the escape can end by killing the actor; the others
 * rest in a last step.
 */
#include "prop_sequences.h"

#include <cstring>

#include "actor_record.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_slots.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "player_records.h"
#include "render_states.h"
#include "screen_tests.h"
#include "scripted_props.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "wq_kernel.h"

// Offsets from the closed angle, 65536 to a turn: door 1 adds them and door 2 subtracts them, so
// the two mirror each other. The swing peaks at 20366 (about 112 degrees) in entry 10 and ends at
// 15645 (about 86 degrees), which is also where sequence 9 puts the doors at once.
const s16 prop_door_curve[prop_door_curve_length] = {
    2989,  5700,  8155,  10377, 12387, 14207, 15859, 17365, 18746, 20026, 20366, 19470, 18170, 17301, 17058,
    17005, 17029, 17018, 16945, 16869, 16796, 16733, 16688, 16656, 16626, 16597, 16570, 16545, 16522, 16499,
    16477, 16458, 16438, 16419, 16400, 16381, 16363, 16344, 16326, 16306, 16287, 16267, 16245, 16223, 16199,
    16174, 16147, 16119, 16088, 16056, 16022, 15985, 15945, 15903, 15858, 15810, 15759, 15703, 15645,
};

namespace {

constexpr u32 cue_burst = 0x4116a9;
constexpr u32 cue_crash = 0xb16a9;
// The flames run over 22 models, 639 to 660, and the partner of each lies 22 further on, so the
// pairs span 661 to 682 without overlapping the first run.
constexpr s32 flame_first = 639, flame_last = 660, flame_pair = 22;

// The cast relies on the task header being the first thing in the actor record.
actor& actor_of(task_header* task) { return *reinterpret_cast<actor*>(task); }

// Missing data, or data shorter than four bytes, reads as sequence 0. The copy avoids assuming
// that the data is aligned for a u32.
u32 sequence_number(const scripted_prop_block& b) {
    u32 n = 0;
    if (b.data && b.data_size >= sizeof n) std::memcpy(&n, b.data, sizeof n);
    return n;
}

// Returns the sequence's private state, allocating it on the first call and handing back the same
// block afterwards. The pointer is untyped, so a prop must keep to one T for its whole life. When
// allocation fails the callers return with the step unchanged, and the next frame tries again.
template <typename T>
T* sub_block(scripted_prop_block& b) {
    if (!b.sub_block) {
        void* p = task_alloc_block(sizeof(T));
        if (!p) return nullptr;
        std::memset(p, 0, sizeof(T));
        b.sub_block = p;
    }
    return static_cast<T*>(b.sub_block);
}

// A model in the prop's frame moved by an offset, turned about Y and scaled.
void draw_in_prop_frame(const actor& a, u32 model, const f32 offset[3], s32 yaw, const f32 scale[3]) {
    // Turns are local, so the model is scaled first, then turned, then moved by the offset in the
    // prop's own axes. A null scale leaves the size alone.
    if (!matrix_push(nullptr)) return;
    prop_push_frame(a);
    matrix_translate(offset[0], offset[1], offset[2]);
    if (yaw) matrix_rotate_y(yaw);
    if (scale) matrix_scale(scale[0], scale[1], scale[2]);
    model_draw(model);
    matrix_pop(1);
}

// Both ends are inclusive: with 639 and 660, frame 660 is followed by 639.
void advance(s32& frame, s32 first, s32 last) {
    if (++frame > last) frame = first;
}

} // namespace

// Flames on the ground under the prop, along its heading.
void prop_ground_flames_draw(const actor& a, s32 model, f32 scale, f32 forward) {
    // The prop's forward axis is turned by its three angles on an identity matrix, so the view on
    // the stack does not enter into the heading.
    f32 heading[3] = { 0.0f, 0.0f, 1.0f };
    if (!matrix_push(nullptr)) return;
    matrix_identity();
    matrix_rotate_x(s32(a.angle_x));
    matrix_rotate_z(s32(a.angle_z));
    matrix_rotate_y(s32(a.angle_y));
    const f32 local[3] = { 0.0f, 0.0f, 1.0f };
    matrix_transform_vector(local, heading);
    matrix_pop(1);
    s32 pitch = 0, yaw = 0;
    // Only the yaw is used below; dropping the pitch keeps the flames level when the prop noses up
    // or down.
    math_vector_to_angles_yx(heading[0], heading[1], heading[2], &pitch, &yaw);
    // The ground is looked up from 100 units above the prop rather than from its own height.
    const f32 ground = stage_ground_height(a.pos[0], a.pos[1] + 100.0f, a.pos[2]);
    if (!matrix_push(nullptr)) return;
    // Loading the view replaces whatever the caller had on top, so the flames are placed from
    // world coordinates.
    matrix_set(camera_displayed_view());
    matrix_translate(a.pos[0], ground, a.pos[2]);
    matrix_rotate_y(yaw);
    // Coming after the yaw, this moves the flames along the heading rather than along the world's
    // z axis.
    matrix_translate(0.0f, 0.0f, forward);
    matrix_scale(1.0f, scale, scale);
    model_draw(u32(model));
    model_draw(u32(model + flame_pair));
    matrix_pop(1);
}

// ---------------------------------------------------------------------------------------
// Flight with blast (sequence 0)

namespace {
// The path clock is the prop's own: it starts at the camera's frame and then advances by one a
// call, whatever the camera does.
struct flight_block {
    s32 path_time;
    s32 flame;
    s32 blast;   // 0 none
};
constexpr u32 flight_path = 371;
constexpr s32 flight_turn = 630;
constexpr f32 blast_place[3] = { -1181.71f, -18.908f, -1508.41f };
constexpr s32 blast_first = 4153, blast_last = 4246, blast_yaw = 6371;
} // namespace

void prop_seq_flight_blast(task_header* task) {
    actor& a = actor_of(task);
    scripted_prop_block* b = scripted_block_of(a);
    if (!b) return;
    flight_block* f = sub_block<flight_block>(*b);
    if (!f) return;
    if (b->step == 0) {
        f->path_time = g_camera_path_frame;
        f->flame = flame_first;
        f->blast = 0;
        b->step = 1;
    }
    // Not an else of the step 0 test, so the first call already places and draws the prop. The
    // frame that reaches the turn still draws its flame, and step 2 takes over on the next call.
    if (b->step == 1) {
        prop_place_on_path(a, flight_path, f32(f->path_time));
        if (f->path_time >= flight_turn) b->step = 2;
        const f32 offset[3] = { 0.0f, 0.0f, 27.5f }, scale[3] = { 1.0f, 0.15f, 1.0f };
        draw_in_prop_frame(a, u32(f->flame), offset, 0, scale);
        advance(f->flame, flame_first, flame_last);
        ++f->path_time;
    } else if (b->step == 2) {
        prop_place_on_path(a, flight_path, f32(f->path_time));
        if (f->path_time < prop_path_end_frame(flight_path))
            ++f->path_time;
        else
            b->step = 3;
    }
    // The blast is placed on the current matrix top, not in the prop's frame, so it stays put
    // while the prop flies on. It draws models 4153 to 4246, one a call, 94 in all.
    if (f->blast != 0) {
        if (matrix_push(nullptr)) {
            matrix_translate(blast_place[0], blast_place[1], blast_place[2]);
            matrix_rotate_y(blast_yaw);
            matrix_scale(0.6f, 0.6f, 0.6f);
            model_draw(u32(f->blast));
            matrix_pop(1);
        }
        // The clock was advanced above, so this sees 630 at the end of the call that placed the
        // prop at 629. The first blast model is drawn on the next call, and the clock has moved on
        // by the time the blast returns to 0.
        if (++f->blast > blast_last) f->blast = 0;
    } else if (f->path_time == flight_turn) {
        f->blast = blast_first;
        sound_play_cue(cue_burst);
    }
}

// ---------------------------------------------------------------------------------------
// Swing doors (sequences 2 and 9)

namespace {
struct doors_block {
    s32 door1, door2;
    s32 curve;
};
constexpr u32 doors_path = 407;
constexpr s32 door_closed = 49152;
} // namespace

void prop_seq_swing_doors(task_header* task) {
    actor& a = actor_of(task);
    scripted_prop_block* b = scripted_block_of(a);
    if (!b) return;
    doors_block* d = sub_block<doors_block>(*b);
    if (!d) return;
    if (b->step == 0) {
        // Sequence 9 starts with the swing over: path frame 360, doors at the last curve entry,
        // and step 4, which has no branch below and just keeps drawing the doors.
        if (sequence_number(*b) == 9) {
            prop_place_on_path(a, doors_path, 360.0f);
            d->door1 = door_closed + prop_door_curve[prop_door_curve_length - 1];
            d->door2 = door_closed - prop_door_curve[prop_door_curve_length - 1];
            // Half a turn wrapped to 16 bits, for example 49152 + 32768 = 81920 becomes 16384.
            if (g_camera_path_id == 205) a.angle_y = (a.angle_y + 32768) & 0xFFFF;
            b->step = 4;
        } else {
            d->door1 = d->door2 = door_closed;
            d->curve = 0;
            b->step = 1;
        }
    }
    // The prop follows the camera's frame held to 190..360: frame 100 gives the pose of 190, and
    // the first frame past 360 fixes the last pose and ends the ride. The half turn comes after
    // the placement in every frame of this step.
    if (b->step == 1) {
        const s32 f = g_camera_path_frame;
        if (f < 190) {
            prop_place_on_path(a, doors_path, 190.0f);
        } else if (f > 360) {
            prop_place_on_path(a, doors_path, 360.0f);
            b->step = 2;
        } else {
            prop_place_on_path(a, doors_path, f32(f));
            if (f == 350) sound_play_cue(cue_crash);
        }
        if (g_camera_path_id == 203) a.angle_y = (a.angle_y + 32768) & 0xFFFF;
    } else if (b->step == 2) {
        if ((g_camera_path_id == 196 || g_camera_path_id == 204) && g_camera_path_frame >= 250) {
            sound_play_cue(0x2316a9);
            b->step = 3;
        }
    } else if (b->step == 3) {
        // The unsigned comparison sends a negative index to the last entry too. The first frame
        // gives 49152 + 2989 = 52141 and 49152 - 2989 = 46163; after entry 58 the step moves on
        // and the doors keep their angles.
        const u32 i = u32(d->curve) < prop_door_curve_length ? u32(d->curve) : prop_door_curve_length - 1;
        d->door1 = door_closed + prop_door_curve[i];
        d->door2 = door_closed - prop_door_curve[i];
        if (++d->curve >= s32(prop_door_curve_length)) b->step = 4;
    }
    const f32 door1_at[3] = { 27.705f, -30.0792f, -24.8531f }, door2_at[3] = { 27.705f, -30.0792f, 25.1794f };
    draw_in_prop_frame(a, 2441, door1_at, d->door1, nullptr);
    draw_in_prop_frame(a, 2442, door2_at, d->door2, nullptr);
}

// ---------------------------------------------------------------------------------------
// Fade cycle (sequence 3)

namespace {
struct fade_block {
    s32 counter;   // 2447..2452
    s32 wait;
};
constexpr s32 fade_first = 2447, fade_last = 2452;
} // namespace

void prop_seq_fade_cycle(task_header* task) {
    actor& a = actor_of(task);
    scripted_prop_block* b = scripted_block_of(a);
    if (!b) return;
    fade_block* f = sub_block<fade_block>(*b);
    if (!f) return;
    // Each case runs on its own call, since none falls through. Alpha drops from 1 to 0.7 by 0.03
    // a frame, holds until the camera reaches frame 479 and through the wait of 185, then climbs
    // back, clamped at both ends against rounding.
    switch (b->step) {
    case 0:
        f->counter = fade_first;
        b->alpha = 1.0f;
        sound_play_cue(0x2f1ba9);
        b->step = 1;
        break;
    case 1:
        if (f->counter < fade_last) ++f->counter;
        else b->step = 2;
        break;
    case 2:
        b->alpha -= 0.03f;
        if (b->alpha <= 0.7f) {
            b->alpha = 0.7f;
            b->step = 3;
        }
        break;
    case 3:
        if (g_camera_path_frame >= 479) {
            f->wait = 185;
            b->step = 4;
        }
        break;
    case 4:
        if (f->wait == 0) b->step = 5;
        else --f->wait;
        break;
    case 5:
        b->alpha += 0.03f;
        if (b->alpha >= 1.0f) {
            b->alpha = 1.0f;
            b->step = 6;
        }
        break;
    case 6:
        if (f->counter > fade_first) --f->counter;
        else b->step = 7;
        break;
    default:
        actor_kill(&a);
        return;
    }
    // The step is read after the switch, so the layer is set from the very first call and no
    // longer on the call that moves to step 7. It has to be set every frame, before the prop draws
    // its own model.
    if (b->step >= 1 && b->step <= 6) render_set_model_layer(9);
}

// ---------------------------------------------------------------------------------------
// Dust column (sequences 4 and 7, 5 and 8)

namespace {
struct dust_set {
    u32 path;
    f32 dust[3];
    f32 shift[3];
    u32 final_number;
    bool first;
};
constexpr dust_set dust_sets[2] = {
    { 408, { -25.0f, 43.0f, -1625.0f }, { -301.893f, -121.721f, 1586.767f }, 7, true },
    { 409, { -355.0f, 43.0f, -1625.0f }, { 443.97f, 0.0f, 1489.209f }, 8, false },
};
constexpr s32 dust_first = 8721, dust_last = 8730;

// Adds to the position instead of setting it, so it must run once after each placement on the
// path.
void shift(actor& a, const dust_set& s) {
    for (u32 k = 0; k < 3; ++k) a.pos[k] += s.shift[k];
}
} // namespace

// The dust column's height by camera frame: it grows for 100 frames, holds at 10 until frame
// 150, then shrinks to 3 at the path's end.
f32 prop_dust_height(s32 frame, s32 end) {
    // Frame 50 gives 5. With an end of 300, frame 150 gives 10, frame 225 gives 75 / 150 x 7 + 3 =
    // 6.5, and frame 300 gives 3. The test for an end of 150 or less keeps the divisor above zero.
    if (frame < 100) return f32(frame) / 10.0f;
    if (frame < 150) return 10.0f;
    if (end <= 150) return 3.0f;
    return f32(end - frame) / f32(end - 150) * 7.0f + 3.0f;
}

namespace {
void dust_column(task_header* task, const dust_set& s) {
    actor& a = actor_of(task);
    scripted_prop_block* b = scripted_block_of(a);
    if (!b) return;
    s32* dust = sub_block<s32>(*b);
    if (!dust) return;
    const s32 end = prop_path_end_frame(s.path);
    if (b->step == 0) {
        *dust = dust_first;
        // The final number skips the ride: the prop goes to the path's end, shifted, with no
        // shake, sound or dust.
        if (sequence_number(*b) == s.final_number) {
            prop_place_on_path(a, s.path, f32(end));
            shift(a, s);
            b->step = 2;
        } else {
            sound_play_cue(0x1a1ba9);
            b->step = 1;
        }
    }
    if (b->step == 1) {
        // Tops the shake up to 40 once it has fallen below 30, and leaves a stronger one alone.
        if (g_screen_shake < 30) g_screen_shake = 40;
        const s32 f = g_camera_path_frame;
        prop_place_on_path(a, s.path, f32(f));
        if (f == end - 30) {
            sound_play_cue(0x1b1ba9);
            sound_play_cue(0x1c1ba9);
        }
        if (f >= end) b->step = 2;
        shift(a, s);
        const f32 v = prop_dust_height(f, end);
        if (matrix_push(nullptr)) {
            matrix_translate(s.dust[0], s.dust[1], s.dust[2]);
            matrix_rotate_y(camera_displayed_yaw());
            // The lift grows with the height scale, so a model point at y = -2 stays at the dust's
            // base: 2v - 2v = 0 for any v.
            matrix_translate(0.0f, 2.0f * v, 0.0f);
            matrix_scale(30.0f, v, 1.0f);
            model_draw(u32(*dust));
            matrix_pop(1);
        }
        advance(*dust, dust_first, dust_last);
    }
    // Tested in every step, on the exact camera frame, and for the first set alone.
    if (s.first && g_camera_path_frame == 910) b->model = 2443;
}
} // namespace

void prop_seq_dust_column_1(task_header* task) { dust_column(task, dust_sets[0]); }
void prop_seq_dust_column_2(task_header* task) { dust_column(task, dust_sets[1]); }

// ---------------------------------------------------------------------------------------
// Escape or crash (sequences 1 and 6)

namespace {
struct escape_block {
    s32 path_time;
    s32 flame;
    s32 exhaust_on;
    f32 exhaust_scale;
    f32 shrink;
    s32 fire;
};
// The frame numbers are compared with path_time for equality, apart from the path's end, so the
// clock has to pass through each one. The crash frames must also lie before the main path's end,
// where that branch stops testing them.
struct escape_set {
    u32 main_path, escape_path;
    s32 decision;
    s32 escape_shrink, escape_stop;
    s32 crash_shrink;
    s32 crash_burst;
    f32 burst_offset[3];
    s32 flag_frame;          // -1: at the main path's end
    f32 fire_offset[3];
    bool fire_twice;
    f32 sort_bias;           // 0 none
    f32 exhaust_forward;
};
constexpr escape_set escape_sets[2] = {
    { 385, 384, 1280, 1281, 1320, 1360, 1360, { 0, 0, -5 }, 1370, { 0, 0, -5 }, true, -1000.0f, 27.0f },
    { 387, 386, 1589, 1650, 1710, 1640, 1700, { 0, 0, 8 }, -1, { 0, 0, -2 }, false, 0.0f, 32.5f },
};
constexpr u32 flag_burnt = 0x400000;
constexpr u32 flag_gone = 0x4000000;
constexpr s32 fire_first = 7652, fire_last = 7691;

void escape_or_crash(task_header* task, const escape_set& s) {
    actor& a = actor_of(task);
    scripted_prop_block* b = scripted_block_of(a);
    if (!b) return;
    escape_block* e = sub_block<escape_block>(*b);
    if (!e) return;
    const s32 main_end = prop_path_end_frame(s.main_path);
    switch (b->step) {
    case 0:
        a.radius = 40.0f;
        e->path_time = g_camera_path_frame;
        e->flame = flame_first;
        e->exhaust_on = 1;
        e->exhaust_scale = 1.0f;
        e->shrink = 0.0f;
        b->step = 1;
        [[fallthrough]];
    case 1:
        prop_place_on_path(a, s.main_path, f32(e->path_time));
        // With no route zombies left the prop stays on the main path and crashes; otherwise it
        // leaves on the escape path, with the same clock carried over.
        if (e->path_time == s.decision) b->step = g_route_zombie_count == 0 ? 4 : 2;
        ++e->path_time;
        break;
    case 2:
        prop_place_on_path(a, s.escape_path, f32(e->path_time));
        if (e->path_time == s.escape_shrink) e->shrink = -0.015f;
        if (e->path_time == s.escape_stop) b->step = 3;
        ++e->path_time;
        break;
    // The prop holds its last place, but the exhaust code after the switch still runs and finishes
    // shrinking the flames.
    case 3: break;
    case 4:
        prop_place_on_path(a, s.main_path, f32(e->path_time));
        if (e->path_time >= main_end) {
            e->fire = fire_first;
            b->step = 5;
            if (s.flag_frame < 0) a.flags |= flag_burnt;
        } else {
            if (e->path_time == s.crash_shrink) e->shrink = -0.015f;
            if (e->path_time == s.crash_burst) {
                prop_place place{};
                if (matrix_push(nullptr)) {
                    // Starting from identity makes the position read back a world position,
                    // without the view.
                    matrix_identity();
                    prop_push_frame(a);
                    matrix_translate(s.burst_offset[0], s.burst_offset[1], s.burst_offset[2]);
                    matrix_get_position(place.pos);
                    matrix_pop(1);
                }
                place.angle[1] = camera_displayed_yaw();
                prop_spawn_flipbook(place, 3, 1.0f);
                sound_play_cue(cue_crash);
            }
            if (s.flag_frame >= 0 && e->path_time == s.flag_frame) a.flags |= flag_burnt;
        }
        ++e->path_time;
        break;
    case 5:
    case 6: {
        if (matrix_push(nullptr)) {
            prop_push_frame(a);
            // Here the view is still on the stack, so this stores the prop's view position, before
            // the fire offsets move the matrix. It is refreshed ahead of the screen test below.
            matrix_get_position(a.view_pos);
            for (u32 n = 0; n < (s.fire_twice ? 2u : 1u); ++n)
                matrix_translate(s.fire_offset[0], s.fire_offset[1], s.fire_offset[2]);
            // Cancels the prop's yaw before applying the camera's, so the fire turns to the camera
            // whichever way the prop ended up.
            matrix_rotate_y(-s32(a.angle_y));
            matrix_rotate_y(camera_displayed_yaw());
            render_override_depth_write(0);
            if (s.sort_bias != 0.0f) render_set_sort_bias(s.sort_bias);
            model_draw(u32(e->fire));
            if (s.sort_bias != 0.0f) render_set_sort_bias(0.0f);
            render_override_depth_write(-1);
            matrix_pop(1);
        }
        advance(e->fire, fire_first, fire_last);
        // The crash ran on the prop's own clock, so step 5 waits for the camera to reach the
        // path's end as well. From the next call on, the fire burns until the prop is off screen;
        // the call after that kills the actor.
        if (b->step == 5) {
            if (g_camera_path_frame >= main_end) b->step = 6;
        } else if (!sphere_on_screen(a)) {
            a.flags |= flag_gone;
            b->step = 7;
        }
        break;
    }
    default:
        actor_kill(&a);
        return;
    }
    // At -0.015 a frame the scale goes from 1 to 0 in about 67 frames, and the exhaust is then
    // switched off for good.
    if (e->shrink != 0.0f) {
        e->exhaust_scale += e->shrink;
        if (e->exhaust_scale <= 0.0f) e->exhaust_on = 0;
    }
    if (e->exhaust_on) {
        prop_ground_flames_draw(a, e->flame, e->exhaust_scale, s.exhaust_forward);
        advance(e->flame, flame_first, flame_last);
    }
}
} // namespace

void prop_seq_escape_or_crash_1(task_header* task) { escape_or_crash(task, escape_sets[0]); }
void prop_seq_escape_or_crash_2(task_header* task) { escape_or_crash(task, escape_sets[1]); }
