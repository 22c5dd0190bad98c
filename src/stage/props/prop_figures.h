// Prop kinds made of full actors with a character model: the row of nine posed figures (kind
// 61) and the bonus character (kind 68). They are actors only to carry a skeletal model: they
// hold no word-target entry and no focus entry. Their own fields:
//   variant      the character kind
//   hp           the prop value
//   class_byte   g_script_section when made
//   timer, timer2  the bonus character's two counters (0)
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

struct actor;

constexpr u32 figure_row_count = 9;
constexpr u32 bonus_place_groups = 1;   // spawn groups with places for the bonus character

// Kind 61: nine figures in two rows facing each other.
void prop_create_figure_row(actor* spawner);
// Kind 68: the bonus character at one of three places of the current spawn group (a group
// without places makes nothing, traced).
void prop_create_bonus_character(actor* spawner);

void prop_actor_static_run(task_header* task);
void bonus_character_run(task_header* task);
