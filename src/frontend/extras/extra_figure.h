// The host who presents the extras board: the typist host (kind 57, model group 196, motion set
// 48) holding a card, drawn fixed in front of the camera at the foot of the board's left side,
// below the marks' steps and beside the caption. The tally and the view both show it.
#pragma once

#include "wq_types.h"

struct actor;

inline constexpr u32 extra_figure_group = 196;
inline constexpr u32 extra_figure_motion_set = 48;
inline constexpr s16 extra_figure_kind = 57;
inline constexpr u32 extra_figure_face_part = 5;   // its face, shown calm
inline constexpr s32 extra_figure_motion_intro = 835, extra_figure_motion_idle = 837;
inline constexpr s32 extra_figure_motion_point = 841, extra_figure_motion_point_back = 842;

// Once, on the actor that shows the board: no word target, the host's model and first motion,
// the card in its right hand.
void extra_figure_setup(actor* a);
// Every frame: drawn and its motion advanced; an intro or a pointing gesture that reaches its
// last frame goes on to its follow-up.
void extra_figure_update(actor* a);
// The figure's motion channels, given back when the board closes.
void extra_figure_release(actor* a);
