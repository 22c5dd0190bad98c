#include "stage_select.h"

#include "actor_record.h"
#include "actor_toolbox.h"
#include "extra_view.h"
#include "frontend_services.h"
#include "game_state.h"
#include "stage_services.h"
#include "typing_records.h"

namespace {
void host_run(task_header* task);
}

// The first state, also where a closed tally comes back to: a tally that was asked for either
// ends the select (the host's behaviour flag) or gives the ring its time again.
void stage_tally_host_reset(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    if (g_select.tally_countdown > 0) {
        if (a->behaviour_flags) {
            g_select.ring_time_up = 1;
            g_select.ring_active = 0;
            g_select.rotation = 0;
            frame_request_skip_flip();
            g_select.tally_countdown = -1;
        } else {
            g_select.timer = select_timer_start;
            g_select.tally_countdown = 0;
        }
    }
    for (player_record& p : g_players) p.continue_used = 0;
    task->update = host_run;
}

namespace {

void host_run(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    if (s32(g_enemy_count) < 1) {
        actor_kill(a);
        return;
    }
    if (g_select.tally_countdown == -1) frame_request_skip_flip();
    if (g_select.tally_countdown != 1) return;
    extra_tally_task_start(task);   // the view hands the task back to stage_tally_host_reset
}

} // namespace

void stage_tally_host_init(task_header* task) {
    g_select.tally_countdown = 0;
    if (g_game_mode != 1 && g_game_mode != 11) {
        actor_kill(reinterpret_cast<actor*>(task));
        return;
    }
    stage_tally_host_reset(task);
}
