// How the common zombie's parts are drawn: the big-head item, the part models with special
// draws (doubled, mirrored, fading in and out, environment mapped, counting), the head that
// turns toward the player, and the light pair or translucency of the whole body.
#pragma once

#include "wq_types.h"

struct actor;
struct bone_tree_node;

void zombie_draw_part(const bone_tree_node* node);         // the zombie's part draw hook
void zombie_draw_part_body(const bone_tree_node* node);
void zombie_draw_part_plain(const bone_tree_node* node);   // the part's model only (game mode 3)
void zombie_model_draw(u32 model_id);
void zombie_head_look(const bone_tree_node* node);
// The head's turn of this frame, stepped toward the target angles, without drawing.
void zombie_head_look_step(actor* a, s32 target_pitch, s32 target_yaw);

