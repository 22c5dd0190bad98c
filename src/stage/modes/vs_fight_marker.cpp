#include "vs_fight_marker.h"

#include "actor_record.h"
#include "stage_services.h"
#include "stage_progress.h"
#include "task_tree.h"

void vs_fight_marker_run(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    // The zombies spawned in the same command count themselves in by the marker's next frame.
    if (a->state == 0) {
        a->state = 1;
        g_boss_fight = 1;
        return;
    }
    if (g_enemy_count > 0) return;
    g_boss_fight = 0;
    stage_record_boss_level();
    task_end_current();
}
