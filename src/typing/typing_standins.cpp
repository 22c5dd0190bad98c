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

// ---------------------------------------------------------------------------------------
// The player's presentation, the panels' glyphs and list, the HUD animation: nothing is shown,
// no panel is queued; the hooks do nothing.
void player_avatar_draw(task_header*) {}
