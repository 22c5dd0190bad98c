// The flying head: a piece that leaves a killed actor's neck, bounces on the ground leaving
// small pools, comes to rest and sinks away.
#include "actor_record.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "stage_services.h"
#include "wq_math.h"

namespace {

// The phases only go forward. A launch passes to flight within the same call, so the first frame
// already flies; sinking starts on the frame after the head comes to rest.
enum : u8 { head_launch = 0, head_flight = 1, head_sinking = 2 };

struct severed_head {
    // Must stay first: the spawn and the run function cast between task_header* and this struct.
    task_header task;
    f32 pos[3];
    f32 vel[3];          // vel[1] is the vertical speed
    f32 accel_y;
    s32 pitch, yaw;      // angle16
    s32 pitch_spin, yaw_spin;
    f32 scale;
    u32 model_id;
    s32 timer;
    u8 phase;
};

constexpr f32 head_gravity = -0.0204167f;
constexpr f32 head_rest_speed = 0.15f;
constexpr s32 head_sink_frames = 120;
constexpr u32 stage_flag_big_heads = 0x02;
constexpr u32 surface_water = 5, surface_deep_water = 55;

s32 rand15() { return wqRand(0, 32767); }

void launch(severed_head& h) {
    h.accel_y = head_gravity;
    h.vel[1] = f32(rand15() % 20 + 1) * 0.01f + 0.3f;
    const f32 back[3] = { 0.0f, 0.0f, -0.2f };
    // Filled in beforehand so that a failed matrix push still leaves a horizontal speed, just not
    // turned to the camera's yaw.
    f32 turned[3] = { 0.0f, 0.0f, -0.2f };
    if (matrix_push(nullptr)) {
        matrix_identity();
        matrix_rotate_y(g_camera_slots[g_camera_index % camera_slot_count].pose.angle[1]);
        matrix_transform_vector(back, turned);
        matrix_pop(1);
    }
    h.vel[0] = turned[0];
    h.vel[2] = turned[2];
    const s32 spin = 2048 + rand15() % 2048;
    h.yaw_spin = (rand15() & 1) == 0 ? spin : -spin;
    h.pitch_spin = 2048 + rand15() % 2048;
    h.phase = head_flight;
}

void pool_at(const severed_head& h, f32 ground, f32 scale) {
    effect_place place{};
    place.position[0] = h.pos[0];
    place.position[1] = ground;
    place.position[2] = h.pos[2];
    place.angle_y = h.yaw;
    effect_spawn_pool_at(place, scale);
}

void fly(severed_head& h) {
    const f32 g = stage_ground_height(h.pos[0], h.pos[1], h.pos[2]);
    // The head lands when its present speed, before this frame's gravity is added, would take it
    // to the ground or past it. The negated form makes a NaN count as no landing.
    if (!(g >= h.pos[1] + h.vel[1])) return;
    // Set by the ground probe just made; copied before a later probe can replace it.
    const u32 surface = g_segment_hit;
    h.pos[1] = g;
    // A quarter of the speed comes back: a fall at 0.8 rebounds at 0.2 and flies on, one at 0.4
    // rebounds at 0.1, within head_rest_speed, and comes to rest.
    h.vel[1] *= -0.25f;
    if (h.model_id == 10167 || h.model_id == 9449) {
        sound_play_cue(0x1116A9);
    } else {
        pool_at(h, g, 0.25f);
        sound_play_cue(surface == surface_deep_water || surface == surface_water ? 0x4416A9 : 0x2616A9);
    }
    if (h.vel[1] > head_rest_speed || h.vel[1] < -head_rest_speed) return;
    h.pos[1] = g;
    h.vel[0] = h.vel[1] = h.vel[2] = 0.0f;
    h.accel_y = 0.0f;
    pool_at(h, g, 0.5f);
    h.timer = head_sink_frames;
    h.phase = head_sinking;
}

// fly has zeroed the speeds and accel_y, so only this moves the head: 120 frames of 0.04 take it
// 4.8 down. The spins lose a tenth each frame until integer division yields 0, below 10.
void sink(severed_head& h) {
    h.pos[1] -= 0.04f;
    h.yaw_spin -= h.yaw_spin / 10;
    h.pitch_spin -= h.pitch_spin / 10;
    if (--h.timer <= 0) task_end_current();
}

void severed_head_run(task_header* task) {
    severed_head& h = *reinterpret_cast<severed_head*>(task);
    if (h.phase == head_launch) launch(h);
    if (h.phase == head_flight) fly(h);
    else if (h.phase == head_sinking) sink(h);
    h.vel[1] += h.accel_y;
    h.yaw += h.yaw_spin;
    h.pitch += h.pitch_spin;
    for (u32 c = 0; c < 3; ++c) h.pos[c] += h.vel[c];
    if (!matrix_push(nullptr)) return;
    matrix_translate(h.pos[0], h.pos[1], h.pos[2]);
    matrix_rotate_z(0);
    matrix_rotate_y(h.yaw);
    matrix_rotate_x(h.pitch);
    matrix_scale(h.scale, h.scale, h.scale);
    model_draw(h.model_id);
    matrix_pop(1);
}

} // namespace

void part_spawn_severed_head(actor* a, u32 model_id) {
    if (!a) return;
    task_header* task = task_create(severed_head_run, sizeof(severed_head));
    if (!task) return;
    task_clear_work(task);
    severed_head& h = *reinterpret_cast<severed_head*>(task);
    const actor_part& head = a->parts[2];
    const f32* w = camera_displayed_world();
    const f32* v = head.part_view_pos;
    // Takes the part from view space to the world: w[0], w[4] and w[8] weigh into x and w[12] adds
    // its offset. The flight then runs in world space, whatever the camera does.
    for (u32 c = 0; c < 3; ++c) h.pos[c] = v[0] * w[c] + v[1] * w[4 + c] + v[2] * w[8 + c] + w[12 + c];
    h.pitch = s32(head.part_angle_x);
    h.yaw = s32(head.part_angle_y);
    h.scale = 1.0f;
    if (g_stage_mode_flags & stage_flag_big_heads) h.scale = actor_kind(*a) == 14 ? 1.8f : 2.0f;
    h.model_id = model_id;
    h.phase = head_launch;
}
