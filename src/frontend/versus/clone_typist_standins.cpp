// Stand-ins for the computer typist until its module arrives: the typist does nothing.
#include "clone_typist.h"
#include "frontend_services.h"
#include "task_tree.h"

u16 g_clone_typist_params[clone_typist_param_count] = {};
clone_typist_behaviour g_clone_typist_behaviour = {};
// The clone's slot points at the block and record above from the start, so code that tests these
// two pointers finds them set.
clone_typist_slot g_clone_typist = { g_clone_typist_params, &g_clone_typist_behaviour, {} };
u16 g_typist_params[typist_slot_count][clone_typist_param_count] = {};
clone_typist_behaviour g_typist_behaviours[typist_slot_count] = {};
// Zeroed slots have null params and behaviour until something fills them in.
clone_typist_slot g_typist_slots[typist_slot_count] = {};
clone_typist_slot* clone_ai_slots() { return g_typist_slots; }

// The low end is also what an empty range yields.
u32 clone_ai_random_range(u32 low, u32) { return low; }
s32 clone_ai_find_fresh_short_word(u32) { return -1; }
s32 clone_ai_find_untouched_word(u32) { return -1; }
u32 clone_ai_in_duel() { return 0; }
void clone_match_update(task_header*) {}
void clone_match_update_slot(task_header*) {}
void clone_ai_state_reset() {}
