#include "actor_ref.h"

#include "actor_record.h"
#include "task_tree.h"

actor_ref actor_ref_to(actor* a) {
    if (!a || !a->task.alive || a->task.serial == 0) return {};
    return { &a->task, a->task.serial };
}

// The task header opens the actor record, so the live task is the actor.
actor* actor_ref_get(const actor_ref& r) { return reinterpret_cast<actor*>(task_checked(r.task, r.serial)); }
