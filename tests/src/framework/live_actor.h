// A live actor made as the spawn code makes it: a task of its own (so that it has a serial),
// cleared, with no target and no focus. Shared by the native stage tests and the Wine look tests.
#pragma once

#include "actor_record.h"
#include "task_tree.h"

namespace wqtest {

inline actor* live_actor_task(task_update_fn update) {
    actor* a = reinterpret_cast<actor*>(task_create(update, sizeof(actor)));
    if (!a) return nullptr;
    task_clear_work(&a->task);
    a->flags = actor_alive;
    a->target_index = -1;
    a->focus_index = 255;
    return a;
}

} // namespace wqtest
