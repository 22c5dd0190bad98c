// The typists' slots and the versus controller's update during a match: each frame in which
// the computer may type, its requests of the last frame are cleared and the typist decides
// again; nobody loses a versus match by hits.
#include "actor_record.h"
#include "clone_typist.h"
#include "frontend_services.h"
#include "task_tree.h"
#include "typing_items.h"
#include "typing_player.h"
#include "typing_records.h"
#include "versus_controller.h"
#include "versus_screen.h"

// Drives the computer typist through a versus match, one decision per frame. Both public update
// functions share the same path, update, then frame, then a step function, and differ in which
// slot and step they hand down: one takes the single clone slot, the other picks a roster slot by
// the controller's own slot index. The slots carry the typist's timing from frame to frame, while
// its key requests live as bits in g_typing_player_flags and last one frame.
u16 g_clone_typist_params[clone_typist_param_count] = {};
clone_typist_behaviour g_clone_typist_behaviour = {};
clone_typist_slot g_clone_typist = { g_clone_typist_params, &g_clone_typist_behaviour, 0, 0, 0, 0 };
u16 g_typist_params[typist_slot_count][clone_typist_param_count] = {};
clone_typist_behaviour g_typist_behaviours[typist_slot_count] = {};
clone_typist_slot g_typist_slots[typist_slot_count] = {
    { g_typist_params[0], &g_typist_behaviours[0], 0, 0, 0, 0 },
    { g_typist_params[1], &g_typist_behaviours[1], 0, 0, 0, 0 },
    { g_typist_params[2], &g_typist_behaviours[2], 0, 0, 0, 0 },
    { g_typist_params[3], &g_typist_behaviours[3], 0, 0, 0, 0 },
    { g_typist_params[4], &g_typist_behaviours[4], 0, 0, 0, 0 },
    { g_typist_params[5], &g_typist_behaviours[5], 0, 0, 0, 0 },
    { g_typist_params[6], &g_typist_behaviours[6], 0, 0, 0, 0 },
    { g_typist_params[7], &g_typist_behaviours[7], 0, 0, 0, 0 },
    { g_typist_params[8], &g_typist_behaviours[8], 0, 0, 0, 0 },
    { g_typist_params[9], &g_typist_behaviours[9], 0, 0, 0, 0 },
};
u32 g_boss_duel_flag = 0;

clone_typist_slot* clone_ai_slots() { return g_typist_slots; }

void clone_ai_state_reset() {
    // Only the timing counters are cleared; the parameters and behaviours the slots point to stay,
    // and g_clone_typist is not touched.
    for (clone_typist_slot& s : g_typist_slots) {
        s.wait = 0;
        s.key_interval = 0;
        s.carry = 0;
        s.hold = 0;
    }
}

namespace {

constexpr u32 request_flags = typing_flag_release | typing_flag_autolock | typing_flag_autokey |
                              typing_flag_force_miss | typing_flag_lock_index;
constexpr s16 versus_lives = 3;

using step_fn = void (*)(actor&);

void frame(actor& controller, clone_typist_slot* slot, step_fn step) {
    versus_work* w = versus_work_of(controller);
    if (!w || w->computer < 0 || w->computer > 1) return;
    // Cleared ahead of the empty-field return below, so that a computer with nothing to type does
    // not keep last frame's requests.
    g_typing_player_flags[w->computer] &= ~request_flags;
    if (target_first_active_word_length() == 0) {
        // Nothing to type: the reaction wait starts again when words appear.
        if (slot) slot->wait = 0;
        w->idle_frames = 0;
        return;
    }
    step(controller);
}

clone_typist_slot* roster_slot(const actor& controller) {
    const versus_work* w = static_cast<const versus_work*>(controller.class_block);
    // An index outside the roster gives null; frame then skips the wait reset but still runs the
    // step.
    return w && w->slot >= 0 && w->slot < s32(typist_slot_count) ? &g_typist_slots[w->slot] : nullptr;
}

void update(task_header* task, void (*frame_fn)(actor&)) {
    if (!task) return;
    // The cast relies on the task header standing at the start of an actor, so these updates
    // belong only on an actor's task.
    actor& controller = *reinterpret_cast<actor*>(task);
    versus_work* w = versus_work_of(controller);
    if (!w || w->computer < 0 || w->computer > 1) return;
    vs_match_opponent_draw(controller);
    // The opponent is already drawn by now, so it stays visible while typing is off; match_frames
    // counts only frames with input on.
    if (typing_player_input_off(u32(w->computer))) {
        w->idle_frames = 0;
        return;
    }
    ++w->match_frames;
    frame_fn(controller);
    // Refilled after the typist has acted, so lost lives cannot add up from one counted frame to
    // the next.
    g_players[0].lives = versus_lives;
    g_players[1].lives = versus_lives;
}

} // namespace

void clone_ai_frame(actor& controller) { frame(controller, &g_clone_typist, clone_ai_step); }
void clone_ai_frame_slot(actor& controller) { frame(controller, roster_slot(controller), clone_ai_step_slot); }

void clone_match_update(task_header* task) { update(task, clone_ai_frame); }
void clone_match_update_slot(task_header* task) { update(task, clone_ai_frame_slot); }
