/*
 * Turns the script's panel command into changes of the shared words that the panel's task works
 * with. An open creates that task, resets the words and requests the picture groups; the later
 * controls only set or flip words, and a close also requests the unload. A message number has to
 * come after the open, which clears it.
 */
#include "message_panel_control.h"

#include "frontend_services.h"
#include "game_state.h"
#include "player_records.h"
#include "resource_queue.h"
#include "script_words.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_kernel.h"

u32 g_message_number = 0;
u32 g_message_panel_open = 0;
u32 g_message_panel_closing = 0;
u32 g_message_panel_running = 0;
u32 g_message_panel_digits = 0;
f32 g_message_panel_fade = 0.0f;

namespace {

// Open and close both go through here so that they name the same groups. The mode is read on each
// call, so the two match only while the game mode stays the same.
void groups(void (*request)(u32)) {
    request(message_panel_group_a);
    request(message_panel_group_b);
    if (g_game_mode == 7) request(message_panel_group_mode7);
}

void open_panel() {
    task_header* task = task_create(event_message_panel_update, task_size_with<event_message_panel_work>());
    if (task) {
        // Clearing comes first, or it would wipe the two start values set below.
        task_clear_work(task);
        event_message_panel_work& w = *task_work<event_message_panel_work>(task);
        w.countdown = message_panel_countdown_start;
        w.hold = message_panel_hold_start;
    }
    g_message_panel_fade = 0.0f;
    g_message_panel_open = 1;
    g_message_panel_closing = 0;
    g_message_panel_running = 0;
    g_message_panel_digits = 0;
    g_message_panel_done = 0;   // a panel opened after another is not done before it starts
    g_message_number = 0;
    g_player_damaged = 0;
    groups(res_request_picture_group);
}

}  // namespace

void message_panel_control(u32 control) {
    switch (control) {
    case message_panel_open:
        open_panel();
        break;
    case message_panel_close:
        // Only asks for the close: g_message_panel_open keeps its value here.
        g_message_panel_closing = 1;
        g_tally_lesson = 1;
        groups(res_request_picture_group_unload);
        break;
    case message_panel_signal:
        g_message_panel_running = 1;
        break;
    case message_panel_toggle:
        g_message_panel_digits ^= 1;
        break;
    default:
        break;
    }
}

void event_cmd_message_panel(const event_command& c) {
    // The length is tested before w[1] is read. Two words are enough for a message number, but a
    // first operand of 0 needs the control word in w[2] as well.
    if (c.length < 2 || (c.w[1] == 0 && c.length < 3)) {
        wqTrace("message panel: the command at 0x%08X is short of its words\n", c.address);
        return;
    }
    if (c.w[1] != 0) g_message_number = c.w[1];
    else message_panel_control(c.w[2]);
}
