// What the interpreter hands each command function, and the command families' entry points.
// Each family lives in a file of its own (script_flow, script_waits, script_camera, script_look,
// script_loads, script_tasks); the dispatch table in event_script.cpp indexes them by opcode.
#pragma once

#include "script_words.h"
#include "wq_types.h"

enum class event_step : u8 {
    next,     // passed: the pointer moves past the command
    wait,     // waits: g_script_yield 1, the pointer stays
    jumped,   // the command moved the pointer itself
    halt,     // damaged data: the script halts here (the command traced why)
};

using event_command_fn = event_step (*)(const event_command& c);

// Halts the script at the command, with a trace naming stage, area, section and offset.
event_step script_halt(const event_command& c, const char* why);
void script_halt_at(u32 address, const char* why);

// A wait's protocol: the first visit (g_script_yield 0) marks it and waits; a later visit passes
// when `holds`, clearing the mark.
event_step script_wait(bool holds);

// Flow, flags and skip.
event_step cmd_item_effects_stop(const event_command& c);   // 43
event_step cmd_skip_prompt(const event_command& c);         // 44
event_step cmd_caption(const event_command& c);             // 45
event_step cmd_voice_stop(const event_command& c);          // 46
event_step cmd_event_value(const event_command& c);         // 47
event_step cmd_set_flag(const event_command& c);            // 72
event_step cmd_area_start(const event_command& c);          // 77
event_step cmd_halt(const event_command& c);                // 78
event_step cmd_next_section(const event_command& c);        // 79
event_step cmd_mark(const event_command& c);                // 112
event_step cmd_return_to_mark(const event_command& c);      // 113
event_step cmd_jump_by_mode(const event_command& c);        // 115

// Waits.
event_step cmd_wait_camera(const event_command& c);         // 64
event_step cmd_wait_path_frame(const event_command& c);     // 65, 110, 111
event_step cmd_wait_frames(const event_command& c);         // 66
event_step cmd_wait_enemies(const event_command& c);        // 67, 68
event_step cmd_wait_flag(const event_command& c);           // 69
event_step cmd_wait_route_zombies(const event_command& c);  // 70
event_step cmd_wait_view_clear(const event_command& c);     // 71
event_step cmd_wait_wave_clean(const event_command& c);     // 99
event_step cmd_wait_message(const event_command& c);        // 106
event_step cmd_wait_enemies_limit(const event_command& c);  // 107
event_step cmd_wait_stream(const event_command& c);         // 116

// Camera.
event_step cmd_camera_command(const event_command& c);      // 48, 108, 109
event_step cmd_camera_view(const event_command& c);         // 49
event_step cmd_camera_view_when_alive(const event_command& c);   // 50
event_step cmd_camera_state(const event_command& c);        // 51
event_step cmd_camera_switch(const event_command& c);       // 53, 54, 55

// Stage look, bands, collision and lights.
event_step cmd_bands(const event_command& c);               // 14
event_step cmd_band_counts(const event_command& c);         // 15, 18
event_step cmd_collision_meshes(const event_command& c);    // 16, 17
event_step cmd_sky_light(const event_command& c);           // 19
event_step cmd_look_word(const event_command& c);           // 26..31
event_step cmd_light(const event_command& c);               // 20..25, 32..39
event_step cmd_scenery(const event_command& c);             // 40, 41
event_step cmd_targets_clear(const event_command& c);       // 103

// Loads and sound.
event_step cmd_resource(const event_command& c);            // 80..90
event_step cmd_sound(const event_command& c);               // 56..59, 93..95

// Spawns, words and command tasks.
event_step cmd_spawn(const event_command& c);               // 1..13
event_step cmd_model_groups(const event_command& c);        // 73, 74
event_step cmd_spawn_group(const event_command& c);         // 75
event_step cmd_word_source(const event_command& c);         // 97, 100, 101
event_step cmd_onscreen_rule(const event_command& c);       // 102
event_step cmd_word_value_range(const event_command& c);    // 104
event_step cmd_wave(const event_command& c);                // 96
event_step cmd_mission_banner(const event_command& c);      // 98
event_step cmd_message_panel(const event_command& c);       // 105
event_step cmd_tutorial_letters(const event_command& c);    // 114

event_step cmd_nothing(const event_command& c);             // 61, 62, 63, 91, 92
