// Lesson 3's word drill, lesson behaviour 7 in area 7: zombies with words from three doors, as
// many as the free-practice settings chose, then the end of the group.
#pragma once

#include "keyboard_model_content.h"
#include "wq_types.h"

void drill_words();
u32 drill_words_spawned();    // zombies come in this drill
u32 drill_words_defeated();
