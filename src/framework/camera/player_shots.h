// The players' shots: the player code aims at a point of the screen and raises its shot
// request; the next run of the collision task tests the shot ray against the bodies registered
// since its previous run (spheres, body-part trees, mesh bodies) and the stage's active meshes,
// takes the nearest contact and marks what it hit. An enemy carrying a word counts as hit only
// when its word has already marked it this frame.
#pragma once

#include "wq_types.h"

inline constexpr f32 shot_length = 1000.0f;

struct shot_ray {
    f32 origin[3];            // world
    f32 direction[3];         // world, unit
    s32 neg_x_angle;          // angle16 of the view direction, negated
    s32 neg_y_angle;
    f32 sin_x, cos_x;         // of neg_x_angle
    f32 sin_y, cos_y;         // of neg_y_angle
    f32 view_origin[3];       // always the eye: (0, 0, 0)
    f32 view_direction[3];
};

struct shot_impact {
    f32 point[3];
    u32 hit_id;
    f32 normal[3];
};

extern shot_ray g_shot_rays[2];
extern u32 g_shot_hit[2];            // 1 when the player's last shot touched anything
extern shot_impact g_shot_impacts[2];

// The player's ray through the screen point (screen units from the centre of the 640 x 480
// view, y up) from the displayed camera. Players other than 0 and 1 are refused with a trace.
void collide_set_shot_ray(u32 player, f32 aim_x, f32 aim_y);
// 1 when the line of the player's shot passes within radius of the view-space point, else -1.
s32 collide_line_hits_sphere(u32 player, f32 x, f32 y, f32 z, f32 radius);
// The collision task's first work: player 0's shot, then player 1's, each against the same
// registrations; every shot request is cleared.
void shot_test_players();
