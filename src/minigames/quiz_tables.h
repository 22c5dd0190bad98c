// The quiz tables read by index (quiz_table_format.h): loaded whole from the data pack, checked
// once, and served as word entries. A table that is missing or damaged reads as empty, with a
// trace, and every index outside a table gives null or 0.
#pragma once

#include "quiz_table_format.h"
#include "word_entry.h"
#include "wq_types.h"

// Loads "quiz.bin" unless it is in already. 1 when the file is in and sound.
u32 quiz_tables_load();
// Tests: a file image instead of the pack's (copied; null or size 0 forgets the tables).
// 1 when the image was sound.
u32 quiz_tables_load_image(const void* data, u32 size);

u32 quiz_table_count(u32 id);                         // records; 0 for a table the file lacks
const word_entry* quiz_table_word(u32 id, s32 index); // null outside the table or for a values table
s32 quiz_table_value(u32 id, s32 index);              // -1 outside the table or for a words table
