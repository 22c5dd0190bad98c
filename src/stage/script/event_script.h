// The event-script interpreter: the task that runs a stage's script once a frame, command after
// command until one waits, and the script's state that controllers and stage objects share.
//
// The script lives in the loaded event tables and is reached only through event addresses
// (event_tables.h): g_script_ptr is one, and every command is sized by the shared command table
// (event_commands.h) before a word of it is read. A command that does not resolve, an opcode
// without a command, or an index out of its table halts the script with a trace that names the
// stage, area, section and offset; a controller's jump starts it again.
//
// Main thread only.
#pragma once

#include "event_commands.h"
#include "script_words.h"
#include "wq_types.h"

constexpr u32 event_frame_budget = 10000;       // commands a frame; a loop that never waits halts
constexpr u32 event_after_stage_entry = 11;     // entry of the common table run after a stage's last area
constexpr u32 event_stage_ids = 17;
constexpr u32 event_history_size = 16;          // areas kept per stage: 15 and the 0xFF end

// Shared words of the script (the rest are in stage_services.h: g_script_ptr, g_event_value,
// g_event_flags, g_event_skip, g_event_skip_allowed, g_route_choice).
extern u32 g_script_opcode;
extern u32 g_script_yield;       // 1 ends the run of this frame; a wait's mark that it was reached
extern u32 g_script_go;          // 1 when the script may pass its waits (computed each run)
extern s16 g_script_section;
extern s32 g_event_wait_timer;   // opcode 66's countdown; -1 idle
extern s32 g_enemy_wait_override;
extern u32 g_camera_branch_typists;
extern f32 g_event_points[event_band_rows][3];
extern u32 g_zombie_band_counts[event_band_counts];
extern u32 g_stage_end;          // 1 once the stage's last area has ended
extern u32 g_script_halted;      // the address the script halted at; 0 while it runs
extern u32 g_demo_area_seeded;   // the demo play's first area start has seeded the generator

// Where opcode 112 marked: a position in one event file, never a pointer, so a mark left over
// from another stage's file cannot lead the script into whatever is loaded now.
struct event_script_mark {
    s32 file;        // g_loaded_event_file when marked; -2 the common table; -1 no mark
    u32 address;
    u16 stage;
    u16 area;
    s16 section;
    s16 route_choice;
};
extern event_script_mark g_script_mark;

struct event_area_history {
    u8 count;
    u8 areas[event_history_size];   // in order, ended by 0xFF
};
extern event_area_history g_area_history[event_stage_ids];

// The stage's script task: chooses the start section and resets the script's state.
void event_script_start();
// The task's update: one frame of the script.
void event_script_run();
// Resets the script state that a start resets (no task is made); used by event_script_start.
void event_script_reset_state();
// The section to start at and its side effects on g_stage and g_stage_flags, by scene and mode.
s16 event_script_choose_section();
// The command at an address, sized once by the shared command table (event_commands.h): null
// with *out set when it resolves and its length lies in the loaded data; else why not, with
// out->w the words from the address on when they resolve at all (null otherwise). The
// interpreter hands the command so sized to its handler, which reads only those words.
const char* event_command_at(u32 address, event_command* out);
// The section list of [stage][area], found by walking the stage's area list up to its end
// marker: 0 when the area lies at or past the list's end or does not resolve. The one way an
// area is looked up, so the data after a list never decides what an area past it is.
u32 event_area_sections(u32 stage, u32 area);
// The address of the script of [stage][area][section], or 0 when any level does not resolve or
// its list has ended there.
u32 event_script_address(u32 stage, u32 area, s32 section);
// A controller's jump: section (and stage and area as they are now) to that script. 1 when it
// resolves; else 0 and the script halts.
u32 event_script_jump(s16 section);

// Opcode 113's restore, also called by the keyboard tutorial to repeat a lesson: 1 when a mark
// of the loaded file was restored.
u32 event_cmd_return_to_mark();
void event_set_enemy_wait_limit(s32 count);
// Clears the stage's area history (with the stage's play state).
void event_area_history_reset();
