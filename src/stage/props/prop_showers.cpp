/*
 * Sets up two bursts of small pieces as tasks whose work block holds the whole piece array. Each
 * constructor makes its task, then fills in position, velocity, spin and scale piece by piece,
 * leaving movement and drawing to the task's update. The random numbers come from the one wqRand
 * sequence, so reordering the draws changes the pieces that come out.
 */
#include "prop_showers.h"

#include <cstring>

#include "actor_record.h"
#include "wq_math.h"

namespace {

constexpr f32 thousandths = 0.001f;
constexpr f32 fountain_rise = 10.5f;
constexpr f32 debris_scale = 1.5f;
constexpr f32 debris_corner[3] = { 575.0f, 2195.0f, -9154.0f };

s32 draw() { return wqRand(0, 32767); }
// The remainder runs 0..1536, so a spin lies in -768..768, balanced about zero.
s16 spin() { return s16(draw() % 1537 - 768); }

// Returns null when no task could be made, and the callers then set up nothing. The block is
// cleared before origin and count are written, and origin is a copy, so later frames need not read
// the spawner.
shower_work* make(task_update_fn update, const actor* spawner, u32 count) {
    task_header* t = task_create(update, task_size_with<shower_work>());
    if (!t) return nullptr;   // the task heap traced it
    task_clear_work(t);
    shower_work* w = task_work<shower_work>(t);
    std::memcpy(w->origin, spawner->pos, sizeof w->origin);
    w->count = count;
    return w;
}

} // namespace

// A fountain's spray: three rings of sixteen directions, low and wide to high and narrow.
const s16 g_shower_base_points[shower_base_point_count][3] = {
    { 1500, 0, 0 },       { 1386, 0, 574 },     { 1061, 0, 1061 },    { 574, 0, 1386 },
    { 0, 0, 1500 },       { -574, 0, 1386 },    { -1061, 0, 1061 },   { -1386, 0, 574 },
    { -1500, 0, 0 },      { -1386, 0, -574 },   { -1061, 0, -1061 },  { -574, 0, -1386 },
    { 0, 0, -1500 },      { 574, 0, -1386 },    { 1061, 0, -1061 },   { 1386, 0, -574 },
    { 1000, 300, 0 },     { 924, 300, 383 },    { 707, 300, 707 },    { 383, 300, 924 },
    { 0, 300, 1000 },     { -383, 300, 924 },   { -707, 300, 707 },   { -924, 300, 383 },
    { -1000, 300, 0 },    { -924, 300, -383 },  { -707, 300, -707 },  { -383, 300, -924 },
    { 0, 300, -1000 },    { 383, 300, -924 },   { 707, 300, -707 },   { 924, 300, -383 },
    { 500, 600, 0 },      { 462, 600, 191 },    { 354, 600, 354 },    { 191, 600, 462 },
    { 0, 600, 500 },      { -191, 600, 462 },   { -354, 600, 354 },   { -462, 600, 191 },
    { -500, 600, 0 },     { -462, 600, -191 },  { -354, 600, -354 },  { -191, 600, -462 },
    { 0, 600, -500 },     { 191, 600, -462 },   { 354, 600, -354 },   { 462, 600, -191 },
};

void prop_create_particle_shower(actor* spawner) {
    shower_work* w = make(particle_shower_run, spawner, particle_shower_count);
    if (!w) return;
    for (u32 i = 0; i < particle_shower_count; ++i) {
        shower_piece& p = w->pieces[i];
        u32 base = i;
        p.scale = 1.0f;
        // The first 48 pieces take one base point each, so that the whole spray is covered; the
        // other 752 pick theirs at random and shrink to 0.1..0.5.
        if (i >= shower_base_point_count) {
            base = u32(draw()) % shower_base_point_count;
            p.scale = f32(draw() % 41) / 100.0f + 0.1f;
        }
        f32 point[3];
        for (u32 c = 0; c < 3; ++c) point[c] = f32(g_shower_base_points[base][c]) * thousandths;
        p.position[0] = w->origin[0] + point[0];
        p.position[1] = w->origin[1] + point[1] + fountain_rise;
        p.position[2] = w->origin[2] + point[2];
        // Sideways speed is 0 to 0.1 of the base point's own offset, so pieces spread outward: a
        // point at x 1.5 gets at most 0.15.
        p.velocity[0] = point[0] * f32(draw() % 101) / 1000.0f;
        p.velocity[2] = point[2] * f32(draw() % 101) / 1000.0f;
        p.velocity[1] = f32(draw() % 301) / 100.0f + 1.0f;
        for (s16& s : p.spins) s = spin();
    }
}

void prop_create_debris_shower(actor* spawner) {
    shower_work* w = make(debris_shower_run, spawner, debris_shower_count);
    if (!w) return;
    for (u32 i = 0; i < debris_shower_count; ++i) {
        shower_piece& p = w->pieces[i];
        // Each axis takes its own draw of 0..10, so x falls in 575..585; the spawner's place plays
        // no part here.
        for (u32 c = 0; c < 3; ++c) p.position[c] = debris_corner[c] + f32(draw() % 11);
        p.velocity[0] = f32(draw() % 81) / 100.0f - 0.4f;
        p.velocity[1] = f32(draw() % 101) / 100.0f - 1.5f;
        p.velocity[2] = f32(draw() % 101) / 100.0f + 0.5f;
        for (s16& s : p.spins) s = spin();
        p.scale = debris_scale;
    }
}
