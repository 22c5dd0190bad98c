// Prop kind 1: a stage model whose texture shimmers like water or heat, chosen by the spawner's
// value from ten; the first of them moves only its far vertices. The stage decides when each
// ends and when it is still, and three of them change model on event flag 9.
#include <iterator>

#include "camera_slots.h"
#include "game_state.h"
#include "model_bank.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "stage_services.h"
#include "stage_set_common.h"
#include "surface_effects.h"
#include "wq_kernel.h"

namespace {

constexpr u32 shimmer_free_mode = 4;       // ignores the stage's own endings
constexpr u32 shimmer_quiet_mode = 3;

bool ends(const shimmer_work& w) {
    if (g_game_mode == shimmer_free_mode) return false;
    if (g_stage == 2 && set_piece_flag(w.flag_index) == 1) return true;
    if (g_stage == 1 && g_area == 35 && g_script_section == 2) return true;
    if (w.model == 5157 && g_script_section == 15) return true;
    return g_stage == 2 && set_piece_flag(4) != 0;
}

bool animated(const shimmer_work& w) {
    if (!model_slot_loaded(u32(w.model))) return false;
    if (w.model == 5143 && !set_piece_flag(8)) return false;
    if (w.model == 5136 && g_camera_path_id != 126) return false;
    if (set_piece_flag(106)) return false;
    if (g_camera_path_id == 142 && g_camera_slots[g_camera_index % camera_slot_count].frame == 355) return false;
    return g_game_mode != shimmer_quiet_mode || (set_piece_flag(0xF1) && !set_piece_flag(0xF2));
}

} // namespace

void shimmer_model_create(actor* spawner) {
    const u16 index = prop_spawn_value(spawner);
    if (index >= std::size(shimmer_models)) {
        wqTrace("props: shimmer model %u is outside the table; nothing made\n", index);
        return;
    }
    task_header* t = task_create(shimmer_model_run, task_size_with<shimmer_work>());
    if (!t) return;   // the task heap traced it
    task_clear_work(t);
    shimmer_work& w = *task_work<shimmer_work>(t);
    w.all_vertices = u8(index);
    w.section_limit = u8(prop_spawn_parameter(spawner));
    w.model = s32(shimmer_models[index]);
    w.section = u8(g_script_section);
    if (g_stage == 2) w.flag_index = u8(w.all_vertices + 11);
}

void shimmer_model_run(task_header* task) {
    shimmer_work& w = *task_work<shimmer_work>(task);
    if ((g_stage == 1 && set_piece_flag(119)) || section_rule_passed(w.section, w.section_changes, w.section_limit) || ends(w)) {
        task_end_current();
        return;
    }
    const u32 model = u32(w.model);
    if (animated(w)) shimmer_model_edit(model_get_handle(model), model_get_size(model), w.all_vertices != 0, g_frame_count_b);
    model_draw(model);
    if (model == 5143) model_draw(5141);
    if (model == 5145) model_draw(5148);
    if (set_piece_flag(9)) {
        if (w.model == 5143) w.model = 5145;
        else if (w.model == 5136) w.model = 5138;
    }
    if (w.model == 5138 && g_camera_path_id == 126) w.model = 5136;
}
