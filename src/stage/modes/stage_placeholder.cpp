// What a stage shows when its event data has no script where play starts: the way back and a
// figure to type at, so that a damaged pack leaves the player neither stuck nor in a crash.
#include "stage_placeholder.h"

#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "stage_services.h"
#include "stage_word_figure.h"
#include "task_tree.h"
#include "wq_kernel.h"

namespace {

void stage_placeholder_update(task_header*) {
    // Nobody opens play without a script: the stage reset leaves the bars in with shots off.
    if (g_stage_phase == 5) g_stage_phase = 1;
    // At the foot of the screen, clear of the HUD's counters and gauges at the top and the
    // lives above.
    render_debug_locate(2, 27);
    render_debug_print("stage %u area %u", g_stage, g_area);
    render_debug_print("Esc: back to the mode select");
    if (g_pad_pressed & 0x20002) scene_request_abort();
}

} // namespace

void stage_placeholder_start() {
    // An error: the headless runs fail on this line, so no entry a player reaches can lead here.
    wqTrace("error: stage placeholder: stage %u area %u section %d has no script in the data pack\n", g_stage,
            u32(g_area), s32(g_script_section));
    task_create(stage_placeholder_update, sizeof(task_header));
    stage_word_figure_start();
}
