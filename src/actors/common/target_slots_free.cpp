/*
 * Scans the shared target table afresh on each call, keeping no count.
 */
#include "target_slots_free.h"

#include "actor_record.h"

u32 target_slots_free_count() {
    u32 free = 0;
    for (const actor* owner : g_target_table)
        if (!owner) ++free;
    return free;
}
