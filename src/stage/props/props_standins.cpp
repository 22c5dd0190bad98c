// Stand-ins for the prop kinds whose behaviours are still to come: their constructors make
// nothing (traced), and what the built constructors make for them ends at its first update,
// giving back what it holds. Each goes when its module arrives.
#include "actor_toolbox.h"
#include "prop_figures.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "prop_showers.h"
#include "prop_swing_part.h"
#include "scenery_props.h"
#include "small_props.h"
#include "task_tree.h"
#include "wq_kernel.h"

void prop_create_pending(actor* spawner) { wqTrace("props: kind %d is not built yet; nothing made\n", prop_spawn_kind(spawner)); }
void prop_pending_run(task_header* task) { prop_end(prop_of(task)); }
