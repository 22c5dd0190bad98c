// The result pages both quiz games end with.
#include "actor_record.h"
#include "keyboard_input.h"
#include "menu_panels.h"
#include "minigame1.h"
#include "minigame_hub.h"
#include "minigame_services.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "tally_screen.h"

namespace {

constexpr u32 pad_enter = 0x80008, pad_escape = 0x20002;
constexpr u32 cue_result = 0x716a9;
// The pages' pictures stand at depth 15.2 (15.1 the winner's banner); the menu panel's own depth
// is in front of everything and hid them all, so the panel lies just behind them.
constexpr f32 panel_backing_depth = 16.0f;

void go_to(actor* a, u32& state, u32 next) {
    state = next;
    a->timer = 0;
}

}  // namespace

void quiz_result_run(actor* a, u32& state, f32& fade, s32 count, const quiz_result_pages& pages) {
    ++a->timer;
    fade = fade + 0.02f > 1.0f ? 1.0f : fade + 0.02f;
    const s32 t = a->timer;
    const u32 first = pages.first_state;
    if (state < first || state > first + 3) state = first;
    const u32 page = state - first;
    if (page == 0) {
        g_minigame_controller.end_timer = 1;
        g_minigame_controller.tally_state = 0;
        tally_begin(&g_minigame_controller.tally_state);
        for (u32 i = 0; i < pages.picture_group_count; ++i) res_request_picture_group(pages.picture_groups[i]);
        res_wait_all();
        go_to(a, state, first + 1);
    } else if (page == 1) {
        quiz_draw_result_common(count, fade);
        pages.draw_page1(a);
        if (t >= 90 && (g_pad_pressed & (pad_enter | pad_escape))) go_to(a, state, first + 2);
    } else if (page == 2) {
        quiz_draw_result_common(count, fade);
        pages.draw_page2(a, t);
        if (t == 34) sound_play_cue(cue_result);
        if (t >= 34 && (g_pad_pressed & (pad_enter | pad_escape))) go_to(a, state, first + 3);
    } else {
        g_minigame_controller.tally_state = 4;
        tally_end();
        minigame_back_to_hub(a);
        return;
    }
    menu_draw_panel_at_depth(3, fade, panel_backing_depth);
}
