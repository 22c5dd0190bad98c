// The ending (stage 13, stage-play states 7 and 8): a typed credit roll. Names slide in as word
// carriers one wave after another; typing enough names of a caption group lights one of eight
// lamps, and the figure behind a lit lamp rises and joins a dance kept in step by one clock.
// After the names the camera pulls away, an end board fades in, the scene fades out, an
// earned password is shown, and the run goes on to its ranking (VS Boss: back to the hub).
//
// The modules: ending_setup.cpp (set-up, the root tree, leaving), ending_tables.cpp (kinds and
// wave tables), ending_conductor.cpp (waves, pitch, screens), ending_lamps.cpp (lamps and set),
// ending_carrier.cpp (the name carriers), ending_figures.cpp (figures and dance clock) and
// ending_camera.cpp (the camera task).
#pragma once

#include "wq_types.h"

struct actor;
struct task_header;

inline constexpr u32 ending_lamp_count = 8;
inline constexpr u32 ending_dance_steps = 24;   // the clock wraps after entry 22; 23 only by look-ahead

// One kind's tables: frames for waves 0..n+5, and lamp goal and caption for waves 0..n+1
// (-1 none). Every read goes through the bounded accessors below.
struct ending_kind_tables {
    s32 kind;             // 3..6
    s32 waves;            // n
    s32 slow_index;       // the carrier made at sequence position slow_index - 1 falls slower; -1 none
    const s16* frames;    // n + 6
    const s16* goals;     // n + 2
    const s16* captions;  // n + 2
};

s32 ending_kind_for_mode(u32 game_mode, s32 course);
const ending_kind_tables* ending_tables_of(s32 kind);   // null outside 3..6
s32 ending_wave_frames(const ending_kind_tables& t, s32 wave);   // 0 outside 0..n+5
s32 ending_wave_goal(const ending_kind_tables& t, s32 wave);     // -1 outside 0..n+1
s32 ending_wave_caption(const ending_kind_tables& t, s32 wave);  // -1 outside 0..n+1

struct ending_state {
    const ending_kind_tables* tables;
    s32 kind;
    s32 waves;            // n
    s32 wave;             // W, 0..n+5
    s32 timer;            // frames into the wave
    s32 lamp_index;       // 0..8: the lamp the current caption group can light
    u32 lamps[ending_lamp_count];   // 0 unlit; lit: 1..120, the lamp's frame
    s32 group_kills;
    u8 total_kills;
    s32 dance_step;       // 0..22
    s32 dance_frame;
    s32 pitch;            // angle16 imposed on the camera's x angle
    s32 saved_pitch;      // the path's pitch during the pull-away
    s32 path_frame;       // the camera's frame along its path
    u32 finished;         // the conductor ended (g_stage_end raised)
    actor* figures[ending_lamp_count];   // figure i stands behind lamp i; they live as long as the tree
};
extern ending_state g_ending;

// Stage-play states 7 and 8 (stage_services.h declares them for the state table).
void ending_setup();
void ending_run();

// The parts, as the root set-up makes them and the tests drive them.
void ending_state_reset(u32 game_mode, s32 course);   // kind, tables, counters and lamps by mode
void ending_root_setup(task_header* root);
void ending_camera_start();
void ending_conductor_start();
void ending_conductor_step();          // the conductor's frame without its task (tests)
void ending_carrier_spawn();           // at a wave change while names remain
void ending_carrier_step(actor& a);    // one carrier's frame; ends it (in its own update) when done
void ending_figures_spawn();
void ending_figure_motion_step(actor& a, s32 lamp);   // a figure's motion for this frame
void ending_dance_clock_step();
s32 ending_dance_motion(s32 step);     // the dance table's motion; entry 0 outside 0..23
void ending_lamps_draw();
void ending_lamp_light(s32 lamp);      // lights an unlit lamp (0..7); nothing otherwise
void ending_kill_counted();            // a carrier's name was typed: group and total kills, lamps, cues

// The carrier's view-space placement and tags.
enum : s32 { ending_tag_normal = 0, ending_tag_slow = 1, ending_tag_last = 2 };
inline constexpr f32 ending_carrier_depth = -40.0f;
inline constexpr f32 ending_carrier_fall_limit = -22.0f;
