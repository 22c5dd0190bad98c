// Flow, flags and skip: sections and areas, the stage's end, marks and jumps.
#include "actor_services.h"
#include "area_transitions.h"
#include "camera_slots.h"
#include "credits.h"
#include "event_script.h"
#include "event_tables.h"
#include "game_state.h"
#include "hud_captions.h"
#include "skip_prompt.h"
#include "wq_kernel.h"
#include "script_command.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_items.h"
#include "typing_player.h"
#include "typing_records.h"
#include "player_records.h"
#include "wq_kernel.h"

// Moves the script pointer between sections, areas and the after-stage script, and keeps the
// flags, captions and marks that go with it. A handler that sets g_script_ptr itself returns
// jumped; the others return next, wait or halt. The section step tries the next section, then
// section 1 of the next area, then the end of the stage. A mark stores a position with the event
// file it belongs to, and a return is refused when another file is loaded. This variable latches
// the demo scene's one seeding; nothing here lowers it again.
u32 g_demo_area_seeded = 0;

namespace {

constexpr u32 stage_flag_pending_start = 0x8;
constexpr u32 voice_stop_cue = 0x80000002u;
constexpr u32 stage_play_state_cleared = 5;
constexpr u32 stage_play_state_ending = 8;
constexpr s32 mark_in_common_table = -2;
constexpr s32 no_mark = -1;

// Copied back into g_event_points at each area start, so distances set by opcode 14 do not outlast
// their area.
constexpr f32 kAreaBands[event_band_rows][3] = {
    { 25, 38, 51 }, { 25, 38, 51 }, { 37, 48, 51 }, { 25, 38, 51 },
};

// In these modes the end of a stage takes g_area from g_area_resume instead of the transition
// table.
bool resume_modes(u32 mode) { return mode == 2 || mode == 3 || mode == 8 || mode == 9 || mode == 10; }

// Writes the area over the old 0xFF and puts a new one behind it: with count 2, the area goes to
// slot 2 and 0xFF to slot 3. Areas past the limit and unknown stages are dropped silently.
void history_append(u32 stage, u32 area) {
    if (stage >= event_stage_ids) return;
    event_area_history& h = g_area_history[stage];
    if (h.count >= event_history_size - 1) return;   // full: the 0xFF end keeps its place
    h.areas[h.count++] = u8(area);
    h.areas[h.count] = 0xFF;
}

// The stage's last area has ended: mark it, leave stage play's state to the tally and go on in
// the after-stage script.
event_step end_stage(const event_command& c, u32 new_area) {
    wqTrace("stage %u: its last area has ended\n", g_stage);
    g_stage_end = 1;
    g_event_value = 0;
    typing_level_override(0);
    if (g_scene == scene_stage_play && g_scene_state != stage_play_state_ending) {
        g_scene_state = stage_play_state_cleared;
        sound_stop_all();
    }
    if (resume_modes(g_game_mode)) g_area = g_area_resume;
    else g_area = u16(area_transition_row(g_stage, new_area - 1).next);
    // new_area is the one without a section list, so the row read above is that of the area
    // numbered just before it: for 12, row 11.
    const u32 after = event_script_address(event_after_stage_entry, 0, 0);
    if (!after) return script_halt(c, "the stage has ended and there is no after-stage script");
    g_script_ptr = after;
    return event_step::jumped;
}

// Marks in the common table's address range get -2 and stay usable whichever event file is loaded;
// others are tied to the current file.
u32 mark_file(u32 address) {
    return address >= event_common_address && address < event_stage_address ? u32(mark_in_common_table)
                                                                             : u32(g_loaded_event_file);
}

} // namespace

event_step cmd_item_effects_stop(const event_command&) {
    g_item_effect_stop = 1;
    return event_step::next;
}

event_step cmd_skip_prompt(const event_command& c) {
    if (c.w[1]) {
        g_event_skip_allowed = 1;
        g_skip_prompt_used = 0;
    } else {
        // Closing the skip also ends one in progress, so the waits that follow hold again.
        g_event_skip_allowed = 0;
        g_event_skip = 0;
    }
    return event_step::next;
}

event_step cmd_caption(const event_command& c) {
    hud_caption_show(c.w[1] & 0xFFFF);
    return event_step::next;
}

event_step cmd_voice_stop(const event_command&) {
    // Outside a skip this command does nothing.
    if (g_event_skip) sound_play_cue(voice_stop_cue);
    return event_step::next;
}

event_step cmd_event_value(const event_command& c) {
    // The stored value keeps the low 16 bits, while the typing level gets the whole word.
    g_event_value = c.w[1] & 0xFFFF;
    typing_level_override(c.w[1]);
    return event_step::next;
}

event_step cmd_set_flag(const event_command& c) {
    if (c.w[1] >= event_flag_count) return script_halt(c, "event flag number out of range");
    g_event_flags[c.w[1]] = 1;
    return event_step::next;
}

event_step cmd_area_start(const event_command&) {
    wqTrace("stage %u: area %u starts\n", g_stage, u32(g_area));
    camera_stage_start();
    for (u32 r = 0; r < event_band_rows; ++r)
        for (u32 k = 0; k < 3; ++k) g_event_points[r][k] = kAreaBands[r][k];
    for (player_record& p : g_players) p.flags &= ~1u;
    g_stage_frame_count = 0;
    g_event_value = 0;
    g_view_ground_flag = 0;
    g_view_path_advance = 0;
    zombie_loop_sound_area_start();
    // The demo scene seeds at its first area start only; other scenes seed again at each one.
    if (g_scene != scene_demo_play) {
        player_random_seed();
    } else if (!g_demo_area_seeded) {
        g_demo_area_seeded = 1;
        player_random_seed();
    }
    history_append(g_stage, g_area);
    // The bit is cleared once handled, so the HUD reset does not repeat at the next area.
    if (g_stage_flags & stage_flag_pending_start) {
        credit_hud_reset();
        g_stage_flags &= ~stage_flag_pending_start;
    }
    return event_step::next;
}

// Returns wait rather than halt: this is a regular stop, not damaged data, and the pointer stays
// on the command.
event_step cmd_halt(const event_command&) { return event_step::wait; }

event_step cmd_next_section(const event_command& c) {
    ++g_script_section;
    if (const u32 next = event_script_address(g_stage, g_area, g_script_section)) {
        g_script_ptr = next;
        // The choice is dropped at section jumps too, so area_transition_next sees only one that
        // was set, or restored by a mark, in the area's last section.
        g_route_choice = 0;
        return event_step::jumped;
    }
    const u32 area = area_transition_next(g_stage, g_area, g_route_choice, g_game_mode);
    g_area = u16(area);
    g_script_section = 1;
    if (const u32 next = event_script_address(g_stage, area, 1)) {
        g_script_ptr = next;
        g_route_choice = 0;
        return event_step::jumped;
    }
    // The area list has ended there; an area whose list exists but holds no section 1 is damaged.
    if (event_area_sections(g_stage, area)) return script_halt(c, "the next area has no section 1");
    return end_stage(c, area);
}

event_step cmd_mark(const event_command& c) {
    // The 4 bytes added skip the mark's own word, so a return resumes behind it instead of marking
    // again.
    g_script_mark = { s32(mark_file(c.address)), c.address + 4, u16(g_stage), g_area, g_script_section,
                      s16(g_route_choice) };
    return event_step::next;
}

// Returns 0 with nothing changed when there is no usable mark. The mark is not used up, so it can
// be returned to repeatedly.
u32 event_cmd_return_to_mark() {
    if (g_script_mark.file == no_mark) return 0;
    if (g_script_mark.file != mark_in_common_table && g_script_mark.file != g_loaded_event_file) {
        wqTrace("event script: the mark lies in event file %d, not in the loaded %d; not returned\n",
                g_script_mark.file, g_loaded_event_file);
        return 0;
    }
    g_stage = g_script_mark.stage;
    g_area = g_script_mark.area;
    g_script_section = g_script_mark.section;
    g_route_choice = g_script_mark.route_choice;
    g_script_ptr = g_script_mark.address;
    // A wait at the marked place must see a first visit, not a mark left over from another
    // command.
    g_script_yield = 0;
    return 1;
}

event_step cmd_return_to_mark(const event_command&) {
    return event_cmd_return_to_mark() ? event_step::jumped : event_step::next;
}

event_step cmd_jump_by_mode(const event_command& c) {
    const u32 test = c.w[1];
    // Operands below 100 jump when the mode differs, the rest when it matches: 10 jumps in every
    // mode but 10, 110 only in mode 10.
    const bool jump = test >= 100 ? g_game_mode == test - 100 : g_game_mode != test;
    if (!jump) return event_step::next;
    if (!event_words_at(c.w[2], 1)) return script_halt(c, "the jump's target does not resolve");
    g_script_ptr = c.w[2];
    return event_step::jumped;
}

event_step cmd_nothing(const event_command&) { return event_step::next; }
