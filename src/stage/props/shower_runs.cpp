// The two showers' behaviours: the fountain's translucent shards (kind 55) and the falling
// debris (kind 65). Every piece is moved and drawn each frame, so the translucent queue holds
// the fountain's 800 draws (render_queue.h sizes it).
#include "matrix_transforms.h"
#include "model_bank.h"
#include "prop_showers.h"
#include "render_queue.h"
#include "stage_services.h"
#include "wq_math.h"

// Both showers at once with a stage's own draws (word panels, zombies, effects) still queued.
static_assert(render_queue_capacity >= particle_shower_count + debris_shower_count + 512);

namespace {

constexpr f32 shard_gravity = 0.05444f, debris_gravity = 0.10888f;
constexpr u32 shard_first_model = 420, shard_models = 48;
constexpr u32 debris_first_model = 3298, debris_models = 72;
constexpr f32 shard_alpha = 0.5f, debris_depth_share = 0.8f;

s16 spin() { return s16(wqRand(0, 32767) % 1537 - 768); }

void move(shower_piece& p, f32 gravity) {
    p.velocity[1] -= gravity;
    for (u32 c = 0; c < 3; ++c) {
        p.position[c] += p.velocity[c];
        p.angles[c] = s16(p.angles[c] + p.spins[c]);
    }
}

bool place(const shower_piece& p, f32 sx, f32 sy, f32 sz) {
    if (!matrix_push(nullptr)) return false;
    matrix_translate(p.position[0], p.position[1], p.position[2]);
    matrix_rotate_z(p.angles[2]);
    matrix_rotate_y(p.angles[1]);
    matrix_rotate_x(p.angles[0]);
    matrix_scale(sx, sy, sz);
    return true;
}

u32 pieces_of(const shower_work& w) { return w.count < shower_piece_capacity ? w.count : shower_piece_capacity; }

} // namespace

void particle_shower_run(task_header* task) {
    shower_work* w = task_work<shower_work>(task);
    if (g_event_flags[particle_shower_start_flag] == 0) return;
    if (w->counter > particle_shower_last_frame) {
        task_end_current();
        return;
    }
    // Drawn by the count before this frame (0..110): 111 frames drawn of the 141 run.
    const bool drawn = w->counter <= particle_shower_drawn_frames;
    ++w->counter;
    const u32 n = pieces_of(*w);
    for (u32 i = 0; i < n; ++i) {
        shower_piece& p = w->pieces[i];
        move(p, shard_gravity);
        if (p.position[1] < particle_shower_floor) {
            p.velocity[1] = -p.velocity[1] * (f32(wqRand(0, 32767) % 21) / 100.0f + 0.3f);
            for (s16& s : p.spins) s = spin();
        }
        if (drawn && place(p, p.scale, p.scale, p.scale)) {
            model_draw_alpha(shard_first_model + i % shard_models, shard_alpha);
            matrix_pop(1);
        }
    }
}

void debris_shower_run(task_header* task) {
    shower_work* w = task_work<shower_work>(task);
    if (w->counter > debris_shower_last_frame) {
        task_end_current();
        return;
    }
    ++w->counter;
    const u32 n = pieces_of(*w);
    for (u32 i = 0; i < n; ++i) {
        shower_piece& p = w->pieces[i];
        move(p, debris_gravity);
        if (place(p, p.scale, p.scale, debris_depth_share * p.scale)) {
            model_draw(debris_first_model + i % debris_models);
            matrix_pop(1);
        }
    }
}
