// The prop kinds that leave nothing lasting: kind 24, which ends its spawner before anything
// is made, and kinds 69..77, props whose first update does its one thing and ends them.
#include "actor_toolbox.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "sound_cues.h"
#include "stage_services.h"

namespace {
constexpr u32 flag_19 = 19, flag_20 = 20;
}

void prop_create_chain(actor* spawner) { actor_kill(spawner); }

void prop_end_at_once_run(task_header* task) { prop_end(prop_of(task)); }

void prop_raise_flag_19_run(task_header* task) {
    g_event_flags[flag_19] = 1;
    prop_end(prop_of(task));
}

void prop_raise_flag_20_run(task_header* task) {
    g_event_flags[flag_20] = 1;
    prop_end(prop_of(task));
}

void prop_stop_effects_run(task_header* task) {
    sound_play_cue(prop_stop_effects_cue);
    prop_end(prop_of(task));
}
