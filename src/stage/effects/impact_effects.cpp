// Impacts: a kind's run of consecutive models played one a frame where a shot or a blow
// struck, sized by the kind and by how near the camera it is, with the kind's sound. Bursts
// are the giant's own sizing of the same models.
#include "angle_math.h"
#include "camera_slots.h"
#include "game_state.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_states.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "wq_math.h"

namespace {

// A row with this cue makes effect_spawn_impact skip the sound call.
constexpr u32 no_cue = 0;
constexpr s32 angle_z_random = -1;

// One kind's row. Both model ids are inclusive, so { 3590, 3604 } is a run of 15 frames. The roll
// about z comes from here and not from the request.
struct impact_kind {
    u32 first_model, last_model;
    f32 base_scale;
    s32 angle_z;     // angle_z_random: drawn from the generator
    u32 cue;
};

// An unknown kind draws one small model and plays nothing.
constexpr impact_kind unknown_kind = { 2363, 2363, 0.1f, 0, no_cue };

// Rows are returned by value through a switch because one of them depends on the current stage.
// Several kinds share a run and differ only in scale or cue, as 98 is 97 at one and a half times
// the size.
impact_kind kind_row(u32 kind) {
    switch (kind) {
    case 1: case 51: return { 2385, 2406, 1.0f, 0, 0x1316A9 };
    case 2: case 52: return { 3590, 3604, 1.0f, 0, 0xE16A9 };
    case 3: case 53: return { 3688, 3702, 1.0f, 0, 0x1216A9 };
    case 82: return { 3688, 3702, 1.0f, 0, no_cue };
    case 5: case 55: return { 2351, 2362, 4.0f, 0, 0x1416A9 };
    case 6: case 56: return { 2363, 2384, 1.0f, 0, 0x1516A9 };
    case 65: return { 3610, 3685, 1.0f, 0, no_cue };
    case 68: return { 4153, 4246, 1.0f, 0, 0xB16A9 };
    case 69: return { 6175, 6234, 1.0f, 0, g_stage == 4 ? 0x1623A9u : 0xB16A9u };
    case 70: case 75: return { 154, 168, 0.7f, 0, no_cue };
    case 80: return { 616, 630, 1.0f, 0, no_cue };
    case 81: return { 90, 104, 1.0f, 0, no_cue };
    case 83: return { 299, 323, 1.0f, angle_z_random, 0xB16A9 };
    case 90: case 91: return { 2779, 2797, 2.0f, 49152, no_cue };
    case 92: return { 2750, 2778, 2.0f, 49152, no_cue };
    case 93: return { 2798, 2826, 1.0f, 0, no_cue };
    case 97: return { 5036, 5065, 1.0f, 0, 0xC16A9 };
    case 98: return { 5036, 5065, 1.5f, 0, 0xC16A9 };
    case 99: return { 2385, 2406, 5.0f, 0, no_cue };
    default: return unknown_kind;
    }
}

// Applies only the third component of the view transform. Depth is negative in front of the
// camera: -30 is farther away than -5, and a positive result lies behind the eye.
f32 view_depth(const f32* p) {
    const f32* v = camera_displayed_view();
    return p[0] * v[2] + p[1] * v[6] + p[2] * v[10] + v[14];
}

// The vector runs from the effect to the eye, so the resulting angles turn the model towards the
// viewer.
void face_camera(const f32* position, s32* angle_x, s32* angle_y) {
    const f32* eye = g_camera_slots[g_camera_index % camera_slot_count].pose.eye;
    math_vector_to_angles_yx(eye[0] - position[0], eye[1] - position[1], eye[2] - position[2], angle_x, angle_y);
}
void face_camera(const f32* position, u32* angle_x, u32* angle_y) {
    s32 ax = 0, ay = 0;
    face_camera(position, &ax, &ay);
    *angle_x = u32(ax);
    *angle_y = u32(ay);
}

// Fills all that both spawners share. The roll and the scale are left to the caller, which must
// set them before the task first runs. Returns null when no task can be had.
impact_effect* make_task(const f32* position, s32 angle_x, s32 angle_y, u32 kind, const impact_kind& row) {
    task_header* task = task_create(impact_run, sizeof(impact_effect));
    if (!task) return nullptr;
    task_clear_work(task);
    impact_effect& e = *reinterpret_cast<impact_effect*>(task);
    for (u32 c = 0; c < 3; ++c) e.position[c] = position[c];
    e.angle_x = angle_x;
    e.angle_y = angle_y;
    e.kind = u8(kind);
    e.model = row.first_model;
    e.last_model = row.last_model;
    return &e;
}

} // namespace

void impact_run(task_header* task) {
    impact_effect& e = *reinterpret_cast<impact_effect*>(task);
    if (matrix_push(nullptr)) {
        // The position goes on first and the scale last, so the model is sized and turned about
        // its own origin and then moved into place.
        matrix_translate(e.position[0], e.position[1], e.position[2]);
        matrix_rotate_y(e.angle_y);
        matrix_rotate_x(e.angle_x);
        matrix_rotate_z(e.angle_z);
        f32 k = 1.0f;
        if (e.kind == 80) render_set_tint(1.0f, 0.3f, 0.0f);
        if (e.kind == 83) {
            render_set_tint(0.85f, 0.85f, 0.75f);
            // The first four models of this run, 299 to 302, are drawn at three quarters of the
            // size.
            if (e.model < 303) k = 0.75f;
        }
        matrix_scale(e.scale[0] * k, e.scale[1] * k, e.scale[2] * k);
        model_draw(e.model);
        // The tint must not carry over into whatever is drawn next; untinted kinds pass through
        // here too.
        light_restore_scene_tint();
        matrix_pop(1);
    }
    // Tested before the step, so last_model itself is drawn: kind 5 shows 2351 to 2362, 12 frames.
    // This stands outside the matrix block, so the run still advances and ends when the push
    // fails.
    if (e.model >= e.last_model) task_end_current();
    ++e.model;
}

void effect_spawn_impact(effect_impact_request* request) {
    if (!request) return;
    effect_impact_request& r = *request;
    // Yaw only: the model stays upright, whatever the height of the camera.
    if (r.facing == 2) {
        s32 ax = 0, ay = 0;
        face_camera(r.position, &ax, &ay);
        r.angle_x = 0;
        r.angle_y = ay;
    } else if (r.facing != 0) {
        face_camera(r.position, &r.angle_x, &r.angle_y);
    }
    const u32 kind = r.kind & 0xFFu;
    const impact_kind row = kind_row(kind);
    impact_effect* e = make_task(r.position, s32(r.angle_x), s32(r.angle_y), kind, row);
    if (e) e->angle_z = row.angle_z == angle_z_random ? wqRand(0, 32767) % 65535 : row.angle_z;
    // The nested calls change r.kind, but kind and row were taken before them, so the sizing below
    // still uses this call's own values. Neither 92 nor 93 comes back into this branch, so the
    // nesting is one level deep.
    if (kind == 90) {
        r.kind = 92;
        effect_spawn_impact(&r);
        r.kind = 93;
        effect_spawn_impact(&r);
    }
    if (e) {
        // Only scale[0] is tested; with the automatic value in it, the other two are ignored.
        if (r.scale[0] != impact_scale_auto) {
            for (u32 c = 0; c < 3; ++c) e->scale[c] = r.scale[c];
        } else {
            const f32 z = view_depth(r.position);
            f32 s = row.base_scale;
            if (kind == 83) {
                // Shrinks in proportion to depth within 35 units: z = -17.5 gives 0.5. The clamp
                // keeps the scale just above zero at or behind the eye.
                if (z > -35.0f) s = (z > -0.001f ? -0.001f : z) / -35.0f;
            } else if (kind != 99 && z > -15.0f) {
                // Within 15 units the depth alone sets the size: z = -6 gives about 0.4, and from
                // about 3.75 units inward the floor of 0.25 holds. Kind 99 keeps its 5.0 at every
                // depth.
                s = -z * 0.0667f;
                if (s < 0.25f) s = 0.25f;
            }
            e->scale[0] = e->scale[1] = e->scale[2] = s;
        }
    }
    // Outside the test for e, so the sound plays even when no task could be made.
    if (row.cue != no_cue) sound_play_cue(row.cue);
}

void effect_spawn_impact_direct(effect_impact_request* request) { effect_spawn_impact(request); }

void effect_spawn_impact_at(const effect_place& place, u32 kind, u32 facing, u32 spare) {
    // Works on a copy, so the caller's place keeps its angles even when the effect faces the
    // camera.
    effect_impact_request r{};
    for (u32 c = 0; c < 3; ++c) r.position[c] = place.position[c];
    r.angle_x = u32(place.angle_x);
    r.angle_y = u32(place.angle_y);
    r.angle_z = u32(place.angle_z);
    r.scale[0] = impact_scale_auto;
    r.kind = kind;
    r.facing = facing;
    r.spare = spare;
    effect_spawn_impact(&r);
}

void effect_spawn_burst(effect_place& place, u32 kind, u32 spare) {
    if (kind < 90 || kind > 93) return;
    if (kind == 90) {
        for (u32 k = 91; k <= 93; ++k) effect_spawn_burst(place, k, spare);
        return;
    }
    face_camera(place.position, &place.angle_x, &place.angle_y);
    // Indexed by kind - 91, which is why 90 is split up above. The scales of 91 and 93 are twice
    // those in kind_row.
    static const impact_kind bursts[3] = {
        { 2779, 2797, 4.0f, 49152, no_cue },
        { 2750, 2778, 2.0f, 49152, no_cue },
        { 2798, 2826, 2.0f, 0, no_cue },
    };
    const impact_kind& row = bursts[kind - 91];
    impact_effect* e = make_task(place.position, place.angle_x, place.angle_y, kind, row);
    if (!e) return;
    e->angle_z = row.angle_z;
    const f32 z = view_depth(place.position);
    f32 s = row.base_scale;
    if (z > -30.0f) {
        // Here the base scale stays in the product: kind 91 at z = -15 gets 0.5 * 4 = 2.0, and the
        // size meets the full 4.0 at 30 units without a jump.
        s = -z * 0.0333333f * row.base_scale;
        if (s < 0.25f) s = 0.25f;
    }
    e->scale[0] = e->scale[1] = e->scale[2] = s;
}
