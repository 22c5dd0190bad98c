// Stand-ins for stage-play modules that are not built yet: each does the least its callers
// need, and goes when its module arrives.
#include "actor_record.h"
#include "actor_registry.h"
#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "stage_services.h"
#include "stage_word_figure.h"

// The stage tree: the event script's task shows the stage; Esc leaves through the abort path.
namespace {
void stage_standin_update(task_header*) {
    // A stage without a script has nobody to open play: the stage reset leaves the bars in
    // with shots off, so the placeholder lets them leave.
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
    task_create(stage_standin_update, sizeof(task_header));
    stage_word_figure_start();
}
