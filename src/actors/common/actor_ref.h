// References between actors kept across frames (a rider's mount, a carried zombie's carrier):
// the actor's task and the serial it had when the reference was taken. Reading one gives the
// actor while it lives and null once it has ended, however long ago, without touching memory
// that the task heap no longer holds. All zero is no reference.
#pragma once

#include "wq_types.h"

struct actor;
struct task_header;

struct actor_ref {
    task_header* task;   // the actor's task; only compared until the heap vouches for it
    u32 serial;
};

actor_ref actor_ref_to(actor* a);          // none for null or an actor that has ended
actor* actor_ref_get(const actor_ref& r);  // the actor, or null when none or ended
