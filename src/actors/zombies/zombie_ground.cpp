/*
 * Turns what lies under a zombie into sounds, impacts and ripples. The five hooks share one path:
 * each probes the ground below the actor, asks whether the surface is water, and then picks its
 * effects. Bits on the actor keep one-time effects from repeating: zf_in_water latches the water
 * entry and also silences the step cues, while zb_effects_done is shared by three hooks, so
 * whichever sets it first holds back the others. Ripples then live on as tasks of their own.
 */
#include "zombie_ground.h"

#include <cstring>

#include "actor_record.h"
#include "actor_toolbox.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "task_tree.h"
#include "zombie_bits.h"

// g_segment_hit carries the surface kind out of the height query. It is cleared first so that a
// query which leaves it alone reports 0, which is not water, rather than the kind of an earlier
// query. The height goes into a local so that the query has run before the kind is read.
zombie_ground zombie_ground_stage(f32 x, f32 y, f32 z) {
    g_segment_hit = 0;
    const f32 h = stage_ground_height(x, y, z);
    return { h, g_segment_hit };
}
zombie_ground_probe_fn g_zombie_ground_probe = zombie_ground_stage;

namespace {

struct step_cue {
    s32 motion;
    s16 frames[4];   // ended by -1 when fewer than four
    u32 cue;
};
// One row per motion, since the lookup stops at the first match. Motion 181, for example, sounds
// at frames 9 and 27. Motion 11 fills all four slots and so has no -1.
const step_cue step_cues[] = {
    { 11, { 1, 10, 20, 30 }, 0x2616a9 },  { 181, { 9, 27, -1 }, 0x2616a9 },  { 197, { 6, 36, -1 }, 0x2916a9 },
    { 305, { 6, 36, -1 }, 0x2916a9 },     { 293, { 7, 18, -1 }, 0x2916a9 },  { 469, { 6, 21, -1 }, 0x2616a9 },
    { 488, { 2, 26, -1 }, 0x2916a9 },     { 490, { 30, -1 }, 0x3c16a9 },     { 491, { 17, 50, -1 }, 0x3d16a9 },
    { 734, { 4, 20, -1 }, 0x2616a9 },     { 816, { 40, -1 }, 0x3c16a9 },     { 819, { 40, -1 }, 0x3c16a9 },
    { 825, { 8, 27, -1 }, 0x2916a9 },     { 987, { 8, 32, -1 }, 0x2616a9 },  { 988, { 2, 26, -1 }, 0x2616a9 },
    { 1025, { 6, 37, -1 }, 0x2616a9 },
};

constexpr u32 cue_splash = 0x4116a9;
constexpr u32 impact_dust = 0x46;
constexpr u32 impact_splash = 0x61;
constexpr u32 impact_splash_big = 0x62;

// The probe starts 20 units above the actor's position, so a surface slightly above its origin,
// such as water it stands in, is still found below the starting point.
zombie_ground probe_under(const actor* a) { return g_zombie_ground_probe(a->pos[0], a->pos[1] + 20.0f, a->pos[2]); }

// Lays two rings of different size on the surface. The height comes from the probe, because the
// actor's own y may be below the water.
void ripples_at(const actor* a, f32 height) {
    ripple_place place{};
    place.pos[0] = a->pos[0];
    place.pos[1] = height;
    place.pos[2] = a->pos[2];
    place.scale = 1.0f;
    ripple_spawn(place);
    place.scale = 0.6f;
    ripple_spawn(place);
}

// An impact that faces the camera, at its automatic size unless sizes are given.
void impact(const f32 at[3], u32 kind, const f32* scale = nullptr) {
    effect_impact_request r{};
    std::memcpy(r.position, at, sizeof r.position);
    if (scale) std::memcpy(r.scale, scale, sizeof r.scale);
    else r.scale[0] = -1.0f;
    r.kind = kind;
    r.facing = 1;
    effect_spawn_impact_direct(&r);
}

} // namespace

void zombie_step_sounds(actor* a) {
    if (!a || (a->zombie_flags & zf_in_water)) return;
    const s32 frame = a->model.motion_frame;
    const s32 last = a->step_sound_frame;
    // The frame is followed every update, so that a frame held over several updates plays its
    // cue once and the next arrival at it (the next loop, the next attack) plays it again.
    a->step_sound_frame = s16(frame);
    if (frame == last) return;
    for (const step_cue& s : step_cues) {
        if (s.motion != a->model.motion_id) continue;
        for (s16 f : s.frames) {
            if (f < 0) break;
            if (f == frame) sound_play_cue(s.cue);
        }
        return;
    }
}

// Runs every frame but acts once: the flag set at the end makes later calls return early.
void zombie_ground_hook_water_entry(actor* a) {
    if (!a || (a->zombie_flags & zf_in_water)) return;
    const zombie_ground g = probe_under(a);
    if (!zombie_ground_is_water(g.kind) || !(a->pos[1] < g.height)) return;
    // Except for variant 6, the surface must also lie below the model's root. With the actor at y
    // 0 and a root height of 10, a surface at 4 counts as entry and one at 12 does not.
    if (a->variant != 6 && !(g.height < a->pos[1] + a->model.root[1])) return;
    effect_spawn_part_pair(a, g.height, s32(a->angle_y));
    a->zombie_flags |= zf_in_water;
}

// step_effects points into a list of frame numbers ended by a negative value. Only the current
// entry is compared, so the entries must stand in the order in which the motion reaches them.
void zombie_ground_hook_death_dust(actor* a) {
    if (!a || !a->step_effects || *a->step_effects < 0) return;
    if (a->model.motion_frame != *a->step_effects) return;
    const zombie_ground g = probe_under(a);
    if (zombie_ground_is_water(g.kind)) {
        // On water only the first listed frame makes a splash; later ones still move the list on.
        if (!(a->behaviour_flags & zb_effects_done)) {
            a->behaviour_flags |= zb_effects_done;
            ripples_at(a, g.height);
            impact(a->pos, impact_splash);
        }
    } else if (g_rain_on == 1) {
        impact(a->pos, impact_splash);
    } else if (actor_kind(*a) >= 15 && actor_kind(*a) <= 17) {
        const f32 size[3] = { 1.0f, 0.3f, 1.0f };
        impact(a->pos, impact_splash, size);
    } else {
        // Dust is placed at the probed ground height, while the splashes use the actor's own
        // position.
        const f32 at[3] = { a->pos[0], g.height, a->pos[2] };
        const f32 size[3] = { 0.5f, 1.5f, 1.5f };
        impact(at, impact_dust, size);
    }
    // Moving on here also keeps a frame held over several updates from raising its effect again.
    ++a->step_effects;
}

void zombie_ground_hook_landing(actor* a) {
    if (!a || (a->behaviour_flags & zb_effects_done)) return;
    a->behaviour_flags |= zb_effects_done;
    const zombie_ground g = probe_under(a);
    if (zombie_ground_is_water(g.kind)) {
        ripples_at(a, g.height);
        impact(a->pos, impact_splash);
    } else if (g_rain_on == 1) {
        impact(a->pos, impact_splash);
    } else {
        impact(a->pos, impact_dust);
    }
}

void zombie_ground_hook_attack_start(actor* a) {
    if (!a || a->variant != 6) return;
    const zombie_ground g = probe_under(a);
    if (!zombie_ground_is_water(g.kind)) return;
    sound_play_cue(cue_splash);
    ripples_at(a, g.height);
    impact(a->pos, a->state == 23 ? impact_splash_big : impact_splash);
}

void zombie_ground_hook_follow_through(actor* a) {
    if (!a || a->variant != 6 || (a->behaviour_flags & zb_effects_done)) return;
    // Fires 20 frames before the motion's frame count: at frame 60 of an 80-frame motion. The flag
    // is then used up even when the ground turns out to be dry.
    if (a->model.motion_frame != motion_frame_count(a->model.motion_id) - 20) return;
    a->behaviour_flags |= zb_effects_done;
    const zombie_ground g = probe_under(a);
    if (!zombie_ground_is_water(g.kind)) return;
    ripples_at(a, g.height);
    impact(a->pos, impact_splash);
    sound_play_cue(cue_splash);
}

// The order is the hook numbering 0 to 4 given in the header, so entries must not be moved.
const zombie_ground_hook_fn zombie_ground_hooks[5] = {
    zombie_ground_hook_water_entry, zombie_ground_hook_death_dust, zombie_ground_hook_landing,
    zombie_ground_hook_attack_start, zombie_ground_hook_follow_through,
};

// The ripple keeps its growth in fade_step and its alpha in fade_alpha.
task_header* ripple_spawn(const ripple_place& place) {
    task_header* task = task_create(ripple_update, sizeof(actor));
    if (!task) return nullptr;
    task_clear_work(task);
    actor* r = reinterpret_cast<actor*>(task);
    std::memcpy(r->pos, place.pos, sizeof r->pos);
    r->angle_x = u32(place.angle_x);
    r->angle_y = u32(place.angle_y);
    r->angle_z = u32(place.angle_z);
    // Varies the size by 0, 0.1 or 0.2 either way, so a ripple asked for at 1.0 starts between 0.8
    // and 1.2.
    const f32 spread = f32(zombie_rand() % 3) * 0.1f;
    r->draw_scale = (zombie_rand() & 1) ? place.scale - spread : place.scale + spread;
    r->fade_step = 0.02f;
    r->fade_alpha = 1.0f;
    return task;
}

// Draws before it advances, so the first frame shows the starting size at full alpha. Over 60
// updates the scale grows by 1.2 and the alpha falls by 1/60 each time, reaching about zero as the
// task ends.
void ripple_update(task_header* task) {
    actor* r = reinterpret_cast<actor*>(task);
    if (matrix_push(nullptr)) {
        matrix_translate(r->pos[0], r->pos[1], r->pos[2]);
        matrix_scale(r->draw_scale, 0.2f, r->draw_scale);
        model_draw_alpha(ripple_model, r->fade_alpha);
        matrix_pop(1);
    }
    ++r->timer;
    r->draw_scale += r->fade_step;
    r->fade_alpha -= 0.0166667f;
    if (r->timer > 59) task_end_current();
}
