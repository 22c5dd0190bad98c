#include "extra_view.h"

#include "actor_record.h"
#include "extra_awards.h"
#include "extra_figure.h"
#include "extra_pictures.h"
#include "extra_tally.h"
#include "framework_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "menu_panels.h"
#include "sound_cues.h"
#include "stage_select.h"
#include "task_tree.h"

namespace {

constexpr u32 view_panel = 5;
constexpr u32 caption_some = 1;
constexpr u32 caption_all = 2;
constexpr u32 scenery_hidden = 0x20;   // g_stage_flags: the area's models are not drawn
constexpr u32 cue_close = 0x500A9;
constexpr u32 leave_keys = pad_bit_escape | pad_bit_enter;

u32 g_view_total = 0;   // extras collected over all stages when the view opened

// Esc or Enter of an active player: player 0 while g_active_player is 0 or 2, player 1 while 1 or 2.
bool leave_pressed() {
    const bool p0 = g_active_player == 0 || g_active_player == 2;
    const bool p1 = g_active_player == 1 || g_active_player == 2;
    return (p0 && (g_pad_pressed & leave_keys)) || (p1 && (g_pad_pressed & (leave_keys << 16)));
}

bool stage_complete(u32 stage) {
    for (u32 i = 0; i < extra_items_per_stage; ++i)
        if (!extra_is_collected(stage, i)) return false;
    return true;
}

} // namespace

void extra_tally_task_start(task_header* task) {
    g_current_actor = reinterpret_cast<actor*>(task);
    g_view_total = extra_count_collected();
    g_stage_flags |= scenery_hidden;
    extra_resources_load();
    extra_figure_setup(g_current_actor);
    g_extra_new_mask = 0;   // the view shows every mark still
    task->update = extra_view_update;
}

void extra_view_update(task_header* task) {
    menu_draw_tiled_background();
    extra_figure_update(reinterpret_cast<actor*>(task));
    extra_draw_panel(view_panel);
    // g_stage is the stage in front of the ring; outside 0..5 the board draws nothing.
    extra_over_panel_begin();
    extra_draw_caption(stage_complete(g_stage) ? caption_all : caption_some, -1);
    extra_draw_stage_title(g_stage);
    extra_draw_stage_view(g_stage, g_view_total, g_frame_count);
    extra_over_panel_end();
    if (!leave_pressed()) return;
    extra_figure_release(reinterpret_cast<actor*>(task));
    extra_resources_release();
    g_stage_flags &= ~scenery_hidden;
    sound_play_cue(cue_close);
    task->update = stage_tally_host_reset;   // the host's first state takes the closed view
}
