#include "sprite_movers.h"

#include <algorithm>
#include <limits>

#include "framework_services.h"
#include "sprites.h"
#include "task_tree.h"

namespace {

constexpr f32 mover_depth = 1.0f;
constexpr u32 plain_alpha_flags = 10;   // centred on the position

// The scale steps of a motion kind, per frame of an f-frame mover.
void step_motion(sprite_mover& m, f32 f) {
    switch (m.motion_kind) {
    case 1: m.scale_x -= 1.0f / f, m.scale_y += 1.0f; break;
    case 2: m.scale_x -= 1.0f / f, m.scale_y -= 1.0f / f; break;
    case 3: m.scale_x -= 5.0f / f, m.scale_y -= 5.0f / f; break;
    case 4: m.scale_x += 4.0f / f, m.scale_y += 4.0f / f; break;
    case 5: m.scale_x += 3.0f / f, m.scale_y += 3.0f / f; break;
    default: break;
    }
}

// The alpha step of a fade kind at counter c; true when the mover ends this frame.
bool step_fade(sprite_mover& m, s32 c) {
    const s32 f = m.frames;
    switch (m.fade_kind) {
    case 0:
        if (c <= f - 10) return false;
        m.alpha -= 0.1f;
        return c > f;
    case 1: m.alpha = std::max(0.0f, m.alpha - m.alpha_step); break;
    case 2:
        if (c < 50) m.alpha += 0.02f;
        if (c > f - 20) m.alpha -= 0.05f;
        break;
    case 3:
    case 8: break;
    case 4:
        if (c < 60) m.alpha += 1.0f / 60.0f;
        if (c > f - 30) m.alpha -= 1.0f / 30.0f;
        break;
    case 5:
        if (c < 10) m.alpha += 0.1f;
        if (c > f - 10) m.alpha -= 0.1f;
        break;
    case 6:
        if (c < 10) m.alpha += 0.1f;
        break;
    case 7:
        if (c > f - 30) m.alpha -= 1.0f / 30.0f;
        break;
    default: return false;   // never ends
    }
    return c > f;
}

}  // namespace

void sprite_draw_plain_alpha(u32 picture, f32 x, f32 y, f32 depth, f32 scale_x, f32 scale_y, f32 alpha) {
    sprite_params p{};
    p.picture = s32(picture);
    p.x = x, p.y = y, p.depth = depth;
    p.scale_x = scale_x, p.scale_y = scale_y;
    p.u0 = 0.0f, p.v0 = 0.0f, p.u1 = 1.0f, p.v1 = 1.0f;
    p.colour = 0;
    p.alpha = alpha;
    p.blend = -1;
    p.flags = plain_alpha_flags;
    sprite_draw_params(p);
}

void sprite_mover_update(task_header* task) {
    sprite_mover& m = *task_work<sprite_mover>(task);
    sprite_draw_plain_alpha(m.picture, m.x, m.y, mover_depth, m.scale_x, m.scale_y, m.alpha);
    step_motion(m, f32(std::max(m.frames, 1)));
    if (step_fade(m, m.counter)) task_end_current();
    // A mover that never ends keeps its counter at the top rather than wrapping round.
    if (m.counter < std::numeric_limits<s32>::max()) ++m.counter;
}

task_header* sprite_spawn_mover(u32 picture, f32 x, f32 y, f32 scale_x, f32 scale_y, f32 alpha, s32 frames,
                                u32 motion_kind, u32 fade_kind) {
    // Reported for the scene tests that read what a sequence spawned (framework_services.h).
    const f64 args[] = { f64(picture), x, y, scale_x, scale_y, alpha, f64(frames), f64(motion_kind), f64(fade_kind) };
    standin_record("sprite_spawn_mover", args, 9);
    task_header* task = task_create(sprite_mover_update, task_size_with<sprite_mover>());
    if (!task) return nullptr;
    sprite_mover& m = *task_work<sprite_mover>(task);
    m.picture = picture;
    m.counter = 0;
    m.frames = std::max(frames, 0);
    m.motion_kind = motion_kind;
    m.fade_kind = fade_kind;
    m.x = x, m.y = y;
    m.scale_x = scale_x, m.scale_y = scale_y;
    m.alpha = alpha;
    m.alpha_step = fade_kind == 0 ? alpha / 5.0f : alpha / f32(std::max(m.frames, 1));
    return task;
}
