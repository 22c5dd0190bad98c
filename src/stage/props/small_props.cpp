/*
 * Builds the tasks for three small prop kinds, each made with its run function already set and its
 * starting fields copied from the spawner or the script state.
 */
#include "small_props.h"

#include <cstring>

#include "actor_record.h"
#include "prop_kinds.h"
#include "stage_services.h"

namespace {

// Returns null when no task could be made, so callers test it before writing fields.
template <class Work> Work* make(task_update_fn update) {
    task_header* t = task_create(update, task_size_with<Work>());
    if (!t) return nullptr;   // the task heap traced it
    task_clear_work(t);
    return task_work<Work>(t);
}

} // namespace

void prop_create_water_ripples(actor* spawner) {
    water_ripples_work* w = make<water_ripples_work>(water_ripples_run);
    if (!w) return;
    w->section_limit = prop_spawn_value(spawner);
    w->section = u8(g_script_section);
    w->section_changes = 0;
}

void prop_create_world_model(actor*) {
    world_model_work* w = make<world_model_work>(prop_world_model_run);
    if (w) w->state = 0;
}

void prop_create_glow(actor* spawner) {
    glow_work* w = make<glow_work>(prop_glow_run);
    if (!w) return;
    w->state = 0;
    // Copied, so the glow's position does not depend on the spawner afterwards.
    std::memcpy(w->position, spawner->pos, sizeof w->position);
}
