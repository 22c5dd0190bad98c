// Stand-ins for mini-game modules that are not built yet: each does the least its callers
// need, and goes when its module arrives.
#include "actor_record.h"
#include "minigame_services.h"
#include "game_state.h"
#include "minigame_hub.h"
#include "model_channels.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_kernel.h"

// The game objects 0x74..0x7c: a controller with parameter 1 that runs the stand-in states.
void minigame_object_standin(task_header* task) { minigame_game_object_create(task); }

// A game without its module: the round ends as soon as it starts, and the after-state goes
// back to the hub, so that the mode stays playable.
void minigame_game_standin_main(task_header* task) {
    wqTrace("mini game %u is not built yet: its round ends at once\n", u32(g_area));
    minigame_round_end(reinterpret_cast<actor*>(task));
    task->update = minigame_runner_end_step;
}
void minigame_game_standin_after(task_header* task) { minigame_back_to_hub(reinterpret_cast<actor*>(task)); }

// Sound: no mini game names a bank yet.
s32 minigame_current_number() { return -1; }
