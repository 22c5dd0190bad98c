// Stand-ins for typing modules that are not built yet: each does the least its callers need,
// and goes when its module arrives.
#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "player_records.h"
#include "rank_evaluation.h"
#include "typing_records.h"
#include "typing_services.h"

// ---------------------------------------------------------------------------------------
// Scenes, players and results, as scene control and the stage-play states call them.

void player_score_panel_create() {}
void player_presentation_defaults(u32) {}

// The post-game show and ranking entry go straight to the game-over scene, once the run is
// evaluated.
namespace {
void leave_to_game_over() {
    frame_skip_flip();
    scene_goto(scene_game_over);
}
} // namespace
void rank_post_game_evaluate() {
    rank_evaluate_players();
    leave_to_game_over();
}
void rank_post_game_show() { leave_to_game_over(); }
void rank_score_entry_start() { leave_to_game_over(); }
void rank_score_entry_run() { leave_to_game_over(); }

// ---------------------------------------------------------------------------------------
// The player's presentation, the panels' glyphs and list, the HUD animation: nothing is shown,
// no panel is queued; the hooks do nothing.
void player_avatars_create() {}
void player_avatar_follow_eye(task_header*) {}
void player_avatar_update(task_header*) {}
void player_hit_display_start(task_header*) {}
void player_avatar_game_over(task_header*) {}
void player_avatar_hook_call(task_header* task) {
    if (player_record* r = player_of_task(task); r && r->state_hook) r->state_hook(task);
}
void player_avatar_game_over_pose(u32) {}
void player_avatar_place_game_over(task_header*) {}
void player_hit_display_clear(task_header*) {}
void player_hit_display_run(task_header*) {}
void player_muzzle_flash_start(task_header*) {}
void player_muzzle_flash_draw(task_header*) {}
void player_muzzle_flash_clear(u32) {}
void player_lives_draw(task_header*) {}
void player_continue_draw_label(u32) {}
void player_continue_draw_digit(u32, s32) {}
void player_game_over_draw_label(u32) {}
u8 g_skip_request = 0;
u32 g_skip_prompt_used = 0;
