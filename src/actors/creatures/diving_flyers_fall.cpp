// A shot diving flyer's fall onto the fixed set pieces of its layout, and the class's feathers,
// pools and splashes.
#include <cstring>

#include "actor_toolbox.h"
#include "diving_flyers.h"
#include "float_to_int.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "task_tree.h"
#include "user_data.h"
#include "wq_math.h"

namespace {

constexpr f32 gravity = 0.020415f;
constexpr f32 water_height = -25.0f;
constexpr u32 pool_disc = 6925, pool_drops = 5775;
constexpr u32 splash_first = 5036;
constexpr s32 splash_frames = 30;
constexpr s32 pool_frames = 120;
constexpr s32 feather_swings = 9;

// Each row is x, y, z with x falling from one point to the next, which the segment search in
// ground_layout0 relies on. That search reads only x and z.
const f32 guard_lines[2][5][3] = {
    { { -666.0269f, 47.17505f, -1090.456f }, { -682.0994f, 44.2371f, -1097.351f }, { -695.5081f, 41.2051f, -1100.885f },
      { -707.834f, 38.2851f, -1099.674f }, { -720.6042f, 35.9191f, -1093.898f } },
    { { -666.0651f, 47.175f, -1107.172f }, { -677.0193f, 44.2371f, -1112.084f }, { -694.1037f, 41.2051f, -1115.229f },
      { -710.3227f, 38.2851f, -1112.742f }, { -720.6042f, 35.9191f, -1106.658f } },
};

// Angles are 16-bit turns: 16384 is a quarter turn and 32768 a half.
f32 sin16(s32 a) { return wqSin(angle_to_radians(a)); }
f32 cos16(s32 a) { return wqCos(angle_to_radians(a)); }
u16 rand16() { return u16(wqRand(0, 0x7fff)); }

struct feather {
    task_header task;
    f32 pos[3];
    f32 fall;
    f32 base_y;
    // Sideways goal of the current swing, redrawn when the next one starts.
    f32 target_x, target_z;
    s32 yaw, roll, phase, amp, swings, step;
};

struct pool {
    task_header task;
    f32 pos[3];
    s32 pitch, yaw;
    // Counts down from pool_frames while the pool grows, then up from 0 while it lingers and
    // fades.
    s32 timer;
    f32 scale;
    s32 fade;
};

struct splash {
    task_header task;
    f32 pos[3];
    s32 frame;
};

// Setting settled stops minor_enemy_fall_run from calling the ground code again, so a fall leaves
// one pool at most.
void settle_with_pool(diver& d, f32 pool_y, s32 pitch, s32 yaw, bool cue) {
    minor_enemy_spawn_pool(d.body.pos[0], pool_y, d.body.pos[2], 0.75f, pitch, yaw);
    if (cue) sound_play_cue(diver_floor_cue);
    d.w.settled = 1;
}

void ground_layout0(diver& d) {
    f32* p = d.body.pos;
    diver_work& w = d.w;
    if (p[0] > -720.6042f) {
        // Between the two lines both tests hold and the two flips of the z velocity cancel;
        // outside them one test holds and the creature turns back. At x -666.03, for example, z
        // -1100 flips twice and z -1080 once.
        for (u32 line = 0; line < 2; ++line) {
            const f32(*Q)[3] = guard_lines[line];
            // Segment 0 also serves x beyond the first point; a search that finds nothing ends at
            // c = 3, the last segment, so c + 1 stays within the five points.
            u32 c = 0;
            if (!(Q[1][0] <= p[0]))
                for (c = 0; c < 3 && !(Q[c][0] > p[0] && p[0] >= Q[c + 1][0]); ++c) {}
            const f32 cross = (Q[c + 1][2] - Q[c][2]) * (Q[c][0] - p[0]) - (Q[c + 1][0] - Q[c][0]) * (Q[c][2] - p[2]);
            if ((line == 0 && cross > 0.0f) || (line == 1 && cross < 0.0f)) w.fly_vel[2] = -w.fly_vel[2];
        }
    }
    if (p[0] < -739.0f) {
        p[0] = -739.0f;
        w.fall_spin += 1536;
        w.fly_vel[0] = w.fly_vel[2] = 0.0f;
    }
    // The floor comes before the stairs and returns, so a creature that settles here doesn't also
    // bounce. The pool lies 0.02 above the floor.
    if (p[1] < 35.91906f) {
        p[1] = 35.91906f;
        settle_with_pool(d, 35.93906f, 0, s32(d.body.angle_y), true);
        return;
    }
    // The top is level at 45, then drops 1.0 for every 6.0 of x past -671. At x -690, 19 / 6 gives
    // 3, so v is -4 and the step is at 41.
    f32 f = 45.0f;
    if (p[0] < -671.0f) {
        s32 v = -1 - float_to_int((-671.0f - p[0]) / 6.0f);
        if (v < -12) v = -12;
        f = 45.0f + f32(v);
    }
    if (p[1] <= f) {
        p[1] = f;
        sound_play_cue(diver_floor_cue);
        w.fly_vel[0] *= 0.8f;
        w.fly_vel[2] *= 0.8f;
        w.fly_vel[1] *= -0.4f;
        w.fall_spin -= 1024;
    }
}

void ground_layout1(diver& d) {
    const f32* p = d.body.pos;
    // The sign tells on which side of a slanting line in x and z the creature is: level ground at
    // 49.16 on the positive side, the slope on the other.
    if (15.5f * (p[0] + 630.6f) - 34.9f * (p[2] + 923.8f) > 0.0f) {
        if (p[1] < 49.16f) settle_with_pool(d, 49.3f, 0, 56320, false);
    } else if (minor_enemy_below_plane(d, 0.0f, 0.979029f, 0.203721f, 140.1687f)) {
        settle_with_pool(d, p[1] - 1.0f, 4096, 56320, true);
    }
}

void ground_layout2(diver& d) {
    f32* p = d.body.pos;
    diver_work& w = d.w;
    if (p[0] > -1136.0f && p[0] < -1113.0f && p[2] > -1121.0f && p[2] < -1098.7f) {
        constexpr f32 c = -1098.7f, s = 3.7666f;
        // v counts steps of 3.7666 back from z -1098.7, each 3.5 higher. At z -1108 v is 2 and the
        // step is at -26.
        s32 v = 0;
        if (!(p[2] >= c - s))
            for (v = 1; v < 8 && !(p[2] >= c - f32(v + 1) * s); ++v) {}
        const f32 f = 3.5f * f32(v) - 33.0f;
        if (p[1] <= f) {
            p[1] = f;
            w.fly_vel[1] *= -0.5f;
            // Later hits still halve and reverse the vertical speed, but the sideways throw, cue
            // and extra spin come with the first one alone; repeating them would turn the creature
            // back at each hit.
            if (!w.bounced) {
                w.fly_vel[0] *= -0.5f;
                w.fly_vel[2] *= -0.5f;
                w.bounced = 1;
                sound_play_cue(diver_floor_cue);
                w.fall_spin += 1536;
            }
        }
    }
    // The lowest step is at -33, so a creature over the steps is held above this floor and settles
    // once it has left them.
    if (p[1] <= -36.0f) {
        p[1] = -36.0f;
        settle_with_pool(d, -35.98f, 0, s32(d.body.angle_y), true);
    }
}

// Water leaves a splash and no pool. The height isn't clamped; the settled creature goes on
// sinking from where it went in.
void ground_layout3(diver& d) {
    if (d.body.pos[1] <= water_height) {
        minor_enemy_spawn_splash(d.body.pos[0], d.body.pos[2]);
        sound_play_cue(diver_water_cue);
        d.w.settled = 1;
    }
}

// Indexed by variant, so the order must follow the layout numbers.
void (*const layout_grounds[diver_variants])(diver& d) = { ground_layout0, ground_layout1, ground_layout2, ground_layout3 };

// Targets lie within 3.0 of the feather on x and z. With mod set, fall_mask is a divisor and must
// not be 0; 7 gives a fall of -0.0215 to -0.0155 a frame.
void new_feather_swing(feather& f, s32 step_range, s32 step_base, s32 amp_range, s32 amp_base, s32 fall_mask, bool mod) {
    f.target_x = f.pos[0] + f32(rand16() % 61) / 10.0f - 3.0f;
    f.target_z = f.pos[2] + f32(rand16() % 61) / 10.0f - 3.0f;
    const u16 r = rand16();
    f.fall = f32(mod ? r % fall_mask : r & fall_mask) / 1000.0f - 0.02f - 0.0015f;
    f.step = s32(rand16() % step_range) + step_base;
    f.amp = s32(rand16() % amp_range) + amp_base;
}

} // namespace

u32 minor_enemy_below_plane(const diver& d, f32 a, f32 b, f32 c, f32 e) {
    const f32* p = d.body.pos;
    return a * p[0] + b * p[1] + c * p[2] + e <= 0.0f ? 1 : 0;
}

void minor_enemy_fall_ground(diver& d) {
    if (d.w.variant >= 0 && u32(d.w.variant) < diver_variants) layout_grounds[d.w.variant](d);
}

void minor_enemy_fall_run(task_header* task) {
    // The cast needs the task header to be the first thing in the creature's record.
    diver& d = *reinterpret_cast<diver*>(task);
    actor& a = d.body;
    diver_work& w = d.w;
    g_current_actor = &a;
    if (!w.settled) {
        // Speed changes before position, and the ground is tested last, so it corrects this
        // frame's position before the draw.
        w.fly_vel[1] -= gravity;
        a.angle_x = u32(s32(a.angle_x) + w.fall_spin);
        for (u32 c = 0; c < 3; ++c) a.pos[c] += w.fly_vel[c];
        w.fall_spin = float_to_int(f32(w.fall_spin) * 0.95f);
        minor_enemy_fall_ground(d);
    } else {
        // A settled creature sinks slowly into the ground until its frames run out.
        a.pos[1] -= 0.03f;
    }
    if (++w.state_counter > diver_fall_frames) {
        actor_kill(&a);   // the word, the target entry and the focus go with it
        return;
    }
    light_apply_scene_light1();
    minor_enemy_draw(d);
    light_apply_scene_light0();
}

// If a task can't be created, the remaining feathers are dropped. Phase and swings aren't set here
// and must start at 0 from the cleared work.
void minor_enemy_spawn_feathers(const diver& d, s32 count) {
    for (s32 i = 0; i < count / 2; ++i) {
        task_header* t = task_create(minor_enemy_feather_run, sizeof(feather));
        if (!t) return;
        task_clear_work(t);
        feather& f = *reinterpret_cast<feather*>(t);
        for (u32 c = 0; c < 3; ++c) f.pos[c] = d.body.pos[c] + f32(rand16() % 11) / 10.0f - 0.5f;
        f.base_y = f.pos[1];
        f.target_x = f.pos[0] + f32(rand16() % 61) / 10.0f - 3.0f;
        f.target_z = f.pos[2] + f32(rand16() % 61) / 10.0f - 3.0f;
        f.fall = f32(rand16() & 3) / 1000.0f - 0.02f - 0.0015f;
        f.step = s32(rand16() % 513) + 512;
        f.amp = s32(rand16() % 2049) + 10240;
        f.yaw = rand16();
    }
}

void minor_enemy_feather_run(task_header* task) {
    feather& f = *reinterpret_cast<feather*>(task);
    // Frames in one swing: a step of 512 takes 64 to reach 32768. The x approach is spread by this
    // count, while z closes 1/32 of its gap each frame.
    const s32 n = f.step > 0 ? 32768 / f.step : 1;
    f.pos[0] += (f.target_x - f.pos[0]) / f32(n > 0 ? n : 1);
    f.pos[2] += (f.target_z - f.pos[2]) * 0.03125f;
    // Over the half sine the feather dips 0.5 below base_y and comes back, while the roll goes
    // from half of amp to minus half and returns.
    const f32 s = sin16(f.phase);
    f.pos[1] = f.base_y - 0.5f * s;
    f.roll = f.amp / 2 - float_to_int(s * f32(f.amp));
    f.base_y += f.fall;
    f.phase += f.step;
    if (f.phase >= 32768) {
        if (++f.swings >= feather_swings) {
            task_end_current();
            return;
        }
        f.phase = 0;
        // The next swing starts with a sine of 0, so taking the drawn height as the new base
        // avoids a jump.
        f.base_y = f.pos[1];
        new_feather_swing(f, 1025, 256, 3073, 9216, 7, true);
    }
    if (!matrix_push(nullptr)) return;
    matrix_translate(f.pos[0], f.pos[1], f.pos[2]);
    matrix_rotate_z(f.roll);
    matrix_rotate_y(f.yaw);
    matrix_rotate_x(16384);
    matrix_scale(0.15f, 0.15f, 0.15f);
    model_draw(diver_feather_model);
    matrix_pop(1);
}

void minor_enemy_spawn_pool(f32 x, f32 y, f32 z, f32 scale, s32 pitch, s32 yaw) {
    // At this setting neither the pool nor its cue is made, but the caller still marks the
    // creature settled.
    if (g_user_data[user_data_violence] >= 2) return;
    task_header* t = task_create(minor_enemy_pool_grow, sizeof(pool));
    if (!t) return;
    task_clear_work(t);
    pool& p = *reinterpret_cast<pool*>(t);
    p.pos[0] = x;
    p.pos[1] = y;
    p.pos[2] = z;
    p.pitch = pitch;
    p.yaw = yaw;
    p.timer = pool_frames;
    p.scale = scale;
    sound_play_cue(g_stage == 0 ? 0x118a9 : 0x119a9);
}

void minor_enemy_pool_grow(task_header* task) {
    pool& p = *reinterpret_cast<pool*>(task);
    // The new update takes over next frame; this call still draws the last growth frame, with
    // timer at 0 for the fade to count up from.
    if (--p.timer <= 0) p.task.update = minor_enemy_pool_fade;
    // The angle runs from nearly a quarter turn down to 0, so the disc widens by cosine to 3 x
    // scale as the drops shrink by sine to nothing. At timer 60 it is 8192 and both factors are
    // about 0.71.
    const s32 a = p.timer * 16384 / pool_frames;
    if (!matrix_push(nullptr)) return;
    matrix_translate(p.pos[0], p.pos[1], p.pos[2]);
    matrix_rotate_y(p.yaw);
    matrix_rotate_x(p.pitch);
    if (matrix_push(nullptr)) {
        const f32 s = 3.0f * p.scale * cos16(a);
        matrix_scale(s, 1.0f, s);
        model_draw(pool_disc);
        matrix_pop(1);
    }
    const f32 s = p.scale * sin16(a);
    matrix_scale(s, s, s);
    model_draw(pool_drops + u32(g_frame_count % 30));
    matrix_pop(1);
}

void minor_enemy_pool_fade(task_header* task) {
    pool& p = *reinterpret_cast<pool*>(task);
    // The short circuit holds fade at 0 for 29 calls; it then rises by one a call, and the task
    // ends on reaching 40, before alpha would be 0.
    if (++p.timer >= 30 && ++p.fade >= 40) {
        task_end_current();
        return;
    }
    if (!matrix_push(nullptr)) return;
    matrix_translate(p.pos[0], p.pos[1], p.pos[2]);
    matrix_rotate_y(p.yaw);
    matrix_rotate_x(p.pitch);
    // Same size as the last growth frame, so the handover doesn't show.
    matrix_scale(3.0f * p.scale, 1.0f, 3.0f * p.scale);
    model_draw_alpha(pool_disc, f32(40 - p.fade) / 40.0f);
    matrix_pop(1);
}

void minor_enemy_spawn_splash(f32 x, f32 z) {
    task_header* t = task_create(minor_enemy_splash_run, sizeof(splash));
    if (!t) return;
    task_clear_work(t);
    splash& s = *reinterpret_cast<splash*>(t);
    s.pos[0] = x;
    s.pos[1] = water_height;
    s.pos[2] = z;
}

void minor_enemy_splash_run(task_header* task) {
    splash& s = *reinterpret_cast<splash*>(task);
    // Frames 0 to 29 each pick the next model; the range test comes before the draw so that no
    // index outside the run is used.
    if (s.frame >= splash_frames || s.frame < 0) {
        task_end_current();
        return;
    }
    if (matrix_push(nullptr)) {
        matrix_translate(s.pos[0], s.pos[1], s.pos[2]);
        model_draw(splash_first + u32(s.frame));
        matrix_pop(1);
    }
    ++s.frame;
}
