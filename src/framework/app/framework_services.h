// Framework services that the game's rules reach through one header: model and sprite
// drawing, sound cues, the saved user data block, the view and the call watch that tests
// listen to (call_watch.cpp).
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

// Tests watch what the calls that draw or play were asked: each reports its name and its
// arguments here (null: nobody listens).
using standin_call_hook = void (*)(const char* name, const f64* args, u32 count);
extern standin_call_hook g_standin_call_hook;
void standin_record(const char* name, const f64* args, u32 count);


// Models of the model bank (ids 1..10272): model_bank.h.


// Pictures: sprites.h.

// Sound requests (sound_cues.h); the top four bits of a cue give its kind.

// View: projection scale between view space at unit depth and screen pixels (frame_present.cpp).
extern f32 g_focal_scale;
// The free camera's aimed flag under the name the event waits read: cleared at the start of
// every camera frame, set in a frame whose look reached its goal (free_camera.cpp).
extern u8& g_view_ready;

// The saved settings and records block ("user.bin") as it is in memory, and the offsets of the
// fields the rules read: user_data.h.

// Sound layer and sound cues: sound_layer.h, sound_cues.h.

// Collision: creates its stage-root task (cameras: camera_slots.h; point lights: point_lights.h).
void collide_create_task();

// Views, actors and shots as the typing players and targets read them.
struct actor;
extern actor* g_current_actor;              // the actor whose update runs (task_tree.cpp)

