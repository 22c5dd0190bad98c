// Hit effects: splashes at a body part, impacts, pools and the wake pair. Each is a small task
// that draws itself every frame and ends itself. The blood effects follow the Violence setting
// and the scene: splashes need Violence below 2, pools Violence 0 and stage play.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

struct actor;

void effect_spawn_bone_splash(actor* a, s32 part);
void effect_spawn_bone_splash_scaled(actor* a, s32 part, f32 factor);
// Accepted and without effect.
void effect_spawn_bone_spray(actor* a, s32 part);
void effect_spawn_bone_spray_repeat(actor* a, s32 part);
void effect_spawn_bone_spray_flip_repeat(actor* a, s32 part);

// A place: position, then angle x, yaw and angle z (angle16).
struct effect_place {
    f32 position[3];
    s32 angle_x;
    s32 angle_y;
    s32 angle_z;
};

// An impact: a kind's run of consecutive models played one a frame at a world position.
struct effect_impact_request {
    f32 position[3];
    u32 angle_x;          // angle16, used as given while facing is 0
    u32 angle_y;
    u32 angle_z;          // carried along, not used
    f32 scale[3];         // scale[0] == impact_scale_auto: sized by the kind and the depth
    u32 kind;             // low byte
    u32 facing;           // 0 keep the angles; 2 face the camera in yaw only; others face it fully
    u32 spare;
};
inline constexpr f32 impact_scale_auto = -1.0f;

// An impact's task (update impact_run): the tests and the giant find them in the task tree.
struct impact_effect {
    task_header task;
    f32 position[3];
    s32 angle_x, angle_y, angle_z;
    f32 scale[3];
    u8 kind;
    u32 model;            // drawn this frame
    u32 last_model;
};
void impact_run(task_header* task);

// Makes an impact task from the request and plays the kind's sound. A facing request has its
// angle x and yaw overwritten with the computed ones; a kind-90 request also makes kinds 92
// and 93 and is left holding 93.
void effect_spawn_impact(effect_impact_request* request);          // null: nothing
void effect_spawn_impact_direct(effect_impact_request* request);
// The request from a place, sized automatically.
void effect_spawn_impact_at(const effect_place& place, u32 kind, u32 facing, u32 spare);
// Kinds 90 to 93 only: always faces the camera (the angles are written back into the place),
// plays nothing, and sizes itself by depth in its own way. Kind 90 makes 91, 92 and 93.
void effect_spawn_burst(effect_place& place, u32 kind, u32 spare);

void effect_spawn_pool_under_actor(actor* a);
void effect_spawn_pool_at(const effect_place& place, f32 scale);
// Two wake actors following the source on a water surface, the second mirrored; each takes a
// word-target table entry while there is one. The value is kept and not used.
void effect_spawn_wake_pair(actor* source, f32 surface_height, s32 value);
// The actors' name of the same pair: at the water line, the value their yaw.
void effect_spawn_part_pair(actor* source, f32 surface_height, s32 yaw);
