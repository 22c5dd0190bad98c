// Stand-ins for stage-actor modules that are not built yet: each does the least its callers
// need, and goes when its module arrives.
#include "actor_services.h"
#include "task_tree.h"

// Nobody has been rescued.
s16 g_stage_bonus_count[stage_id_count] = {};

// Object types of the actors end their objects until the actor classes arrive.
void actor_object_standin(task_header*) { task_end_current(); }

// Nothing spawned, nobody rescued.
u16 g_spawned_count = 0;
u16 g_rescue_count = 0;
