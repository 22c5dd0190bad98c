// Scene 16, the password entry: the player types a seven-character code, shown as glyph
// models over the entry's pictures; Enter checks it against the codes and, on a match, opens
// what the code opens and says so for a moment; then (or on Escape) it saves and goes back to
// the options by the scene route.
// password_scene_step (frontend_services.h) runs state 0, the set-up, then state 1.
#pragma once

#include "wq_types.h"

constexpr u32 password_glyph_first_slot = 7721;   // 7721..7727: the line's characters
constexpr u32 password_cursor_slot = 7848;
constexpr s32 password_grid_width = 15;

// Sound cues of the entry.
enum : u32 {
    password_cue_music = 0x10000027,
    password_cue_accepted = 0x21A9,
    password_cue_refused = 0x5417A9,
    password_cue_stop_effects = 0x100A0,
    password_cue_back = 0x500A9,
    password_cue_inserted = 0x836A9,
    password_cue_edited = 0x936A9,
};

extern u8 g_password_glyph_dirty[7];   // 1 while a character's glyph model must be built again
extern u8 g_password_cursor_dirty;     // 1 while the cursor's model must be built again

void password_scene_setup();
void password_scene_run();
