// The lesson's heads-up display: the lesson's title, the part's caption (and, in a review of
// the slowest keys, the review's note under it), the prompt picture that tells the player what
// a key does now, and the two window frames round the prompt and the caption. The prompt shows the skip picture
// whenever the script offers a skip of its explanation (the skip prompt itself draws nothing in
// the lessons).
#pragma once

#include "menu_panels.h"
#include "wq_types.h"

constexpr u16 tutorial_prompt_type_key = 3922;      // the prompt field's 1
constexpr u16 tutorial_prompt_watch = 3920;         // its 2
constexpr u16 tutorial_prompt_enter = 3924;         // its 3, and the skip
constexpr u16 tutorial_picture_review = 3683;       // a review of the slowest keys, lesson 1
constexpr f32 tutorial_prompt_x = 120.0f, tutorial_prompt_y = 112.0f;

// The frames round the prompt, and round the caption.
extern const menu_frame_rect tutorial_hud_frames[2];

// The picture of the prompt field (0 none, 1..3), the skip's when a skip is offered; 0 none.
u32 tutorial_prompt_picture(s32 field, bool skip_offered);
// True while the script offers a skip that nobody has taken yet.
bool tutorial_skip_offered();
// One frame of the display (nothing while lesson 2 runs its drill or flag 0xF0 is up).
void tutorial_hud_draw();
