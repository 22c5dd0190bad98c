// The zombies ranked by their horizontal distance to the camera, so that only the nearest
// ones press in: each frame's list gives every listed zombie its position, and those that may
// be ranked their rank.
#include "actor_record.h"
#include "actor_registry.h"
#include "distance_sort.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "wq_math.h"

u32 g_zombie_close_signal = 0;

namespace {

constexpr u8 rank_none = 16;
constexpr s16 kind_crawler = 11;
constexpr u32 behaviour_crawls_close = 0x2000000;

distance_list g_zombies = {};

void near_task_update(task_header*) { zombie_near_rank(); }

} // namespace

void zombie_near_list_add(actor* a) {
    if (!a || !(a->flags & actor_alive) || (a->flags & actor_killed)) return;
    const f32 dx = a->pos[0] - g_view_pos[0];
    const f32 dz = a->pos[2] - g_view_pos[2];
    distance_list_add(g_zombies, a, wqSqrt(dx * dx + dz * dz));
}

void zombie_near_rank() {
    distance_list_sort(g_zombies);
    g_zombie_close_signal = 0;
    for (u32 i = 0; i < g_zombies.count; ++i) {
        actor* a = g_zombies.entries[i].who;
        a->near_rank = rank_none;   // a zombie that died since it was listed loses its rank
        if (!(a->flags & actor_alive)) continue;
        a->near_slot = u8(i);
        if (actor_kind(*a) == kind_crawler && s32(i) < a->attack_quota && (a->behaviour_flags & behaviour_crawls_close))
            g_zombie_close_signal = 1;
    }
    u8 rank = 0;
    for (u32 i = 0; i < g_zombies.count; ++i) {
        actor* a = g_zombies.entries[i].who;
        if ((a->flags & actor_alive) && !(a->flags & actor_unranked)) a->near_rank = rank++;
    }
    g_zombies.count = 0;
}

void zombie_near_task_start() {
    task_header* t = task_create(near_task_update, sizeof(task_header));
    if (t) task_clear_work(t);
    g_zombies.count = 0;
}
