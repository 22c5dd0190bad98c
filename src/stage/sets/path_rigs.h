// Object type 0x26: set pieces that move with the stage's camera path. By the spawn parameter
// (the variant): 0 the burning wreck, 1 the players' car, 2 the shootable carrier that riders
// stand on, 3 a model on two paths, 4 the second car with its windscreen, 5 the elevator with
// its floor panels, 6 and 7 the two tower pieces. Each looks at g_camera_path_id and
// g_camera_path_frame, follows a path of its own at the path's clamped frame, parks, or keeps its
// pose; every one ends when event flag 224 is raised.
//
// Actor fields: spawn_param (the variant), step (0 before the first update), timer (the wreck's
// fire counter, the elevator's last floor number), and the car words below.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "actor_record.h"
#include "wq_types.h"

struct task_header;

// The set piece's own words, kept in class words of the record.
inline s32& set_piece_moving(actor& a) { return a.saved_state; }        // the car: tyres turn, dust
inline s32& set_piece_mirrored(actor& a) { return a.resume_state; }     // the car: right wheel steers
inline s32& set_piece_wheel_spin(actor& a) { return a.carry_yaw; }      // angle16
inline s32& set_piece_steering(actor& a) { return a.head_yaw; }         // angle16
inline s32& set_piece_grounded(actor& a) { return a.push_toggle; }      // the shadow on the ground
inline s32& set_piece_faces_camera(actor& a) { return a.leap_phase; }   // yaw from the camera
inline s32& set_piece_moved(actor& a) { return a.path_value; }          // the tower piece has moved

inline constexpr u32 set_piece_variant_count = 8;
inline constexpr s32 set_piece_end_flag = 224;

// The type 0x26 entry of the object-type table: the variant's behaviour runs once and becomes
// the update. A variant of 8 or more is traced and stays inert.
void set_piece_create(task_header* task);

void burning_car_run(task_header* task);        // 0
void player_car_run(task_header* task);         // 1
void player_car_alt_run(task_header* task);     // 1 in game mode 7
void carrier_on_path_run(task_header* task);    // 2
void path_model_run(task_header* task);         // 3
void second_car_run(task_header* task);         // 4
void car_windscreen_create(actor& car);         // 4, once
void car_windscreen_run(task_header* task);
void elevator_run(task_header* task);           // 5
void tower_piece_run(task_header* task);        // 6, 7 while moving
void tower_piece_final_run(task_header* task);  // 6, 7 after their descent
void tower_piece_parked_run(task_header* task); // 6, 7 placed at once

// The frame of a path limited by its end frame (frame_mark_table): min(camera frame, end).
s32 set_piece_clamped_frame(u32 path_id);
// The set piece's pose from a path sample: position and the three angles (false: not loaded).
bool set_piece_pose_on_path(actor& a, u32 path_id, s32 frame);

// ---- The cars ----

inline constexpr u32 car_game_mode_alt = 7;
inline constexpr u32 car_dust_first = 2309, car_dust_frames = 12;
inline constexpr s32 car_spin_step = 8192;
inline constexpr s32 car_park_frame = 349;          // on path 49 the car stops after this frame
inline constexpr u32 car_stage_flag_hidden = 0x20;

// How one car is drawn: its part models (0: none) and the places that differ between them.
struct car_look {
    u32 body[2];
    u32 glass;                 // 0: the glass is a task of its own
    u32 seat;
    u32 steering;
    s32 steering_z;            // 16384 for the wreck and the second car
    u32 left_wheel[2];
    u32 right_wheel[2];
    u32 front_tyre, rear_tyre;
    f32 front_tyre_at[3], rear_tyre_at[3];
    f32 dust_z[2];             // 0, 0: no dust
};
extern const car_look car_look_player, car_look_player_alt, car_look_second, car_look_wreck;
inline constexpr u32 car_layer_glass = 9, car_layer_left_wheel = 12, car_layer_right_wheel = 8;
inline constexpr u32 car_layer_default = 8;

struct car_draw_state {
    s32 steering;              // the left wheel's turn
    s32 right_steering;        // the right wheel's (0 unless mirrored)
    s32 spin;                  // the tyres' turn
    bool seat;                 // the wreck has none
    bool glass;                // the player car has none on path 48
    f32 glass_scale;           // the wreck's 0.99
    bool dust;
};
// Draws the car's parts in the current matrix (the car's frame).
void car_draw_parts(const car_look& look, const car_draw_state& s);

// The players' car's camera paths.
inline constexpr u32 player_car_path_id_drive = 48, player_car_path_id_park = 49, player_car_path_id_stop = 50;
inline constexpr u32 player_car_path_a = 287, player_car_path_b = 288, player_car_path_steer = 289;

// The second car's windscreen: 45 pieces.
inline constexpr u32 windscreen_piece_count = 45;
inline constexpr u32 windscreen_intact_model = 2304, windscreen_broken_model = 2305;
inline constexpr u32 windscreen_piece_first = 2257;   // ..2301
inline constexpr s32 windscreen_break_flag = 13;
inline constexpr s32 windscreen_fly_frames = 60;
inline constexpr u32 windscreen_layer = 15;
extern const s16 windscreen_points[windscreen_piece_count][3];   // thousandths, the car's frame

struct windscreen_piece {
    f32 pos[3];
    f32 vel[3];
    s32 angles[3];
    s32 spin[3];
};
struct windscreen_work {
    actor_ref car;             // ends with the car
    u8 broken;
    s32 counter;
    windscreen_piece pieces[windscreen_piece_count];
};

inline constexpr u32 second_car_shadow_model = 5370;

// ---- The carrier, the path model, the elevator, the tower pieces ----

inline constexpr u32 carrier_model = 6924;
inline constexpr u32 path_model_model = 6448;
inline constexpr u32 elevator_model = 6632;
inline constexpr u32 elevator_panel_tens_a = 2827, elevator_panel_units_a = 2837;
inline constexpr u32 elevator_panel_tens_b = 2847, elevator_panel_units_b = 2857;
// The floor number shown for a camera path id (0..99; -1 for an id that names none) at the
// frame: path 420's clamped frame for id 238, the camera frame for the others.
s32 elevator_floor(u32 path_id, s32 frame);

inline constexpr u32 tower_path_first = 421;        // variant 6; 422 for variant 7
inline constexpr s32 tower_rest_frame = 1310;
inline constexpr s32 tower_move_frame = 1399;       // the moved flag after this frame
inline constexpr s32 tower_final_frame = 1576;
inline constexpr f32 tower_final_height = 2781.1f;
inline constexpr f32 tower_parked_height = 2790.1f;

// ---- Facing the camera ----

// The camera frames of one camera path at which a set piece starts and stops facing the camera
// (-1 ends a list).
struct face_switch_row {
    u32 path_id;
    s16 on[5];
    s16 off[5];
};
// Sets or clears the face-the-camera word when the camera frame is one of the row's for the
// current camera path; any other frame leaves it as it was.
void set_piece_face_switch(actor& a, const face_switch_row* rows, u32 count);
// The yaw of a set piece that faces the camera: the current camera slot's yaw + 32768.
s32 set_piece_camera_yaw();
