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

// Mini game 17 has no words and never takes the score.
s32 minigame17_word_count() { return 0; }
const word_entry* minigame17_word_record(s32) { return nullptr; }
s32 minigame17_word_index(s32) { return 0; }
u32 minigame17_takes_score() { return 0; }
u32 minigame17_uses_bonus_table() { return 0; }
s32 minigame17_score_get(u32) { return 0; }
void minigame17_score_set(u32, s32) {}
void minigame17_hit_count_add(u32) {}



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

// Sound: no mini game replaces cues or names a bank yet.
u32 minigame17_replaces_cues() { return 0; }
s32 minigame_current_number() { return -1; }
