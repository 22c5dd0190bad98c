// Timed captions: a voice line's words as a picture near the bottom of the screen, for as many
// frames as the caption's record says. Rows of caption_index_table (caption_content.h) are what
// callers name; the row's column is chosen by who is playing. A skip ends every caption.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

struct hud_caption_task {
    task_header task;
    s16 record;       // into caption_records
    u16 countdown;    // frames left
    u16 line;
};

// Shows caption row `caption`: its voice plays, and (except in game mode 7, which has the voice
// alone) a caption task starts. A row past the table, a column holding 0, or a pending skip
// show nothing and play nothing.
void hud_caption_show(u32 caption);
void hud_caption_run(task_header* task);
// The record hud_caption_show would use for the row now (0: none).
u16 hud_caption_record_for(u32 caption);
