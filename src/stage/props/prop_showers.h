// The two showers of small pieces: a fountain of 800 particles thrown up from the spawner's
// place (kind 55) and a fall of 300 pieces of debris at one fixed place (kind 65). The
// constructors set every piece up at once (their wqRand draws come in the order below);
// their behaviours move and draw them.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

struct actor;

constexpr u32 shower_piece_capacity = 800;
constexpr u32 particle_shower_count = 800;
constexpr u32 debris_shower_count = 300;
constexpr u32 shower_base_point_count = 48;

struct shower_piece {
    f32 position[3];
    f32 velocity[3];
    s16 angles[3];              // angle16 about x, y, z
    s16 spins[3];               // angle16 steps about x, y, z per frame
    f32 scale;
};

struct shower_work {
    f32 origin[3];
    u32 count;                  // pieces in use
    s32 counter;                // frames run (the fountain's from event flag 49 on)
    shower_piece pieces[shower_piece_capacity];
};

// The fountain's base points (i16 x, y, z in thousandths of a unit).
extern const s16 g_shower_base_points[shower_base_point_count][3];

// Kind 55. Piece i < 48 starts at base point i, scale 1; every later piece at a random base
// point (first draw) with scale (rand % 41) / 100 + 0.1. Each then draws velocity x = point x
// * (rand % 101) / 1000, z likewise, y = (rand % 301) / 100 + 1, and spins rand % 1537 - 768
// for x, y, z. Position = origin + point + (0, 10.5, 0).
void prop_create_particle_shower(actor* spawner);
// Kind 65: pieces at (575, 2195, -9154) + rand % 11 each, velocity x = (rand % 81) / 100 - 0.4,
// y = (rand % 101) / 100 - 1.5, z = (rand % 101) / 100 + 0.5, spins as above, scale 1.5.
void prop_create_debris_shower(actor* spawner);

// Kind 55: nothing until event flag 49; then the pieces fall under gravity and bounce off the
// floor at 2782.09 with a random damping and new spins, drawn translucent for 111 frames; the
// task ends after 141.
void particle_shower_run(task_header* task);
// Kind 65: the pieces fall for 301 frames, drawn, then the task ends.
void debris_shower_run(task_header* task);

constexpr s32 particle_shower_drawn_frames = 110;   // drawn while the counter before the frame is at most this
constexpr s32 particle_shower_last_frame = 140;     // ends when the counter before a frame exceeds this
constexpr s32 debris_shower_last_frame = 300;
constexpr u32 particle_shower_start_flag = 49;
constexpr f32 particle_shower_floor = 2782.09f;
