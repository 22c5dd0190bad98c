// Stand-ins for the prop modules being built: each section does the least its callers need and
// goes when its module arrives.
#include "box_rewards.h"
#include "items.h"
#include "lantern.h"
#include "model_tree.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "stage_lights.h"
#include "task_tree.h"


// ---- Model trees, debris and flipbook effects ------------------------------------------

// ---- Prop spawner and kinds -------------------------------------------------------------
// The constructors and behaviours of kinds whose modules are still to come: nothing is made,
// and what is made ends at its first update, giving back what it holds.
#include "actor_toolbox.h"
#include "prop_figures.h"
#include "prop_showers.h"
#include "prop_swing_part.h"
#include "small_props.h"
#include "wq_kernel.h"
void prop_create_pending(actor* spawner) { wqTrace("props: kind %d is not built yet; nothing made\n", prop_spawn_kind(spawner)); }
void prop_pending_run(task_header* task) { prop_end(prop_of(task)); }
void prop_swing_part_run(task_header*) { task_end_current(); }
void water_ripples_run(task_header*) { task_end_current(); }
void prop_world_model_run(task_header*) { task_end_current(); }
void prop_glow_run(task_header*) { task_end_current(); }
void particle_shower_run(task_header*) { task_end_current(); }
void debris_shower_run(task_header*) { task_end_current(); }
void prop_actor_static_run(task_header* task) { actor_kill(reinterpret_cast<actor*>(task)); }
void bonus_character_run(task_header* task) { actor_kill(reinterpret_cast<actor*>(task)); }

