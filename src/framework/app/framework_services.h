// Framework services that the game's rules call before their own modules exist: model and
// sprite drawing, glyph models, sound cues and the saved user
// data block. framework_standins.cpp answers until each module arrives; a module that lands
// takes its declarations into its own header and its definitions out of the stand-in file.
#pragma once

#include "point_lights.h"
#include "scene_lights.h"
#include "camera_slots.h"
#include "player_shots.h"
#include "sound_cues.h"
#include "stage_view_camera.h"
#include "sound_layer.h"
#include "matrix_transforms.h"
#include "model_channels.h"   // game_is_special_mode
#include "model_bank.h"
#include "render_states.h"
#include "sprites.h"
#include "task_tree.h"
#include "user_data.h"
#include "wq_types.h"

// Tests watch what reaches the stand-ins that draw or play: each reports its name and its
// arguments here (null: nobody listens).
using standin_call_hook = void (*)(const char* name, const f64* args, u32 count);
extern standin_call_hook g_standin_call_hook;
void standin_record(const char* name, const f64* args, u32 count);


// Models of the model bank (ids 1..10272): model_bank.h.


// Pictures: sprites.h.

// Sound requests (sound_cues.h); the top four bits of a cue give its kind.

// View: projection scale between view space at unit depth and screen pixels.
extern f32 g_focal_scale;
// Set during the camera's frame by the view modes that follow the players.
extern u8 g_view_ready;

// The saved settings and records block ("user.bin") as it is in memory, and the offsets of the
// fields the rules read: user_data.h.

// Sound layer and sound cues: sound_layer.h, sound_cues.h.

// Collision: creates its stage-root task (cameras: camera_slots.h; point lights: point_lights.h).
void collide_create_task();

// The common shape of the stand-in scenes of other subsystems: state 0 starts the scene's tree
// with set_up (may be null), traces the scene's name and returns 0; every later frame runs the
// tree, shows the name and the hint (may be null) and returns the frames since the start.
// Every call is reported under the scene's name with g_scene_state.
u32 standin_scene_frame(const char* name, task_update_fn set_up, const char* hint);

// Views, actors and shots as the typing players and targets read them.
struct actor;
extern actor* g_current_actor;              // the actor whose update runs

// The UTC date of the system clock.
struct app_date {
    u16 year;
    u8 month;
    u8 day;
    u8 hour;
    u8 minute;
    u8 second;
};
u32 app_get_system_date(app_date* out);     // 1

