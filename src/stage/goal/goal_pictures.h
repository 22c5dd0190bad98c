// The goal courses' own pictures: group 432 holds the course menu's header, the course tabs and
// the guide's opening panel; group 433 the run's countdown signs and its clear sign. The cards'
// titles and help lines are the timed mini games' (group 436): the five courses are those games
// played on the street. Part of the project's picture table (picture_content.h); the data pack
// draws them in tools/content/goal_picture_art.h.
#pragma once

#include "picture_defs.h"
#include "wq_types.h"

inline constexpr u16 goal_menu_picture_group = 432;
inline constexpr u16 goal_run_picture_group = 433;

enum : u16 {
    goal_picture_header = 322,
    goal_picture_guide_panel = 288,
    goal_picture_ready = 3432,
    goal_picture_go = 3429,
    goal_picture_clear = 299,
};

// The course tab drawn over the selected card, by course 0..4.
inline constexpr u16 goal_tab_pictures[5] = { 298, 297, 295, 294, 296 };

inline constexpr picture_def goal_menu_pictures[] = {
    { goal_picture_header, 256, 64, 0 },
    { goal_picture_guide_panel, 512, 64, 0 },
    { 294, 128, 32, 0 }, { 295, 128, 32, 0 }, { 296, 128, 32, 0 }, { 297, 128, 32, 0 }, { 298, 128, 32, 0 },
};
inline constexpr picture_def goal_run_pictures[] = {
    { goal_picture_ready, 256, 64, 0 },
    { goal_picture_go, 256, 64, 0 },
    { goal_picture_clear, 512, 64, 0 },
};

inline constexpr picture_group_def goal_menu_picture_group_def = {
    goal_menu_picture_group, "picgoalmenu.bin", goal_menu_pictures, sizeof(goal_menu_pictures) / sizeof(goal_menu_pictures[0])
};
inline constexpr picture_group_def goal_run_picture_group_def = {
    goal_run_picture_group, "picgoalrun.bin", goal_run_pictures, sizeof(goal_run_pictures) / sizeof(goal_run_pictures[0])
};
