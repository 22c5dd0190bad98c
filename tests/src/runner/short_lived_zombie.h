// A stand-in for the common zombie in the headless stage runs that only need zombies to come and
// go: it counts itself into both enemy counts on its first frame and leaves them 150 frames later.
#pragma once

#include "actor_record.h"
#include "stage_services.h"
#include "task_tree.h"

namespace short_lived_zombie {

constexpr u32 object_type = 0x30;   // the common zombie's object type
constexpr u32 counted_in = 0x1;     // aux_flags: this zombie is in the enemy counts
constexpr s32 lifetime = 150;       // frames

inline void update(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    if (!(a->aux_flags & counted_in)) {
        a->aux_flags |= counted_in;
        ++g_enemy_count;
        ++g_enemy_count_b;
        a->timer = lifetime;
        return;
    }
    if (--a->timer > 0) return;
    --g_enemy_count;
    --g_enemy_count_b;
    task_end_current();
}

} // namespace short_lived_zombie
