// The stage select's pictures: the ring's group (441: the six stages' pictures and names, the
// played and locked overlays, the ring's base, the title and the collection prompt) and the
// question's group (442: the question, its two answers and the cursor). Part of the project's
// picture table (picture_content.h); the data pack draws them in
// tools/content/stage_select_picture_art.h.
#pragma once

#include <iterator>

#include "picture_defs.h"
#include "stage_select.h"
#include "wq_types.h"

inline constexpr picture_def picture_select_ring_pictures[] = {
    { 4090, 128, 128, 0 }, { 4091, 128, 128, 0 }, { 4092, 128, 128, 0 },
    { 4093, 128, 128, 0 }, { 4094, 128, 128, 0 }, { 4095, 128, 128, 0 },
    { 3363, 512, 32, 0 },  { 3364, 512, 32, 0 },  { 3365, 512, 32, 0 },
    { 3366, 512, 32, 0 },  { 3367, 512, 32, 0 },  { 3368, 512, 32, 0 },
    { select_overlay_played, 128, 128, 0 },
    { select_overlay_locked, 128, 128, 0 },
    { select_ring_base, 512, 64, 0 },
    { select_title, 256, 32, 0 },
    { select_tally_prompt, 256, 32, 0 },   // "↑コレクション" in 24-pixel glyphs: wider than 128
    { select_tally_prompt_pressed, 256, 32, 0 },
};
inline constexpr picture_group_def picture_select_ring_group = { select_ring_group, "picselring.bin",
                                                                 picture_select_ring_pictures,
                                                                 std::size(picture_select_ring_pictures) };

inline constexpr picture_def picture_select_question_pictures[] = {
    { select_question_text, 512, 64, 0 },
    { select_answer_no, 256, 64, 0 },
    { select_answer_yes, 256, 64, 0 },
    { select_cursor_frame, 256, 64, 0 },
    { select_cursor_hand, 32, 64, 0 },
};
inline constexpr picture_group_def picture_select_question_group = { select_question_group, "picselask.bin",
                                                                     picture_select_question_pictures,
                                                                     std::size(picture_select_question_pictures) };
