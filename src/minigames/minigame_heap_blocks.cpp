// The mini games' blocks outside their tasks go with the task heap. A game frees its own at its
// end, but a player may leave in mid-match (Alt+F2 to the title, a reset, a scene change), and
// the next task_free_all takes the blocks without the game's end: left set, a pointer would
// reach freed memory from the next game, or free another owner's block in its place.
#include "minigame13_game.h"
#include "minigame17_game.h"
#include "minigame7_game.h"
#include "minigame9_game.h"
#include "minigame_services.h"
#include "task_tree.h"
#include "vs_first_turn.h"

namespace {

void forget_blocks() {
    minigame_owner_table_forget();
    vs_first_turn_forget_blocks();
    minigame7_forget_blocks();
    minigame9_forget_blocks();
    minigame13_forget_blocks();
    minigame17_forget_blocks();
}

} // namespace

void minigame_heap_watch() { task_add_heap_drop_hook(forget_blocks); }
