// The jump that lands on a lower target: the frames of a free fall from rest from the start's
// height to the target's, and the velocity that covers the distance in that many frames.
#include <cmath>

#include "actor_toolbox.h"

namespace {
// A fall longer than this (about 18 minutes of frames) is no jump: a gravity too weak to land.
constexpr s32 ballistic_frame_limit = 65536;

bool finite3(const f32* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }
} // namespace

void math_ballistic_arc(f32 velocity[3], f32 acceleration[3], const f32 start[3], const f32 target[3], f32 gravity,
                        s32* out_frames) {
    for (u32 i = 0; i < 3; ++i) velocity[i] = acceleration[i] = 0.0f;
    if (out_frames) *out_frames = 0;
    if (!start || !target || !finite3(start) || !finite3(target) || !std::isfinite(gravity) || !(gravity > 0.0f)) return;
    if (!(start[1] > target[1])) return;
    s32 n = 0;
    f32 v = 0.0f, y = start[1];
    do {
        if (n == ballistic_frame_limit) return;
        v = v - gravity;
        ++n;
        y = y + v;
    } while (!(y <= target[1]));
    const f32 nf = f32(n);
    velocity[0] = (target[0] - start[0]) / nf;
    velocity[1] = ((target[1] - start[1]) * 2.0f + gravity * nf * nf) / (2.0f * nf);
    velocity[2] = (target[2] - start[2]) / nf;
    acceleration[1] = -gravity;
    if (out_frames) *out_frames = n;
}
