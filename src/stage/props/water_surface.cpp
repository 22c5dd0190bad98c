// Prop kind 26: the water surface, model 6740 in world coordinates, whose heights ripple around
// a centre and whose texture shimmers; it lives for its section limit, and on stage 1 ends
// while event flag 119 is set.
#include "game_state.h"
#include "model_bank.h"
#include "prop_record.h"
#include "small_props.h"
#include "stage_services.h"
#include "surface_effects.h"

namespace {
constexpr u32 water_end_stage = 1;
constexpr u32 water_end_flag = 119;
} // namespace

void water_ripples_run(task_header* task) {
    water_ripples_work& w = *task_work<water_ripples_work>(task);
    if ((g_stage == water_end_stage && g_event_flags[water_end_flag]) ||
        section_rule_passed(w.section, w.section_changes, w.section_limit)) {
        task_end_current();
        return;
    }
    if (model_slot_loaded(water_model)) water_ripple_model(model_get_handle(water_model), model_get_size(water_model), w.ripple_phase, g_frame_count_b);
    model_draw_alt_lights_alpha(water_model, water_alpha);
    w.ripple_phase = s32(u32(w.ripple_phase) + u32(water_phase_step));
}
