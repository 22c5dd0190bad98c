/*
 * Ends stage props, draws breaking figures with a fade and credits shots to players. Both ways of
 * ending a prop deal with its word target first and then share one exit, which marks the actor
 * ended, gives up its target entry and ends its task. For the running prop that exit leaves the
 * update, so code after it there is not reached.
 */
#include "prop_services.h"

#include <cstring>

#include "actor_registry.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "framework_services.h"
#include "game_state.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "panel_layout.h"
#include "prop_record.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_records.h"
#include "word_target.h"
#include "wq_math.h"

u8 g_prop_once_flags[prop_once_group_count] = {};

namespace {

constexpr u32 prop_end_marks = 0x80008000u;   // ended, no collision
constexpr u32 stage_flagged_end = 1;          // the stage whose props all end on event flag 119
constexpr u32 flag_props_end = 119;

constexpr s32 fading_from = 25;
constexpr f32 fading_step = 0.02f;

void end_at_next_update(task_header*) { task_end_current(); }

void leave(prop_record* p) {
    actor& a = p->head;
    a.flags = (a.flags & ~prop_flag_alive) | prop_end_marks;
    // The index counts only while the aux flag says the actor has one, and -1 means there is no
    // entry to remove.
    if ((a.aux_flags & actor_aux_has_target_index) && a.target_index != -1) target_slot_remove(&a);
    // Ending the running task ends whoever runs: a prop ended from another task's update is
    // left to end at its own next update, never the caller in its place.
    if (&a.task != task_get_current()) {
        // The end marks are already set above; only the task lives on, until this replacement
        // update runs as the current one.
        a.task.update = end_at_next_update;
        return;
    }
    task_end_current();
}

} // namespace

void prop_once_flags_reset() { std::memset(g_prop_once_flags, 1, sizeof g_prop_once_flags); }

void prop_end(prop_record* p) {
    actor_drop_word_target(&p->head);
    leave(p);
}

void prop_end_release_word(prop_record* p) {
    actor& a = p->head;
    if (target_is_word_actor(&a.task) && a.target_index != -1) {
        target_release_word(&a);
        target_slot_remove(&a);
    }
    leave(p);
}

void prop_check_section_limit(prop_record* p) {
    if (g_stage == stage_flagged_end && g_event_flags[flag_props_end]) prop_end(p);
    if (prop_section_passed(p, p->value)) prop_end(p);
}

void prop_draw_fading(const bone_tree_node* node) {
    if (!node || !g_model_bones || node->bone_id < 0 || u32(node->bone_id) >= actor_bone_count) return;
    const u32 model = g_model_bones[node->bone_id].part_model;
    const actor* a = g_current_actor;
    const s32 counter = a ? prop_flipbook_counter(*a) : 0;
    // Alpha starts at 1 - 25 x 0.02 = 0.5, so the figure drops at once to half strength and
    // reaches 0 at counter 50.
    if (counter < fading_from) model_draw(model);
    else model_draw_alpha(model, 1.0f - f32(counter) * fading_step);
}

void prop_count_shot(u32 flags, u32) {
    const bool p0 = flags & prop_flag_hit_player0, p1 = flags & prop_flag_hit_player1;
    u32 player = 1;
    if (p0 && p1) player = u32(wqRand(0, 32767)) % 2;
    else if (p0) player = 0;
    if (g_event_value == 0 || g_game_mode == 3) ++g_players[player].prop_shots;
}
